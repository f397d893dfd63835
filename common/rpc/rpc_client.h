// The client handle of the RPC runtime: libtirpc's client together with a
// lock that the handle owns, so that several threads can share one handle.
// Every stub reaches the server through RpcClntCall, which holds the lock
// from the request until the reply or the time-out, retries included.
#ifndef ZT_COMMON_RPC_RPC_CLIENT_H
#define ZT_COMMON_RPC_RPC_CLIENT_H

#include <netinet/in.h>
#include <rpc/rpc.h>

#include <mutex>
#include <string>

#include "common/rpc/rpc_lock.h"

struct RpcClient {
  CLIENT* clnt;        // libtirpc's handle: authentication, operations, transport
  RpcLockHandle lock;  // created and deleted with the handle
  // What a call needs beyond libtirpc's handle to bound itself as a whole.
  bool udp = false;
  sockaddr_in server{};    // with its port, for reconnecting a TCP client
  u_long program = 0;
  u_long version = 0;
  u_int sendsize = 0;
  u_int recvsize = 0;
  u_int32_t xid = 0;       // the datagram calls' transaction id, advanced per call
  bool reconnect = false;  // a TCP call outlived its time-out: the connection was shut
  bool reconnect_when_broken = false;  // RpcClntReconnectWhenBroken
  bool own_error = false;  // the running call's outcome is `error`, not libtirpc's
  rpc_err error{};
  int fail_next_errno = 0;  // RpcClntFailNextCall's socket error, 0 for none
  // The outcome of the last finished call, copied before its lock is left,
  // so that any thread can read it while a call runs or the connection is
  // replaced.
  mutable std::mutex last_mutex;
  rpc_err last{};
};

// A TCP client to the address. When the address has no port, the port is
// asked of the portmapper at the address (ztrpc::pmap_getport) and stored in
// it; port 0 fails the creation. *sockp is RPC_ANYSOCK or a connected socket.
// Null on failure, with libtirpc's creation error (rpc_createerr) set.
RpcClient* RpcClntTcpCreate(sockaddr_in* address, u_long program, u_long version, int* sockp,
                            u_int sendsize, u_int recvsize);

// A UDP client that retransmits every `wait`; otherwise as the TCP client.
RpcClient* RpcClntUdpCreate(sockaddr_in* address, u_long program, u_long version, timeval wait,
                            int* sockp, u_int sendsize = UDPMSGSIZE, u_int recvsize = UDPMSGSIZE);

// A client by host name (IPv4) and transport name, "tcp" or "udp" in any
// case; the port comes from the portmapper. A UDP client retransmits every
// 5 seconds. Null on failure, with the creation error set.
RpcClient* RpcClntCreate(const char* host, u_long program, u_long version, const char* transport);

// Deletes the lock, then releases libtirpc's client and socket; null is ignored.
void RpcClntDestroy(RpcClient* client);

// Calls the procedure under the client's lock and returns the call status.
// The total time-out bounds the call as a whole over both transports, however
// the server answers: past it the call fails with RPC_TIMEDOUT and the lock
// is left. A TCP connection whose call timed out is replaced by a new one at
// the next call. A null client gives RPC_FAILED at once and sends nothing.
clnt_stat RpcClntCall(RpcClient* client, u_long procedure, xdrproc_t encode_args, void* args,
                      xdrproc_t decode_result, void* result, timeval total_timeout);

// Calls the procedure `count` times, with args[i] into results[i] (zeroed
// storage), under the client's lock. A TCP client sends the calls together
// and reads their replies as they come, one round trip instead of `count`;
// the total time-out bounds them as a whole. A UDP client makes them one
// after another. Returns RPC_SUCCESS, or the status of the first call that
// failed, which becomes the client's last error; *answered is the number of
// calls before it, whose results are the caller's to free (the others are
// freed already).
clnt_stat RpcClntCallMany(RpcClient* client, u_long procedure, xdrproc_t encode_args, void* const args[],
                          xdrproc_t decode_result, void* const results[], int count, timeval total_timeout,
                          int* answered);

// From now on a TCP client whose call could not send or receive (the server
// closed the connection: RPC_CANTSEND, RPC_CANTRECV) connects afresh at its
// next call, as after a time-out; the failed call is not repeated and its
// error stays the last one until then. Without it such a client keeps
// failing on the closed connection. No effect on a UDP client.
void RpcClntReconnectWhenBroken(RpcClient* client);

// Test hook: the client's next call fails with RPC_CANTSEND and the socket
// error socket_error (a Windows Sockets code such as 10093) without sending,
// as a call does whose socket library was shut down under it.
void RpcClntFailNextCall(RpcClient* client, int socket_error);

// The error of the client's last finished call (status RPC_FAILED for a null
// client); a call still running on another thread is not seen.
rpc_err RpcClntLastError(const RpcClient* client);

// The status of the client's last call (RPC_FAILED for a null client).
clnt_stat RpcClntLastStatus(const RpcClient* client);

// The library's error text of the client's last call, prefixed with
// `prefix` and ": " ("a_login_1: RPC: Program not registered").
std::string RpcClntErrorText(const RpcClient* client, const char* prefix);

// The text of the calling thread's last creation error, prefixed likewise.
std::string RpcCreateErrorText(const char* prefix);

// Traces a failed call at level 1 as "<procedure>: <error text>".
void RpcTraceCallFailure(const RpcClient* client, const char* procedure);

#endif
