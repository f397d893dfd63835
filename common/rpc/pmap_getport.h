// Our portmapper query, used when a client address carries no port. It
// lives in a namespace so that libtirpc's own pmap_getport stays intact.
#ifndef ZT_COMMON_RPC_PMAP_GETPORT_H
#define ZT_COMMON_RPC_PMAP_GETPORT_H

#include <netinet/in.h>
#include <rpc/rpc.h>

#include <cstdint>

namespace ztrpc {

inline constexpr uint16_t kPortmapperPort = 111;

// The transport of a portmapper query: IPPROTO_TCP when RPCTRANSPORT equals
// "tcp" without regard to case, IPPROTO_UDP otherwise (also when unset).
// The variable is read at every call.
int PortmapperProtocol();

// Asks the portmapper at the address (port 111) for the port of program,
// version and protocol (IPPROTO_TCP or IPPROTO_UDP). Returns the port in
// host byte order, 0 on failure with the creation error set: RPC_PMAPFAILURE
// with the call's error detail when the query failed, RPC_PROGNOTREGISTERED
// when the program is not registered. The address's port is 0 afterwards.
unsigned short pmap_getport(sockaddr_in* address, u_long program, u_long version, u_int protocol);

namespace detail {

// The query against a portmapper at any port with any total time-out; the
// public query is this with port 111 and 60 seconds.
unsigned short PmapGetPortAt(sockaddr_in* address, uint16_t portmapper_port, u_long program,
                             u_long version, u_int protocol, timeval total_timeout);

}  // namespace detail
}  // namespace ztrpc

#endif
