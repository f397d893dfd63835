/*
 * Takes the transport's name from the RPCTRANSPORT environment variable, and applies the profile's
 * setting through RpcSetProfileTransport only when that variable is unset.
 */
#include <cstdlib>

#include "common/rpc/default_transport.h"
#include "common/trace/trace.h"
#include "mapi/providers/session.h"

const char* GetRPCTransport(LONG lSetting) {
  const char* name = std::getenv("RPCTRANSPORT");
  if (name == nullptr) {
    RpcSetProfileTransport(lSetting);
    name = lSetting == RPC_PROFILE_TRANSPORT_UDP ? "udp" : "tcp";
  }
  TracePrintf(__FILE__, __LINE__, 2, "!! rpctransport = %s\n", name);
  return name;
}
