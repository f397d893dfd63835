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

void ReachabilityThread(std::shared_ptr<ReachabilityBlock> block) {
  int reached = 0;
  RpcClient* client = RpcClntCreate(block->host, block->program, block->version, "tcp");
  bool answered = false;
  if (client) {
    timeval total{block->timeout + 10, 0};
    answered = RpcClntCall(client, NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void),
                           nullptr, total) == RPC_SUCCESS;
    reached = 1;  // a client that could be made counts as an answer
  }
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

// The threads of tests given up on; joined as they end and, at the latest,
// when the library goes.
class ThreadKeeper {
 public:
  ~ThreadKeeper() {
    std::list<Entry> left;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      left.swap(threads_);
    }
    for (Entry& e : left) e.thread.join();
  }
  void Keep(std::thread thread, std::shared_ptr<ReachabilityBlock> block) {
    std::lock_guard<std::mutex> guard(mutex_);
    ReapFinished();
    threads_.push_back(Entry{std::move(thread), std::move(block)});
  }
  int Pending() {
    std::lock_guard<std::mutex> guard(mutex_);
    ReapFinished();
    return static_cast<int>(threads_.size());
  }

 private:
  struct Entry {
    std::thread thread;
    std::shared_ptr<ReachabilityBlock> block;
  };
  void ReapFinished() {
    for (auto it = threads_.begin(); it != threads_.end();) {
      bool finished;
      {
        std::lock_guard<std::mutex> guard(it->block->mutex);
        finished = it->block->finished;
      }
      if (finished) {
        it->thread.join();
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::mutex mutex_;
  std::list<Entry> threads_;
};

ThreadKeeper& Keeper() {
  static ThreadKeeper keeper;
  return keeper;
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

  ThreadKeeper& keeper = Keeper();  // made before the first thread, so it outlives them
  std::thread thread;
  try {
    thread = std::thread(ReachabilityThread, block);
  } catch (...) {
    return 1;
  }
  bool finished;
  {
    std::unique_lock<std::mutex> lock(block->mutex);
    auto wait = std::chrono::milliseconds(timeoutSeconds > 0 ? int64_t{timeoutSeconds} * 1000 : 0);
    finished = block->done.wait_for(lock, wait, [&] { return block->finished; });
    block->given_up = !finished;
  }
  if (!finished) {
    keeper.Keep(std::move(thread), std::move(block));
    return 0;
  }
  thread.join();
  if (client) *client = block->client;
  return block->reached;
}

int PendingReachabilityTests() { return Keeper().Pending(); }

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
