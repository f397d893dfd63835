// The printer mailer's end of its pipe: one request and one reply per
// connection, clients one at a time, each mailing on a thread of its own.
#ifndef ZT_PRINT_MAILER_MAILER_PIPE_SERVER_H
#define ZT_PRINT_MAILER_MAILER_PIPE_SERVER_H

#include <functional>
#include <memory>
#include <string>

#include "platform/base/kernel_objects.h"
#include "print/mailer/mailed_file.h"

// What a code-1 request hands over: the file (already taken) and its text.
using MailingFunction = std::function<void(std::unique_ptr<MailedFile> file, std::string text)>;

// Creates the pipe of the user's mailer; null with the last error
// (ERROR_PIPE_BUSY: another mailer of the user has it).
HANDLE CreateMailerPipe(const std::string& user);

// Serves the pipe until the process ends: code 0 is answered with the
// temporary folder, code 1 with an empty path and then mailed on a new
// thread when its path may be taken (else left alone), any other code gets
// no reply; the connection is closed after each request.
void StartMailerPipeThread(HANDLE pipe, MailingFunction mail);

// One connection's request, answered; for tests of the rules above.
void ServeMailerRequest(HANDLE pipe, const MailingFunction& mail);

#endif
