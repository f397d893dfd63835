/*
 * Gives the status of a client's last RPC call, and the transport name with its default.
 */
#include "admin/model/support/rpc_error.h"

#include <cstdlib>

namespace zt::admin {

clnt_stat GetRpcError(const RpcClient* client) { return RpcClntLastStatus(client); }

const char* RpcTransportName() {
  const char* transport = std::getenv("RPCTRANSPORT");
  return transport ? transport : "tcp";
}

}  // namespace zt::admin
