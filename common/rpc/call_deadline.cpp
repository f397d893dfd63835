#include "common/rpc/call_deadline.h"

#include <sys/socket.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// One thread for every watched call of the process, started at the first.
// It sleeps until the earliest deadline it knows of (or until woken when it
// knows of none), so calls that end before it wakes never wake it.
class Watch {
 public:
  using Entry = CallDeadline::Entry;

  static Watch& Instance() {
    // Destroyed when the library that holds this code is unloaded (or the
    // process ends): the thread must be gone by then, or it would wake into
    // code that is no longer there.
    static Watch watch;
    return watch;
  }

  ~Watch() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
      wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }

  void Add(Clock::time_point at, Entry* entry) {
    std::lock_guard<std::mutex> hold(lock_);
    entry->at = at;
    entry->prev = nullptr;
    entry->next = head_;
    if (head_) head_->prev = entry;
    head_ = entry;
    entry->linked = true;
    if (!started_) {
      thread_ = std::thread([this] { Run(); });
      started_ = true;
    }
    if (at < wake_at_) {
      wake_at_ = at;
      wake_.notify_one();
    }
  }

  // Removes the entry (when still pending) and tells whether it fired.
  bool Remove(Entry* entry) {
    std::lock_guard<std::mutex> hold(lock_);
    if (entry->linked) Unlink(entry);
    return entry->expired;
  }

 private:
  void Unlink(Entry* entry) {
    if (entry->prev) entry->prev->next = entry->next;
    else head_ = entry->next;
    if (entry->next) entry->next->prev = entry->prev;
    entry->linked = false;
  }

  void Run() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!stopping_) {
      const Clock::time_point now = Clock::now();
      Clock::time_point next = Clock::time_point::max();
      for (Entry* entry = head_; entry;) {
        Entry* const following = entry->next;
        if (entry->at <= now) {
          // Wakes the blocked read or write; the caller sees the call end.
          entry->expired = true;
          shutdown(entry->fd, SHUT_RDWR);
          Unlink(entry);
        } else if (entry->at < next) {
          next = entry->at;
        }
        entry = following;
      }
      wake_at_ = next;
      if (next == Clock::time_point::max()) {
        wake_.wait(hold);
      } else {
        wake_.wait_until(hold, next);
      }
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  Entry* head_ = nullptr;
  Clock::time_point wake_at_ = Clock::time_point::max();  // when the thread looks next
  bool started_ = false;
  bool stopping_ = false;
  std::thread thread_;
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
