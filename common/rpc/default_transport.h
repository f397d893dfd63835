// The transport name the connector's clients and the list block sizes use.
#ifndef ZT_COMMON_RPC_DEFAULT_TRANSPORT_H
#define ZT_COMMON_RPC_DEFAULT_TRANSPORT_H

// Transport settings of the connector's profile.
enum : int {
  RPC_PROFILE_TRANSPORT_TCP = 0,
  RPC_PROFILE_TRANSPORT_UDP = 1,
};

// RPCTRANSPORT as it stands when set; otherwise "udp" when the setting last
// chosen in the profile is RPC_PROFILE_TRANSPORT_UDP and "tcp" for any other
// or none. Traced at level 2; never fails.
const char* GetDefaultRPCTransport();

// Records the transport setting the profile chose last.
void RpcSetProfileTransport(int setting);

#endif
