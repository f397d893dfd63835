/*
 * Asks a portmapper for a program's port through a short-lived client of the same runtime that
 * serves ordinary calls. That client may itself resolve ports through this query, so the
 * portmapper's own port has to be in the address before it is created.
 */
#include "common/rpc/pmap_getport.h"

#include <rpc/pmap_prot.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "common/rpc/rpc_client.h"
#include "common/xdr/xdr_conventions.h"

namespace ztrpc {

int PortmapperProtocol() {
  const char* transport = std::getenv("RPCTRANSPORT");
  // Unset means UDP here, while GetDefaultRPCTransport falls back on the profile and then tcp.
  return transport != nullptr && strcasecmp(transport, "tcp") == 0 ? IPPROTO_TCP : IPPROTO_UDP;
}

namespace detail {

unsigned short PmapGetPortAt(sockaddr_in* address, uint16_t portmapper_port, u_long program,
                             u_long version, u_int protocol, timeval total_timeout) {
  constexpr u_int kBufferSize = 400;
  // A port of 0 would make the client's creation query the portmapper again, without end.
  address->sin_port = htons(portmapper_port);
  int sock = RPC_ANYSOCK;
  RpcClient* client =
      PortmapperProtocol() == IPPROTO_TCP
          ? RpcClntTcpCreate(address, PMAPPROG, PMAPVERS, &sock, kBufferSize, kBufferSize)
          : RpcClntUdpCreate(address, PMAPPROG, PMAPVERS, timeval{5, 0}, &sock, kBufferSize,
                             kBufferSize);
  unsigned short port = 0;
  if (client != nullptr) {
    pmap query{program, version, protocol, 0};
    const clnt_stat status =
        RpcClntCall(client, PMAPPROC_GETPORT, ztxdr::Proc(xdr_pmap), &query,
                    ztxdr::Proc(xdr_u_short), &port, total_timeout);
    if (status != RPC_SUCCESS) {
      port = 0;
      rpc_createerr.cf_stat = RPC_PMAPFAILURE;
      // Read before the client is destroyed below, since the error is kept in it.
      rpc_createerr.cf_error = RpcClntLastError(client);
    } else if (port == 0) {
      rpc_createerr.cf_stat = RPC_PROGNOTREGISTERED;
    }
    // Destroying the query client also closes the socket it opened.
    RpcClntDestroy(client);
  }
  // Cleared on failure too, so the portmapper's port is not mistaken for the program's.
  address->sin_port = 0;
  return port;
}

}  // namespace detail

unsigned short pmap_getport(sockaddr_in* address, u_long program, u_long version, u_int protocol) {
  return detail::PmapGetPortAt(address, kPortmapperPort, program, version, protocol,
                               timeval{60, 0});
}

}  // namespace ztrpc
