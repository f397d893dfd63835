// Start and end of the runtime. POSIX sockets need no start-up; what the
// runtime owns is its global lock.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/rpc/rpc_lock.h"
#include "common/rpc/rpc_runtime.h"
#include "common/util/assert_failed.h"

namespace {

std::atomic<bool> g_initialised{false};
RpcLockHandle g_global_lock = nullptr;

}  // namespace

void RpcInit() {
  // A second start would lose the first global lock; no caller does it.
  if (g_initialised.load()) AssertFailed("!init", "rpc_init", __LINE__);
  g_initialised.store(true);
  g_global_lock = RpcLockNew();
  if (g_global_lock == nullptr) {
    char text[64];
    std::snprintf(text, sizeof text, "rpc_create_lock() failed, error = %d\n", errno);
    std::fprintf(stderr, "%s\n", text);
    std::exit(1);
  }
}

void RpcCleanup() {
  if (!g_initialised.exchange(false)) return;
  RpcLockDelete(g_global_lock);
  g_global_lock = nullptr;
}

bool RpcInitialised() { return g_initialised.load(); }

void RpcLock() {
  if (g_global_lock != nullptr) RpcLockEnter(g_global_lock);
}

void RpcUnlock() {
  if (g_global_lock != nullptr) RpcLockLeave(g_global_lock);
}
