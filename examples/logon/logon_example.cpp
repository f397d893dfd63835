// An example client of the user program: logs on, reads configuration
// values and the compatibility range, and logs off, saying what it does.
//
//   zt-logon-example HOST USER PASSWORD [VALUE-NAME]...
//
// The program number's offset comes from ZENTRARPCOFFSET, the transport
// from RPCTRANSPORT ("tcp" when unset).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/program_numbers.h"
#include "common/xdr/fixed_fields.h"

namespace {

// The range of compatibility levels this client speaks.
constexpr int32_t kLowestLevel = 1;
// Both ends are compared with the server's range before the logon. Raising this one makes the
// client refuse servers whose highest level is still 8.
constexpr int32_t kHighestLevel = 8;

// Any status without a case reads as "refused", which is why the caller prints the number beside
// the text.
const char* LogonStatusText(int32_t status) {
  switch (status) {
    case A_LOGIN_OK: return "logged on";
    case A_LOGIN_MASTER_UNREACHABLE: return "the master server cannot be reached";
    case A_LOGIN_ALREADY_LOGGED_ON: return "the user is already logged on";
    case A_LOGIN_TOO_MANY: return "too many logons";
    case A_LOGIN_UNKNOWN_USER: return "the user is unknown";
    case A_LOGIN_WRONG_PASSWORD: return "wrong password";
    default: return "refused";
  }
}

// Gives the process exit code: 0 only if the logon, every value query and the logoff succeeded,
// otherwise 1. Each return after the connection is made must destroy the client first.
int Run(const char* host, const char* user, const char* password, int count, char** names) {
  const char* transport = std::getenv("RPCTRANSPORT") != nullptr ? std::getenv("RPCTRANSPORT") : "tcp";
  const u_long program = RpcProgramNumber(ALPHA_PROGRAM);
  std::printf("connecting to the user program (program %lu, version 1) at %s over %s\n", program, host,
              transport);
  RpcClient* client = RpcClntCreate(host, program, SERVER_PROGRAM_VERSION, transport);
  if (client == nullptr) {
    std::printf("no connection: %s\n", RpcCreateErrorText(host).c_str());
    return 1;
  }

  // Starts as failure, so neither the unanswered nor the refused logon has to set it.
  int result = 1;
  a_get_compat_o* range = a_get_compat_1(nullptr, client);
  if (range == nullptr) {
    std::printf("%s\n", RpcClntErrorText(client, "a_get_compat_1").c_str());
    RpcClntDestroy(client);
    return 1;
  }
  std::printf("the server's compatibility range is %d to %d; ours is %d to %d\n", range->lowest,
              range->highest, kLowestLevel, kHighestLevel);
  // Our whole range must fit, an overlap is not enough: a server with 1 to 9 passes, one with 1 to
  // 7 fails because 8 > 7.
  if (kLowestLevel < range->lowest || kHighestLevel > range->highest) {
    std::printf("our range does not lie within the server's: not logging on\n");
    RpcClntDestroy(client);
    return 1;
  }

  a_mult_login_i logon{};
  ztxdr::SetFieldText(logon.user, user);
  ztxdr::SetFieldText(logon.password, password);
  logon.flag1 = TRUE;
  a_mult_login_o* session = a_mult_login_1(&logon, client);
  if (session == nullptr) {
    std::printf("%s\n", RpcClntErrorText(client, "a_mult_login_1").c_str());
  } else if (session->status != A_LOGIN_OK) {
    std::printf("logon as %s failed: %s (status %d)\n", user, LogonStatusText(session->status), session->status);
  } else {
    // Copied before further calls are made, so the logoff does not depend on what session points
    // to by then.
    const int32_t login = session->login;
    std::printf("logged on as %s, logon number %d\n", user, login);
    result = 0;
    for (int i = 0; i < count; ++i) {
      a_get_config_i query{};
      ztxdr::SetFieldText(query.name, names[i]);
      a_str81* value = a_get_config_1(&query, client);
      a_get_usrconf_i user_query{};
      ztxdr::SetFieldText(user_query.user, user);
      ztxdr::SetFieldText(user_query.name, names[i]);
      // Asked only after the first call has answered, so a null value tells the message below
      // which of the two calls failed.
      a_str81* user_value = value != nullptr ? a_get_usrconf_1(&user_query, client) : nullptr;
      if (value == nullptr || user_value == nullptr) {
        std::printf("%s\n", RpcClntErrorText(client, value == nullptr ? "a_get_config_1" : "a_get_usrconf_1").c_str());
        result = 1;
        // A failed query spoils the exit code but not the loop: the remaining names are still
        // tried and the logoff is still reached.
        continue;
      }
      // An empty string is an answer without a value, unlike the null pointer of a failed call.
      std::printf("configuration value %s: %s", names[i], **value != '\0' ? *value : "(not set)");
      if (**user_value != '\0') std::printf(", for %s: %s", user, *user_value);
      std::printf("\n");
    }
    a_logout_i logoff{};
    ztxdr::SetFieldText(logoff.user, user);
    logoff.login = login;
    if (a_logout_1(&logoff, client) == nullptr) {
      std::printf("%s\n", RpcClntErrorText(client, "a_logout_1").c_str());
      result = 1;
    } else {
      std::printf("logged off\n");
    }
  }
  RpcClntDestroy(client);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name and three arguments are required. With argc 6, Run gets a count of 2 and
  // names starting at argv[4].
  if (argc < 4) {
    std::fprintf(stderr, "usage: zt-logon-example HOST USER PASSWORD [VALUE-NAME]...\n");
    return 2;
  }
  // Lives until Run has returned, so it outlasts the client that Run creates and destroys.
  RpcRuntimeScope runtime;
  return Run(argv[1], argv[2], argv[3], argc - 4, argv + 4);
}
