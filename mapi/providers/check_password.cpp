// The probe logon of the dispatch user on its own server.
#include <cstring>

#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "common/stubs/alpha_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/online_settings.h"
#include "mapi/providers/provider_errors.h"
#include "mapi/providers/trace_aids.h"

HRESULT CheckPassword(const char* szServer, const char* szUser, const char* szPassword) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CheckPassword", &hr);
  a_mult_login_i request{};
  if (std::strlen(szUser) >= sizeof request.user || std::strlen(szPassword) >= sizeof request.password)
    return hr = ZT_E_BAD_DISPATCH_USER;  // no such user or password can exist there
  RpcClient* client = RpcClntCreate(szServer, RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION, "tcp");
  if (client == nullptr) {
    // A server that cannot be asked does not stop the settings.
    TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcCreateErrorText(szServer).c_str());
    return hr;
  }
  std::strcpy(request.user, szUser);
  std::strcpy(request.password, szPassword);
  const a_mult_login_o* answer = a_mult_login_1(&request, client);
  if (answer == nullptr) {
    TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcClntErrorText(client, "a_mult_login_1").c_str());
  } else if (answer->status == A_LOGIN_OK) {
    a_logout_i logout{};
    std::strcpy(logout.user, szUser);
    logout.login = answer->login;
    a_logout_1(&logout, client);
  } else if (answer->status == A_LOGIN_UNKNOWN_USER || answer->status == A_LOGIN_WRONG_PASSWORD) {
    hr = ZT_E_BAD_DISPATCH_USER;
  }
  RpcClntDestroy(client);
  return hr;
}
