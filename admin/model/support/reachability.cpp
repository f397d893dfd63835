#include "admin/model/support/reachability.h"

#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "common/rpc/rpc_client.h"
#include "common/xdr/xdr_conventions.h"

namespace zt::admin {
namespace {

// What one test shares between the caller and its thread; whichever
// finishes last frees it (the shared pointer decides, so a thread ending
// just as the caller gives up neither leaks nor frees it twice).
struct ReachabilityBlock {
  char host[36] = {};
  int32_t timeout = 0;
  uint32_t program = 0;
  uint32_t version = 0;
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int reached = 0;
  bool keep_client = false;   // the caller takes the client when it waits still
  bool given_up = false;      // the caller stopped waiting
  RpcClient* client = nullptr;
};

// Runs one test on its thread and hands the outcome to the block; idle()
// runs between the test and the hand-over, so that the thread is ready for
// the next test by the time its caller can ask for one.
template <class Idle>
void ReachabilityThread(const std::shared_ptr<ReachabilityBlock>& block, Idle&& idle) {
  int reached = 0;
  RpcClient* client = RpcClntCreate(block->host, block->program, block->version, "tcp");
  bool answered = false;
  if (client) {
    timeval total{block->timeout + 10, 0};
    answered = RpcClntCall(client, NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void),
                           nullptr, total) == RPC_SUCCESS;
    reached = 1;  // a client that could be made counts as an answer
  }
  idle();
  std::lock_guard<std::mutex> guard(block->mutex);
  // Only a connection that answered is handed on.
  if (client && (!answered || !block->keep_client || block->given_up)) {
    RpcClntDestroy(client);
    client = nullptr;
  }
  block->client = client;
  block->reached = reached;
  block->finished = true;
  block->done.notify_all();
}

// The threads tests run on. A thread that has ended its test waits for the
// next one, so a test starts no thread while one is idle: a new thread is
// scheduled late on a busy machine, one that was waiting is woken at once.
// A test given up on keeps its thread until it ends; a thread beyond the
// few kept idle ends. All are joined, at the latest, when the library goes.
class TestThreads {
 public:
  ~TestThreads() {
    std::list<Worker> all;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      stopping_ = true;
      for (Worker& w : workers_) w.wake.notify_one();
      all.swap(workers_);
    }
    for (Worker& w : all) w.thread.join();
  }

  // Starts the test on an idle thread or a new one; false when no thread
  // can be started.
  bool Run(std::shared_ptr<ReachabilityBlock> block) {
    std::lock_guard<std::mutex> guard(mutex_);
    JoinEnded();
    for (Worker& w : workers_) {
      if (w.state != State::kIdle) continue;
      w.state = State::kBusy;
      w.block = std::move(block);
      w.wake.notify_one();
      return true;
    }
    std::list<Worker> fresh;
    try {
      fresh.emplace_back();
      Worker& w = fresh.back();
      w.state = State::kBusy;
      w.block = std::move(block);
      w.thread = std::thread(&TestThreads::Serve, this, &w);
    } catch (...) {
      return false;
    }
    workers_.splice(workers_.end(), fresh);  // the node, and so &w, stays
    return true;
  }

  // Remembers a test given up on until its thread has ended it.
  void GiveUp(std::shared_ptr<ReachabilityBlock> block) {
    std::lock_guard<std::mutex> guard(mutex_);
    given_up_.push_back(std::move(block));
  }

  int Pending() {
    std::lock_guard<std::mutex> guard(mutex_);
    JoinEnded();
    int pending = 0;
    for (auto it = given_up_.begin(); it != given_up_.end();) {
      bool finished;
      {
        std::lock_guard<std::mutex> block_guard((*it)->mutex);
        finished = (*it)->finished;
      }
      if (finished) {
        it = given_up_.erase(it);
      } else {
        ++pending;
        ++it;
      }
    }
    return pending;
  }

 private:
  enum class State { kIdle, kBusy, kEnded };
  struct Worker {
    std::thread thread;
    std::condition_variable wake;
    State state = State::kIdle;
    std::shared_ptr<ReachabilityBlock> block;
  };
  static constexpr int kIdleKept = 2;

  void Serve(Worker* w) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      w->wake.wait(lock, [&] { return w->block || stopping_; });
      if (!w->block) return;
      std::shared_ptr<ReachabilityBlock> block = std::move(w->block);
      lock.unlock();
      bool ending = false;
      ReachabilityThread(block, [&] {
        std::lock_guard<std::mutex> guard(mutex_);
        int idle = 0;
        for (const Worker& other : workers_) idle += other.state == State::kIdle;
        ending = idle >= kIdleKept;
        w->state = ending ? State::kEnded : State::kIdle;
      });
      if (ending) return;
      lock.lock();
    }
  }

  // Under mutex_.
  void JoinEnded() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->state == State::kEnded) {
        it->thread.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::mutex mutex_;
  std::list<Worker> workers_;
  std::list<std::shared_ptr<ReachabilityBlock>> given_up_;
  bool stopping_ = false;
};

TestThreads& Threads() {
  static TestThreads threads;
  return threads;
}

}  // namespace

int IsServerReachable(const char* host, int32_t timeoutSeconds, uint32_t program,
                      uint32_t version) {
  return ReachServer(host, timeoutSeconds, program, version, nullptr);
}

int ReachServer(const char* host, int32_t timeoutSeconds, uint32_t program, uint32_t version,
                RpcClient** client) {
  if (client) *client = nullptr;
  std::shared_ptr<ReachabilityBlock> block;
  try {
    block = std::make_shared<ReachabilityBlock>();
  } catch (...) {
    return 1;
  }
  if (host) std::memcpy(block->host, host, strnlen(host, sizeof block->host - 1));
  block->timeout = timeoutSeconds;
  block->program = program;
  block->version = version;
  block->keep_client = client != nullptr;

  TestThreads& threads = Threads();  // made before the first thread, so it outlives them
  if (!threads.Run(block)) return 1;
  bool finished;
  {
    std::unique_lock<std::mutex> lock(block->mutex);
    auto wait = std::chrono::milliseconds(timeoutSeconds > 0 ? int64_t{timeoutSeconds} * 1000 : 0);
    finished = block->done.wait_for(lock, wait, [&] { return block->finished; });
    block->given_up = !finished;
  }
  if (!finished) {
    threads.GiveUp(std::move(block));
    return 0;
  }
  if (client) *client = block->client;
  return block->reached;
}

int PendingReachabilityTests() { return Threads().Pending(); }

bool HostNameResolves(const char* host) {
  if (!host) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
  freeaddrinfo(found);
  return true;
}

}  // namespace zt::admin
