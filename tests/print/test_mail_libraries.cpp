// Stand-ins for the two libraries the printer mailer loads, in one file:
// the printer dialog's export and Simple MAPI's three calls. Each call is
// written as a line to the file $ZT_TEST_MAIL_LOG names, with what it was
// given; $ZT_TEST_MAPI_SEND is what the send answers (0 by default).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/mapi/simple/simple_mapi.h"
#include "print/mailer/printer_dialog_params.h"

namespace {

void Log(const std::string& line) {
  if (const char* path = std::getenv("ZT_TEST_MAIL_LOG")) std::ofstream(path, std::ios::app) << line << "\n";
}

std::string Text(const char* text) { return text ? text : "(null)"; }

}  // namespace

extern "C" __attribute__((visibility("default"))) int KOVPrinterDialog(KOVPrinterDialogParams* params) {
  std::ifstream file(params->path);
  Log("dialog version=" + std::to_string(params->version) + " path=" + params->path + " text=" + params->text +
      " readable=" + (file ? "yes" : "no"));
  return 0;
}

extern "C" __attribute__((visibility("default"))) ULONG MAPILogon(std::uintptr_t, LPSTR profile, LPSTR password,
                                                                  FLAGS flags, ULONG, LPLHANDLE session) {
  Log("logon profile=" + Text(profile) + " password=" + Text(password) + " flags=" + std::to_string(flags));
  *session = 42;
  return 0;
}

extern "C" __attribute__((visibility("default"))) ULONG MAPISendMail(LHANDLE session, std::uintptr_t,
                                                                     lpMapiMessage m, FLAGS flags, ULONG) {
  std::string line = "send session=" + std::to_string(session) + " subject=" + Text(m->lpszSubject) +
                     " body=" + Text(m->lpszNoteText) + " recipients=" + std::to_string(m->nRecipCount) +
                     " files=" + std::to_string(m->nFileCount) + " flags=" + std::to_string(flags);
  for (ULONG i = 0; i < m->nFileCount; ++i)
    line += " name=" + Text(m->lpFiles[i].lpszFileName) + " path=" + Text(m->lpFiles[i].lpszPathName) +
            " position=" + std::to_string(m->lpFiles[i].nPosition) +
            " type=" + (m->lpFiles[i].lpFileType ? "set" : "none");
  Log(line);
  const char* answer = std::getenv("ZT_TEST_MAPI_SEND");
  return answer ? static_cast<ULONG>(std::strtoul(answer, nullptr, 0)) : 0;
}

extern "C" __attribute__((visibility("default"))) ULONG MAPILogoff(LHANDLE session, std::uintptr_t, FLAGS, ULONG) {
  Log("logoff session=" + std::to_string(session));
  return 0;
}
