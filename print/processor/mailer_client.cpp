// The pipe calls to the printer mailer.
#include "print/processor/mailer_client.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/base/message_box.h"

namespace {

// How long a call waits for a free instance of the pipe.
constexpr DWORD kPipeWaitMs = 1000;

}  // namespace

bool JobUserFind(const std::string& name, JobUser* user) {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit; 16384 bytes serve then.
  std::vector<char> scratch(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // For an unknown account getpwnam_r returns 0 and leaves found null, so both are tested. The
  // entry's strings lie in scratch, so the name is copied into the user before that buffer goes.
  if (name.empty() || getpwnam_r(name.c_str(), &entry, scratch.data(), scratch.size(), &found) != 0 || !found)
    return false;
  *user = JobUser{found->pw_name, found->pw_uid, found->pw_gid};
  return true;
}

bool MailerCall(const JobUser& user, const PrinterMailerRequest& request, PrinterMailerReply* reply) {
  *reply = PrinterMailerReply{};
  // A reply shorter than the whole struct counts as a failed call, so callers can rely on every
  // field after true.
  DWORD read = 0;
  const std::string pipe = MailerPipeName(user.name);
  if (CallNamedPipe(pipe.c_str(), &request, sizeof request, reply, sizeof *reply, &read, kPipeWaitMs, user.uid) &&
      read == sizeof *reply)
    return true;
  const std::string text = "can't find mail process pipe\r\nfor user '" + user.name + "'";
  MessageBoxShow("FAX/TELEX MAPI Printer", text.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return false;
}
