/*
 * Logs a user on and off over an RPC client that the caller owns. LogOn sends one request; on
 * status 4 it ends the other login by the id in that reply and sends the same request once more.
 * LogOff shares LogOut with that step, and for both a null result means the call failed.
 */
#include "print/kovpr/logon.h"

#include "common/stubs/alpha_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "platform/base/message_box.h"
#include "print/kovpr/boxes.h"

namespace kovpr {
namespace {

constexpr int32_t kLoggedOn = 0;
constexpr int32_t kLoggedOnElsewhere = 4;

// The caption of a failure: the result's status, or that there was none.
std::string ResultText(const a_login_o* result) {
  return result ? "res->err=" + std::to_string(result->status) + "\n" : "res == NULL\n";
}

void* LogOut(RpcClient* client, const std::string& user, int32_t login) {
  a_logout_i request{};
  ztxdr::SetFieldText(request.user, user);
  request.login = login;
  return a_logout_1(&request, client);
}

}  // namespace

bool LogOn(RpcClient* client, const std::string& user, const std::string& password, int32_t& login) {
  // Exactly 10 and 20 bytes still pass. This refusal leaves only a trace, no box, and login stays
  // untouched, as on every failure.
  if (user.size() > kUserChars || password.size() > kPasswordChars) {
    KOVPR_TRACE(TRACE_ERROR, "user name or password longer than the logon record carries\n");
    return false;
  }
  a_login_i request{};
  ztxdr::SetFieldText(request.user, user);
  ztxdr::SetFieldText(request.password, password);
  a_login_o* result = a_login_1(&request, client);
  if (result && result->status == kLoggedOn) {
    login = result->login;
    return true;
  }
  std::string failed;
  if (result && result->status == kLoggedOnElsewhere) {
    // The id here comes from the status 4 reply and names the login to end, not a new one.
    if (!LogOut(client, user, result->login)) {
      failed = "res == NULL\n";
      Box(RpcClntErrorText(client, "error 4th a_logout_1 retry: RCPstatus"), failed, MB_ICONERROR);
    } else {
      // The second reply replaces the first, so login gets the new id. There is no third try:
      // another status 4 ends as a failure.
      result = a_login_1(&request, client);
      if (result && result->status == kLoggedOn) {
        login = result->login;
        return true;
      }
      failed = ResultText(result);
      Box(RpcClntErrorText(client, "error 2nd a_login_1 retry: RCPstatus"), failed, MB_ICONERROR);
    }
  } else {
    // A status of 5 gives "res->err=5" and a newline.
    failed = ResultText(result);
    Box("res != 4", "login", MB_ICONERROR);
  }
  // Here the result text is the message, while the retry boxes above use it as their caption.
  Box(failed, Text("bad_login"), MB_ICONINFORMATION);
  return false;
}

bool LogOff(RpcClient* client, const std::string& user, int32_t login) {
  if (LogOut(client, user, login)) return true;
  Box(RpcClntErrorText(client, "error a_logout_1: RCPstatus"), "res == NULL\n", MB_ICONERROR);
  return false;
}

}  // namespace kovpr
