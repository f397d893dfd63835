// Start and end of the RPC runtime. There is no library entry point here:
// a program (or the library that hosts the runtime) calls RpcInit once
// before its first client and RpcCleanup at its end; the cycle may repeat.
#ifndef ZT_COMMON_RPC_RPC_RUNTIME_H
#define ZT_COMMON_RPC_RPC_RUNTIME_H

// Starts the runtime and creates the global lock. Calling it while the
// runtime runs is a programming error and ends the process; so does a
// global lock that cannot be made (exit code 1).
void RpcInit();
// Ends the runtime; does nothing when it is not running.
void RpcCleanup();
bool RpcInitialised();

// The global lock, for work that must exclude every other user of the
// runtime. The call path does not take it.
void RpcLock();
void RpcUnlock();

// Starts the runtime for a scope (programs and tests).
class RpcRuntimeScope {
 public:
  RpcRuntimeScope() { RpcInit(); }
  ~RpcRuntimeScope() { RpcCleanup(); }
  RpcRuntimeScope(const RpcRuntimeScope&) = delete;
  RpcRuntimeScope& operator=(const RpcRuntimeScope&) = delete;
};

#endif
