#include "common/rpc/rpc_lock.h"

#include "common/os/os.h"

// A lock handle is the OS layer's critical section under another name.
RpcLockHandle RpcLockNew() { return reinterpret_cast<RpcLockHandle>(OsNewCriticalSection()); }

void RpcLockDelete(RpcLockHandle lock) {
  if (lock != nullptr) OsDeleteCriticalSection(reinterpret_cast<OsCriticalSection>(lock));
}

void RpcLockEnter(RpcLockHandle lock) {
  OsEnterCriticalSection(reinterpret_cast<OsCriticalSection>(lock));
}

void RpcLockLeave(RpcLockHandle lock) {
  OsLeaveCriticalSection(reinterpret_cast<OsCriticalSection>(lock));
}
