// Whether an RPC program answers on a host within a time-out, tested on a
// thread of its own so that a silent host costs the caller no more than the
// time-out.
#ifndef ZT_ADMIN_MODEL_SUPPORT_REACHABILITY_H
#define ZT_ADMIN_MODEL_SUPPORT_REACHABILITY_H

#include <cstdint>

#include "common/rpc/rpc_client.h"

namespace zt::admin {

// 1 when a TCP client to the program (number already offset) and version
// could be created on host (cut to 35 characters) within timeoutSeconds,
// else 0. When no thread can be started the test is skipped and the answer
// is 1. A test given up on runs to its end on its own thread (its null call
// waits timeoutSeconds + 10 seconds at most); a thread that has ended its
// test waits for the next one, and all are waited for when the library is
// unloaded, so none outlives it.
int IsServerReachable(const char* host, int32_t timeoutSeconds, uint32_t program,
                      uint32_t version);

// The same test, handing the caller the test's client when it answered in
// time (*client, the caller's to destroy; null otherwise), so that a caller
// who goes on to call the program needs no connection of its own.
int ReachServer(const char* host, int32_t timeoutSeconds, uint32_t program, uint32_t version,
                RpcClient** client);

// Whether the resolver knows the host name (IPv4, as the clients connect).
bool HostNameResolves(const char* host);

// Tests given up on whose threads still run (for tests).
int PendingReachabilityTests();

}  // namespace zt::admin

#endif
