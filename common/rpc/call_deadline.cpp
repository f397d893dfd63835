#include "common/rpc/call_deadline.h"

#include <sys/socket.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// One thread for every watched call of the process, started at the first.
class Watch {
 public:
  using Entry = CallDeadline::Entry;

  static Watch& Instance() {
    // Never destroyed: the thread may still wait when the process ends.
    static Watch* watch = new Watch;
    return *watch;
  }

  void Add(Clock::time_point at, Entry* entry) {
    std::lock_guard<std::mutex> hold(lock_);
    pending_.emplace(at, entry);
    if (!started_) {
      std::thread([this] { Run(); }).detach();
      started_ = true;
    }
    wake_.notify_one();
  }

  // Removes the entry (when still pending) and tells whether it fired.
  bool Remove(Entry* entry) {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->second == entry) {
        pending_.erase(it);
        break;
      }
    }
    return entry->expired;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      if (pending_.empty()) {
        wake_.wait(hold);
        continue;
      }
      const auto first = pending_.begin();
      const Clock::time_point at = first->first;  // the entry may go while we wait
      if (Clock::now() < at) {
        wake_.wait_until(hold, at);
        continue;
      }
      // Wakes the blocked read or write; the caller sees the call end.
      first->second->expired = true;
      shutdown(first->second->fd, SHUT_RDWR);
      pending_.erase(first);
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::multimap<Clock::time_point, Entry*> pending_;
  bool started_ = false;
};

}  // namespace

CallDeadline::CallDeadline(int fd, Clock::duration after) : entry_{fd, false} {
  if (fd < 0 || after <= Clock::duration::zero()) return;
  Watch::Instance().Add(Clock::now() + after, &entry_);
  armed_ = true;
}

CallDeadline::~CallDeadline() { End(); }

bool CallDeadline::End() {
  if (!armed_) return entry_.expired;
  armed_ = false;
  return Watch::Instance().Remove(&entry_);
}
