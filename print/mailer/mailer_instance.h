// The printer mailer's single instance: a named mutex per user and
// display, held for the program's life.
#ifndef ZT_PRINT_MAILER_MAILER_INSTANCE_H
#define ZT_PRINT_MAILER_MAILER_INSTANCE_H

#include <string>

#include "platform/base/kernel_objects.h"

class MailerInstance {
 public:
  explicit MailerInstance(const std::string& user);
  ~MailerInstance();
  MailerInstance(const MailerInstance&) = delete;
  MailerInstance& operator=(const MailerInstance&) = delete;

  // Whether no other mailer of this user and display runs.
  bool First() const { return first_; }

  // "ztprnwnd_<user>_<display>", with the display's ':' and '/' made '@'.
  static std::string MutexName(const std::string& user, const std::string& display);

 private:
  HANDLE mutex_ = nullptr;
  bool first_ = false;
};

#endif
