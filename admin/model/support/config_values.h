// Configuration values of the master (vovor) and per-user values on a user
// server (alpha). Each wrapper reports its own failures (source "utils")
// and returns an HRESULT; names and values are cut to their fields.
#ifndef ZT_ADMIN_MODEL_SUPPORT_CONFIG_VALUES_H
#define ZT_ADMIN_MODEL_SUPPORT_CONFIG_VALUES_H

#include <string>
#include <vector>

#include "common/rpc/rpc_client.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult.h"

namespace zt::admin {

// The master's value of name (cut to 10 characters; value to 80; null as
// empty). An RPC failure gives the RPC failure HRESULT; a FALSE answer of
// the master (nothing stored) E_FAIL.
HRESULT PutConfig(RpcClient* master, const char* name, const char* value);
// *value receives a new BSTR of the value (null until it succeeds).
HRESULT GetConfig(RpcClient* master, const char* name, BSTR* value);
HRESULT DeleteConfig(RpcClient* master, const char* name);
// The master's values of the names in order, as ANSI text of what GetConfig
// gives, all asked at once (one round trip over TCP). A failure reports the
// first failed read as GetConfig does and leaves *values as it was.
HRESULT GetConfigs(RpcClient* master, const std::vector<std::string>& names, std::vector<std::string>* values);

// A user's value on a user server, through the newer procedures and, when
// the server lacks them (PROC_UNAVAIL), the older ones, which take value
// names of at most 10 characters. A value the server does not hold reads as
// the empty text.
HRESULT PutUserConfig(RpcClient* server, const char* user, const char* name, const char* value);
HRESULT GetUserConfig(RpcClient* server, const char* user, const char* name, BSTR* value);
HRESULT DeleteUserConfig(RpcClient* server, const char* user, const char* name);

}  // namespace zt::admin

#endif
