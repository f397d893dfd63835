/*
 * Reads the settings, makes one RPC client over TCP and passes it through logon, the send dialog,
 * the upload and the log-off. A failed stage ends in FinalError, which destroys the client and
 * returns the answer of a last box. A cancelled settings read returns 0 before a client is made.
 */
#include "print/kovpr/dialog_run.h"

#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "platform/base/message_box.h"
#include "print/kovpr/boxes.h"
#include "print/kovpr/logon.h"
#include "print/kovpr/send_dialog.h"
#include "print/kovpr/settings.h"
#include "print/kovpr/upload_and_send.h"

namespace kovpr {
namespace {

// Takes over the client: callers must not use it afterwards and just return the result.
int FinalError(RpcClient* client) {
  RpcClntDestroy(client);
  return Box("ERROR", "Tesk", 0);
}

}  // namespace

int RunPrinterDialog(const std::string& path, const std::string& comment) {
  Settings settings;
  switch (ReadSettings(settings)) {
    case SettingsRead::kRead:
      break;
    case SettingsRead::kMissing:
      return FinalError(nullptr);
    case SettingsRead::kCancelled:
      KOVPR_TRACE(TRACE_DEBUG, "the logon was cancelled\n");
      return 0;
  }
  RpcClient* client =
      RpcClntCreate(settings.host.c_str(), RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION, "tcp");
  if (!client) {
    Box(RpcCreateErrorText(settings.host.c_str()), "**clnt_create ERROR**", MB_ICONERROR);
    return FinalError(nullptr);
  }
  int32_t login = 0;
  if (!LogOn(client, settings.user, settings.password, login)) {
    Box(Text("bad_login"), settings.user, 0);
    return FinalError(client);
  }
  SendChoice choice;
  // When RunSendDialog returns false, done is true without an upload; otherwise done is the result
  // of UploadAndSend.
  const bool done = !RunSendDialog(client, settings.user, comment, choice) ||
                    UploadAndSend(client, settings.user, path, comment, choice.fax_number);
  // LogOff stands first so that the short circuit cannot skip it: a failed upload still logs off.
  if (!LogOff(client, settings.user, login) || !done) return FinalError(client);
  RpcClntDestroy(client);
  return 0;
}

}  // namespace kovpr
