// The printer dialog's logon to the user program and its log-off.
#ifndef ZT_PRINT_KOVPR_LOGON_H
#define ZT_PRINT_KOVPR_LOGON_H

#include <cstdint>
#include <string>

#include "common/rpc/rpc_client.h"

namespace kovpr {

// The longest user name and password the logon record carries.
inline constexpr size_t kUserChars = 10;
inline constexpr size_t kPasswordChars = 20;

// Logs the user on; true with the login id. A user logged on elsewhere
// (status 4) is logged off and logged on once more. A name or password
// longer than the record carries is refused before any call, never cut.
// Every other failure shows its boxes: what failed, then the result with
// "bad_login" as caption.
bool LogOn(RpcClient* client, const std::string& user, const std::string& password, int32_t& login);

// Logs the login off; false, with its box shown, when the call failed.
bool LogOff(RpcClient* client, const std::string& user, int32_t login);

}  // namespace kovpr

#endif
