#include "common/rpc/rpc_client.h"

#include <netdb.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <new>

#include "common/rpc/call_deadline.h"
#include "common/rpc/pmap_getport.h"
#include "common/rpc/stream_calls.h"
#include "common/rpc/udp_call.h"
#include "common/trace/trace.h"

namespace {

void SetCreateError(clnt_stat status, int error_number = 0) {
  rpc_createerr.cf_stat = status;
  std::memset(&rpc_createerr.cf_error, 0, sizeof rpc_createerr.cf_error);
  rpc_createerr.cf_error.re_status = status;
  rpc_createerr.cf_error.re_errno = error_number;
}

// The port of an address without one, from the portmapper; false (creation
// error set by the query) when there is none.
bool ResolvePort(sockaddr_in* address, u_long program, u_long version, u_int protocol) {
  if (address->sin_port != 0) return true;
  sockaddr_in query = *address;
  const unsigned short port = ztrpc::pmap_getport(&query, program, version, protocol);
  if (port == 0) return false;
  address->sin_port = htons(port);
  return true;
}

// Wraps a client that libtirpc made, or undoes the lock when it made none.
RpcClient* Wrap(CLIENT* clnt, RpcLockHandle lock, bool udp, const sockaddr_in& server,
                u_long program, u_long version, u_int sendsize, u_int recvsize) {
  if (clnt == nullptr) {
    RpcLockDelete(lock);
    return nullptr;
  }
  auto* client = new (std::nothrow) RpcClient();
  if (client == nullptr) {
    clnt_destroy(clnt);
    RpcLockDelete(lock);
    SetCreateError(RPC_SYSTEMERROR, ENOMEM);
    return nullptr;
  }
  client->clnt = clnt;
  client->lock = lock;
  client->udp = udp;
  client->server = server;
  client->program = program;
  client->version = version;
  // Sizes 0 take the transport's default, as libtirpc does for its own buffers.
  client->sendsize = sendsize != 0 || !udp ? sendsize : UDPMSGSIZE;
  client->recvsize = recvsize != 0 || !udp ? recvsize : UDPMSGSIZE;
  u_int32_t xid = 0;
  clnt_control(clnt, CLGET_XID, reinterpret_cast<char*>(&xid));
  client->xid = xid;
  return client;
}

// A TCP connection shut down by a call's deadline is replaced; when no new
// one can be made, the old handle stays and the call fails on it.
void Reconnect(RpcClient* client) {
  client->reconnect = false;
  sockaddr_in address = client->server;
  int sock = RPC_ANYSOCK;
  CLIENT* fresh = clnttcp_create(&address, client->program, client->version, &sock,
                                 client->sendsize, client->recvsize);
  if (fresh == nullptr) {
    client->reconnect = true;
    return;
  }
  clnt_destroy(client->clnt);
  client->clnt = fresh;
}

// A call that found the connection closed, on a client that connects afresh then.
bool BrokeItsConnection(const RpcClient* client, clnt_stat status) {
  return client->reconnect_when_broken && (status == RPC_CANTSEND || status == RPC_CANTRECV);
}

// A stream call whose connection the deadline shuts down when it passes.
clnt_stat TcpCall(RpcClient* client, u_long procedure, xdrproc_t encode_args, void* args,
                  xdrproc_t decode_result, void* result, timeval total_timeout) {
  if (client->reconnect) Reconnect(client);
  int fd = -1;
  clnt_control(client->clnt, CLGET_FD, reinterpret_cast<char*>(&fd));
  const auto span = std::chrono::seconds(total_timeout.tv_sec) +
                    std::chrono::microseconds(total_timeout.tv_usec);
  CallDeadline deadline(fd, span);
  clnt_stat status = clnt_call(client->clnt, procedure, encode_args, static_cast<char*>(args),
                               decode_result, static_cast<char*>(result), total_timeout);
  if (deadline.End()) {
    client->reconnect = true;
    if (status != RPC_SUCCESS) {
      client->own_error = true;
      client->error.re_status = status = RPC_TIMEDOUT;
    }
  }
  if (BrokeItsConnection(client, status)) client->reconnect = true;
  return status;
}

RpcLockHandle NewClientLock() {
  RpcLockHandle lock = RpcLockNew();
  if (lock == nullptr) SetCreateError(RPC_SYSTEMERROR, ENOMEM);
  return lock;
}

// Writing to a connection the server has closed raises SIGPIPE, which would
// end the process. libtirpc writes with plain write(), so a thread that makes
// stream calls holds the signal back from its first call on (one mask change
// per thread, none per call); a call that failed consumes the signal it may
// have raised. A thread that held the signal back itself keeps its own.
class SigpipeHold {
 public:
  static void Begin() {
    thread_local const bool held = Hold();
    (void)held;
  }
  static void AfterFailure() {
    if (!consume_) return;
    sigset_t pending;
    if (sigpending(&pending) != 0 || sigismember(&pending, SIGPIPE) != 1) return;
    const timespec zero{0, 0};
    const sigset_t pipe = PipeSet();
    sigtimedwait(&pipe, nullptr, &zero);
  }

 private:
  static sigset_t PipeSet() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    return pipe;
  }
  static bool Hold() {
    const sigset_t pipe = PipeSet();
    sigset_t before;
    if (pthread_sigmask(SIG_BLOCK, &pipe, &before) != 0) return false;
    consume_ = sigismember(&before, SIGPIPE) != 1;
    return true;
  }
  static thread_local bool consume_;
};

thread_local bool SigpipeHold::consume_ = false;

// The outcome of the call that just ended becomes the client's last,
// copied under its own lock (see RpcClient::last).
void KeepOutcome(RpcClient* client) {
  rpc_err last{};
  if (client->own_error) {
    last = client->error;
  } else {
    clnt_geterr(client->clnt, &last);
  }
  std::lock_guard<std::mutex> guard(client->last_mutex);
  client->last = last;
}

}  // namespace

RpcClient* RpcClntTcpCreate(sockaddr_in* address, u_long program, u_long version, int* sockp,
                            u_int sendsize, u_int recvsize) {
  RpcLockHandle lock = NewClientLock();
  if (lock == nullptr) return nullptr;
  if (!ResolvePort(address, program, version, IPPROTO_TCP)) {
    RpcLockDelete(lock);
    return nullptr;
  }
  return Wrap(clnttcp_create(address, program, version, sockp, sendsize, recvsize), lock, false,
              *address, program, version, sendsize, recvsize);
}

RpcClient* RpcClntUdpCreate(sockaddr_in* address, u_long program, u_long version, timeval wait,
                            int* sockp, u_int sendsize, u_int recvsize) {
  RpcLockHandle lock = NewClientLock();
  if (lock == nullptr) return nullptr;
  if (!ResolvePort(address, program, version, IPPROTO_UDP)) {
    RpcLockDelete(lock);
    return nullptr;
  }
  return Wrap(clntudp_bufcreate(address, program, version, wait, sockp, sendsize, recvsize), lock,
              true, *address, program, version, sendsize, recvsize);
}

RpcClient* RpcClntCreate(const char* host, u_long program, u_long version, const char* transport) {
  const bool tcp = transport != nullptr && strcasecmp(transport, "tcp") == 0;
  const bool udp = transport != nullptr && strcasecmp(transport, "udp") == 0;
  if (!tcp && !udp) {
    SetCreateError(RPC_UNKNOWNPROTO);
    return nullptr;
  }
  if (host == nullptr) {
    SetCreateError(RPC_UNKNOWNHOST);
    return nullptr;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = tcp ? SOCK_STREAM : SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
    SetCreateError(RPC_UNKNOWNHOST);
    return nullptr;
  }
  sockaddr_in address{};
  std::memcpy(&address, found->ai_addr, sizeof address);
  freeaddrinfo(found);
  address.sin_port = 0;
  int sock = RPC_ANYSOCK;
  if (tcp) return RpcClntTcpCreate(&address, program, version, &sock, 0, 0);
  return RpcClntUdpCreate(&address, program, version, timeval{5, 0}, &sock);
}

void RpcClntDestroy(RpcClient* client) {
  if (client == nullptr) return;
  RpcLockDelete(client->lock);
  clnt_destroy(client->clnt);
  delete client;
}

clnt_stat RpcClntCall(RpcClient* client, u_long procedure, xdrproc_t encode_args, void* args,
                      xdrproc_t decode_result, void* result, timeval total_timeout) {
  if (client == nullptr) return RPC_FAILED;
  RpcLockEnter(client->lock);
  clnt_stat status;
  client->own_error = false;
  client->error = rpc_err{};
  if (client->fail_next_errno != 0) {
    client->own_error = true;
    client->error.re_status = status = RPC_CANTSEND;
    client->error.re_errno = client->fail_next_errno;
    client->fail_next_errno = 0;
  } else if (client->udp) {
    client->own_error = true;
    status = UdpCall(client->clnt, client->xid++, client->sendsize, client->recvsize, procedure,
                     encode_args, args, decode_result, result, total_timeout, &client->error);
  } else {
    SigpipeHold::Begin();
    status = TcpCall(client, procedure, encode_args, args, decode_result, result, total_timeout);
    if (status != RPC_SUCCESS) SigpipeHold::AfterFailure();
    // A stream call ends with the would-block error as the socket layer's
    // last (10035 in the reports of a failure that left no error of its own).
    errno = EAGAIN;
  }
  KeepOutcome(client);
  RpcLockLeave(client->lock);
  return status;
}

clnt_stat RpcClntCallMany(RpcClient* client, u_long procedure, xdrproc_t encode_args, void* const args[],
                          xdrproc_t decode_result, void* const results[], int count, timeval total_timeout,
                          int* answered) {
  *answered = 0;
  if (client == nullptr) return RPC_FAILED;
  if (client->udp || count <= 1) {
    for (int i = 0; i < count; ++i) {
      const clnt_stat status =
          RpcClntCall(client, procedure, encode_args, args[i], decode_result, results[i], total_timeout);
      if (status != RPC_SUCCESS) {
        xdr_free(decode_result, static_cast<char*>(results[i]));  // what a failed decoding left
        return status;
      }
      *answered = i + 1;
    }
    return RPC_SUCCESS;
  }
  RpcLockEnter(client->lock);
  client->own_error = true;
  client->error = rpc_err{};
  clnt_stat status;
  if (client->fail_next_errno != 0) {
    client->error.re_status = status = RPC_CANTSEND;
    client->error.re_errno = client->fail_next_errno;
    client->fail_next_errno = 0;
  } else {
    if (client->reconnect) Reconnect(client);
    const StreamCallsOutcome outcome = StreamCalls(client->clnt, client->xid, procedure, encode_args, args,
                                                   decode_result, results, count, total_timeout);
    client->xid += static_cast<u_int32_t>(count);
    // Replies left unread would answer the next calls: a new connection.
    if (!outcome.in_step || BrokeItsConnection(client, outcome.status)) client->reconnect = true;
    client->error = outcome.error;
    status = outcome.status;
    *answered = outcome.answered;
    errno = EAGAIN;  // as after a single stream call
  }
  KeepOutcome(client);
  RpcLockLeave(client->lock);
  return status;
}

void RpcClntReconnectWhenBroken(RpcClient* client) {
  if (client == nullptr) return;
  RpcLockEnter(client->lock);
  client->reconnect_when_broken = true;
  RpcLockLeave(client->lock);
}

void RpcClntFailNextCall(RpcClient* client, int socket_error) {
  if (client == nullptr) return;
  RpcLockEnter(client->lock);
  client->fail_next_errno = socket_error;
  RpcLockLeave(client->lock);
}

rpc_err RpcClntLastError(const RpcClient* client) {
  rpc_err error{};
  if (client == nullptr) {
    error.re_status = RPC_FAILED;
    return error;
  }
  std::lock_guard<std::mutex> guard(client->last_mutex);
  return client->last;
}

clnt_stat RpcClntLastStatus(const RpcClient* client) { return RpcClntLastError(client).re_status; }

namespace {

// The detail libtirpc's own texts add to a status.
std::string ErrorDetail(const rpc_err& error) {
  char detail[160] = "";
  switch (error.re_status) {
    case RPC_CANTSEND:
    case RPC_CANTRECV:
    case RPC_SYSTEMERROR:
      if (error.re_errno != 0) {
        char buffer[128];
        // strerror_r (GNU) returns the text, not always in the buffer.
        const char* text = strerror_r(error.re_errno, buffer, sizeof buffer);
        std::snprintf(detail, sizeof detail, "; errno = %s", text);
      }
      break;
    case RPC_VERSMISMATCH:
    case RPC_PROGVERSMISMATCH:
      std::snprintf(detail, sizeof detail, "; low version = %lu, high version = %lu",
                    static_cast<unsigned long>(error.re_vers.low),
                    static_cast<unsigned long>(error.re_vers.high));
      break;
    default:
      break;
  }
  return detail;
}

}  // namespace

std::string RpcClntErrorText(const RpcClient* client, const char* prefix) {
  const rpc_err error = RpcClntLastError(client);
  std::string text = prefix != nullptr ? prefix : "";
  text += ": ";
  text += clnt_sperrno(error.re_status);
  text += ErrorDetail(error);
  return text;
}

std::string RpcCreateErrorText(const char* prefix) {
  const auto error = rpc_createerr;
  std::string text = prefix != nullptr ? prefix : "";
  text += ": ";
  text += clnt_sperrno(error.cf_stat);
  if (error.cf_stat == RPC_PMAPFAILURE) {
    text += " - ";
    text += clnt_sperrno(error.cf_error.re_status);
  }
  text += ErrorDetail(error.cf_error);
  return text;
}

void RpcTraceCallFailure(const RpcClient* client, const char* procedure) {
  const std::string text = RpcClntErrorText(client, procedure);
  TracePrintf(__FILE__, __LINE__, 1, "%s\n", text.c_str());
}
