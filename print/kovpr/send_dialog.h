// The printer dialog's send dialog (template 101): the fax number typed or
// picked from an entry of the server's telebooks.
#ifndef ZT_PRINT_KOVPR_SEND_DIALOG_H
#define ZT_PRINT_KOVPR_SEND_DIALOG_H

#include <string>

#include "common/rpc/rpc_client.h"

namespace kovpr {

// The longest fax number and field texts kept at OK.
inline constexpr int kFaxNumberChars = 30;
inline constexpr int kFieldChars = 1023;

// What the person left in the dialog at OK. Only the fax number is used;
// the recipients and comment fields are kept as they were.
struct SendChoice {
  std::string fax_number;
  std::string recipients;
  std::string comment;
};

// Shows the dialog modally, owned by the foreground window, for the logged
// on user and the caller's comment. True with the choice at OK, false at
// Cancel.
bool RunSendDialog(RpcClient* client, const std::string& user, const std::string& comment, SendChoice& choice);

// The fax number of the last OK and the last search text, kept for the
// process's later dialogs.
std::string LastFaxNumber();
std::string LastSearchText();

}  // namespace kovpr

#endif
