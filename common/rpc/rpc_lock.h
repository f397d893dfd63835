// Locks of the RPC runtime (the global lock and the lock of every client
// handle), on the OS layer's recursive critical sections.
#ifndef ZT_COMMON_RPC_RPC_LOCK_H
#define ZT_COMMON_RPC_RPC_LOCK_H

struct RpcLockObject;
using RpcLockHandle = RpcLockObject*;

// A new lock, or null when memory is short.
RpcLockHandle RpcLockNew();
// Deletes the lock; null is ignored.
void RpcLockDelete(RpcLockHandle lock);
// Enter and leave; recursive for the thread that holds the lock.
void RpcLockEnter(RpcLockHandle lock);
void RpcLockLeave(RpcLockHandle lock);

#endif
