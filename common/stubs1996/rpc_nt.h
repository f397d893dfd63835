// Start and end of the RPC runtime for the 1996 interface, where the older
// programs called those of the separate runtime library they imported. The
// runtime here is libtirpc, which needs neither; the pair keeps the calls
// and tells whether the runtime is started.
#ifndef ZT_COMMON_STUBS1996_RPC_NT_H
#define ZT_COMMON_STUBS1996_RPC_NT_H

namespace zt1996 {

// Starts the runtime; 0 on success (it cannot fail here). Calling it while
// started is harmless.
int rpc_nt_init();
// Ends the runtime; 0 on success. Without a start it does nothing.
int rpc_nt_exit();
bool rpc_nt_started();

}  // namespace zt1996

#endif
