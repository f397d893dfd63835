// The status of a client's last call, as libtirpc reports it: 0 success,
// 5 time-out, 10 PROC_UNAVAIL are the ones the object model acts on.
#ifndef ZT_ADMIN_MODEL_SUPPORT_RPC_ERROR_H
#define ZT_ADMIN_MODEL_SUPPORT_RPC_ERROR_H

#include <rpc/rpc.h>

#include "common/rpc/rpc_client.h"

namespace zt::admin {

clnt_stat GetRpcError(const RpcClient* client);

// RPCTRANSPORT when set, else "tcp". Kept for completeness: the object model
// creates all its clients over "tcp".
const char* RpcTransportName();

}  // namespace zt::admin

#endif
