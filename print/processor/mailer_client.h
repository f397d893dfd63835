// The print processor's calls to the printer mailer of a job's user.
#ifndef ZT_PRINT_PROCESSOR_MAILER_CLIENT_H
#define ZT_PRINT_PROCESSOR_MAILER_CLIENT_H

#include <sys/types.h>

#include <string>

#include "print/mailer/mailer_pipe.h"

// The job's user: the account's name and its ids.
struct JobUser {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

// The account of that name; false when there is none.
bool JobUserFind(const std::string& name, JobUser* user);

// One request and its reply over the pipe of the user's mailer, which must
// be served by that user's account. A call that fails shows one box (and
// gives false).
bool MailerCall(const JobUser& user, const PrinterMailerRequest& request, PrinterMailerReply* reply);

#endif
