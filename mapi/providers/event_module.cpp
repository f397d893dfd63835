/*
 * Opens a UDP socket for server events, tells the server where to send them, and receives them one
 * at a time. ZTEVInit creates the record and MakeSocket fills in its socket, its own address and
 * port, and the server's address. Subscribing comes after that, since each request carries the
 * address and port from the record; the requests go through the RPC client and not through this
 * socket. ZTEVReceive uses the stored server address to sort out foreign datagrams. ZTEVClose ends
 * the use of the record but withdraws no subscription, so unsubscribing has to come first.
 */
#include "mapi/providers/event_module.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/stubs/event_stubs.h"
#include "common/trace/trace.h"
#include "platform/base/win_error.h"
#include "platform/mapi/mapi_errors.h"

namespace {

// The most that is taken of one datagram; the system discards the rest of a longer one.
constexpr size_t kDatagramBytes = 1024;
// Any port: a connected datagram socket sends nothing until asked.
constexpr uint16_t kProbePort = 111;

// Reads errno before tracing, which could change it. Callers whose failure sets no errno must set
// one first, as ZTEVInit and MakeSocket do.
HRESULT LastSystemError(const char* what) {
  const HRESULT hr = HRESULT_FROM_WIN32(static_cast<LONG>(WinErrorFromErrno(errno)));
  TracePrintf(__FILE__, __LINE__, 0, "%s failed, hResult = %lx\n", what, static_cast<unsigned long>(hr));
  return hr;
}

// The server host's first IPv4 address, in network order; false when it has none.
bool ServerAddress(const char* host, in_addr* address) {
  addrinfo hints{};
  // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) return false;
  *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

}  // namespace

HRESULT ZTEVInit(ZTEVHANDLE** ppEv, const char* szServer) {
  *ppEv = new (std::nothrow) ZTEVHANDLE{};
  if (*ppEv == nullptr) {
    errno = ENOMEM;
    return LastSystemError("malloc()");
  }
  // A failure leaves the record with the caller, who still has to pass it to ZTEVClose; that also
  // closes a socket opened before the failing step.
  const HRESULT hr = MakeSocket(*ppEv, szServer);
  if (FAILED(hr))
    TracePrintf(__FILE__, __LINE__, 0, "MakeSocket() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
  return hr;
}

// The socket binds to the local address the system uses to reach the
// server (the host name's first address need not reach a loopback server).
HRESULT MakeSocket(ZTEVHANDLE* pEv, const char* szServer) {
  pEv->sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (pEv->sock < 0) return LastSystemError("socket()");
  sockaddr_in server{};
  server.sin_family = AF_INET;
  if (!ServerAddress(szServer, &server.sin_addr)) {
    errno = EHOSTUNREACH;
    return LastSystemError("bind()");
  }
  // Kept in host order for ZTEVReceive, which compares each sender with it.
  pEv->ulServer = ntohl(server.sin_addr.s_addr);
  server.sin_port = htons(kProbePort);
  sockaddr_in local{};
  socklen_t length = sizeof local;
  const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  const bool found = probe >= 0 && connect(probe, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0 &&
                     getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0;
  // Saved because close can change errno before the failure is reported.
  const int error = errno;
  if (probe >= 0) close(probe);
  if (!found) {
    errno = error;
    return LastSystemError("bind()");
  }
  // The address found still carries the probe's port. Port 0 lets the system pick a free one for
  // the event socket.
  local.sin_port = 0;
  if (bind(pEv->sock, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return LastSystemError("bind()");
  length = sizeof local;
  // Only after bind is the chosen port known, so the address is read back; subscriptions would
  // otherwise announce port 0.
  if (getsockname(pEv->sock, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return LastSystemError("getsockname()");
  pEv->ulAddress = ntohl(local.sin_addr.s_addr);
  pEv->usPort = ntohs(local.sin_port);
  return S_OK;
}

int ZTEVClose(ZTEVHANDLE* pEv) {
  if (pEv == nullptr) return 0;
  // A record whose socket could not be made holds -1 here and is only deleted.
  if (pEv->sock >= 0) close(pEv->sock);
  delete pEv;
  return 0;
}

namespace {

// The subscriber's part of a subscription record: the login, and the
// socket's address and port as the socket holds them (network order).
template <class Request>
Request SubscriptionOf(const ZTEVHANDLE* pEv, int32_t lLoginId, const a_event_filter* filter) {
  Request request{};
  request.login = lLoginId;
  request.ip = static_cast<int32_t>(htonl(pEv->ulAddress));
  request.port = static_cast<short>(htons(pEv->usPort));
  request.filter = *filter;
  return request;
}

HRESULT CallResult(bool answered, RpcClient* client, const char* procedure) {
  if (answered) return S_OK;
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(client, procedure).c_str());
  return MAPI_E_NETWORK_ERROR;
}

}  // namespace

// The handle must have come through MakeSocket successfully, as its address and port are copied
// into the request unchecked.
HRESULT ZTEVSubscribe(ZTEVHANDLE* pEv, RpcClient* client, int32_t lLoginId, const a_event_filter* filter) {
  if (filter == nullptr) return S_OK;
  ZTEVDump("Subscribe()", filter);
  a_subscribe_i request = SubscriptionOf<a_subscribe_i>(pEv, lLoginId, filter);
  request.short1 = 1;
  return CallResult(a_subscribe_1(&request, client) != nullptr, client, "a_subscribe_1");
}

// Sends the same login, address, port and filter as ZTEVSubscribe does when called with the same
// arguments.
HRESULT ZTEVUnsubscribe(ZTEVHANDLE* pEv, RpcClient* client, int32_t lLoginId, const a_event_filter* filter) {
  if (filter == nullptr) return S_OK;
  ZTEVDump("Unsubscribe()", filter);
  a_unsubscribe_i request = SubscriptionOf<a_unsubscribe_i>(pEv, lLoginId, filter);
  request.flag = 0;
  return CallResult(a_unsubscribe_1(&request, client) != nullptr, client, "a_unsubscribe_1");
}

HRESULT ZTEVReceive(ZTEVHANDLE* pEv, a_event* event, uint32_t ulTimeoutMs) {
  if (pEv == nullptr || pEv->sock < 0) return MAPI_E_NOT_FOUND;
  pollfd readable{pEv->sock, POLLIN, 0};
  // Whole seconds only: 2500 waits up to 2000 ms, and anything below 1000 looks once without
  // waiting. A timeout and a failed poll give the same result.
  if (poll(&readable, 1, static_cast<int>(ulTimeoutMs / 1000 * 1000)) <= 0) return MAPI_E_NOT_FOUND;
  char datagram[kDatagramBytes];
  sockaddr_in from{};
  socklen_t length = sizeof from;
  const ssize_t n = recvfrom(pEv->sock, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&from), &length);
  // An empty datagram is legal in UDP and gives 0 here; it holds no event and is treated like
  // none.
  if (n <= 0) return MAPI_E_NOT_FOUND;
  // Anyone who reaches the socket can send to it: only the server is heard.
  if (from.sin_family != AF_INET || ntohl(from.sin_addr.s_addr) != pEv->ulServer) {
    // The datagram has already been taken from the socket, so it is gone. The call returns without
    // waiting out the rest of the time, and the caller may simply call again.
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    TracePrintf(__FILE__, __LINE__, 0, "datagram from %s dropped\n", text);
    return MAPI_E_NOT_FOUND;
  }
  XDR x;
  // The decoder gets the received length, not the buffer size, so a short datagram fails to decode
  // instead of yielding bytes that never came.
  xdrmem_create(&x, datagram, static_cast<u_int>(n), XDR_DECODE);
  *event = a_event{};
  const bool decoded = xdr_a_event(&x, event);
  xdr_destroy(&x);
  // Decoding may have filled part of *event by now, so its contents count only with S_OK.
  if (!decoded) {
    TracePrintf(__FILE__, __LINE__, 0, "decode failed!\n");
    return MAPI_E_NOT_FOUND;
  }
  return S_OK;
}

// Reads the filter without a null test; ZTEVSubscribe and ZTEVUnsubscribe return before this call
// when there is none.
void ZTEVDump(const char* szTitle, const a_event_filter* filter) {
  TracePrintf(__FILE__, __LINE__, 2, "%s:\n", szTitle);
  // The kind tells which member of the union is valid, so only that one is printed. An unknown
  // kind leaves just the title.
  switch (filter->kind) {
    case AEST_NULL:
      TracePrintf(__FILE__, __LINE__, 2, "AEST_NULL\n");
      break;
    case AEST_TOPF_CHANGE:
      TracePrintf(__FILE__, __LINE__, 2, "AEST_TOPF_CHANGE\n");
      TracePrintf(__FILE__, __LINE__, 2, "topf=%d\n", filter->u.pot);
      break;
    case AEST_DOC_CHANGE:
      TracePrintf(__FILE__, __LINE__, 2, "AEST_DOC_CHANGE\n");
      TracePrintf(__FILE__, __LINE__, 2, "topf=%d, faxid=%ld\n", filter->u.doc.pot,
                  static_cast<long>(filter->u.doc.faxid));
      break;
    case AEST_BOARD_CHANGE:
      TracePrintf(__FILE__, __LINE__, 2, "AEST_BOARD_CHANGE\n");
      TracePrintf(__FILE__, __LINE__, 2, "color=%d\n", filter->u.colour);
      break;
    case AEST_LOGOUT_MSG:
      TracePrintf(__FILE__, __LINE__, 2, "AEST_LOGOUT_MSG\n");
      break;
    default:
      break;
  }
}
