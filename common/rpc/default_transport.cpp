/*
 * Chooses the transport name, the environment before the profile; the profile's setting is atomic,
 * so one thread may store it while others read it.
 */
#include "common/rpc/default_transport.h"

#include <atomic>
#include <cstdlib>

#include "common/trace/trace.h"

namespace {

std::atomic<int> g_profile_transport{RPC_PROFILE_TRANSPORT_TCP};

}  // namespace

void RpcSetProfileTransport(int setting) { g_profile_transport.store(setting); }

const char* GetDefaultRPCTransport() {
  const char* transport = std::getenv("RPCTRANSPORT");
  if (transport == nullptr) {
    transport = g_profile_transport.load() == RPC_PROFILE_TRANSPORT_UDP ? "udp" : "tcp";
  }
  TracePrintf(__FILE__, __LINE__, 2, "!! rpctransport = %s\n", transport);
  return transport;
}
