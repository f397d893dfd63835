/*
 * Answers the mailer's pipe, one connection after another, on a single detached thread. For a file
 * the reply goes out and the client is disconnected before the path is checked, so the client
 * learns neither of a refusal nor how the mailing went.
 */
#include "print/mailer/mailer_pipe_server.h"

#include <thread>

#include "common/trace/trace.h"
#include "platform/base/system_folders.h"
#include "print/mailer/mailer_pipe.h"

namespace {

constexpr DWORD kPipeBufferBytes = 2048;
constexpr DWORD kPipeTimeoutMs = 1000;

}  // namespace

HANDLE CreateMailerPipe(const std::string& user) {
  return CreateNamedPipe(MailerPipeName(user).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_BYTE | PIPE_WAIT,
                         1, kPipeBufferBytes, kPipeBufferBytes, kPipeTimeoutMs, nullptr);
}

void ServeMailerRequest(HANDLE pipe, const MailingFunction& mail) {
  // A client may connect before this call; ERROR_PIPE_CONNECTED reports that and counts as
  // success.
  if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
  PrinterMailerRequest request{};
  DWORD read = 0;
  // Four bytes, the code, are enough. The request was zeroed before, so fields that did not arrive
  // read as empty texts.
  if (!ReadFile(pipe, &request, sizeof request, &read, nullptr) || read < sizeof request.code) {
    TracePrintf("ztprnwnd", __LINE__, TRACE_ERROR, "ReadFile() failed, err = %lx\n",
                static_cast<unsigned long>(GetLastError()));
    DisconnectNamedPipe(pipe);
    return;
  }
  if (request.code != MAILER_GET_TEMP_DIR && request.code != MAILER_SEND_FILE) {
    TracePrintf("ztprnwnd", __LINE__, TRACE_ERROR, "request code %d refused\n", static_cast<int>(request.code));
    DisconnectNamedPipe(pipe);
    return;
  }
  PrinterMailerReply reply{};
  if (request.code == MAILER_GET_TEMP_DIR) MailerPathCopy(reply.path, TempFolderPath());
  DWORD written = 0;
  WriteFile(pipe, &reply, sizeof reply, &written, nullptr);
  DisconnectNamedPipe(pipe);
  if (request.code != MAILER_SEND_FILE) return;
  // The mailer deletes what it mails: only a file in its own folder.
  std::unique_ptr<MailedFile> file = MailedFile::Take(MailerFieldText(request.path));
  if (file) mail(std::move(file), MailerFieldText(request.text));
}

void StartMailerPipeThread(HANDLE pipe, MailingFunction mail) {
  std::thread([pipe, mail = std::move(mail)] {
    for (;;) ServeMailerRequest(pipe, [&mail](std::unique_ptr<MailedFile> file, std::string text) {
        // Mailing waits for the user's dialogs; on a thread of its own it does not hold up the
        // next client.
        std::thread(mail, std::move(file), std::move(text)).detach();
      });
  }).detach();
}
