/*
 * Claims a named mutex at construction and gives it up at destruction.
 */
#include "print/mailer/mailer_instance.h"

#include <cstdlib>

MailerInstance::MailerInstance(const std::string& user) {
  const char* display = std::getenv("DISPLAY");
  mutex_ = CreateMutex(nullptr, TRUE, MutexName(user, display ? display : "").c_str());
  // CreateMutex returns a handle for an existing mutex too, so only the last error tells a first
  // mailer from a second.
  first_ = mutex_ && GetLastError() != ERROR_ALREADY_EXISTS;
}

MailerInstance::~MailerInstance() {
  if (!mutex_) return;
  if (first_) ReleaseMutex(mutex_);
  CloseHandle(mutex_);
}

std::string MailerInstance::MutexName(const std::string& user, const std::string& display) {
  std::string name = "ztprnwnd_" + user + "_" + display;
  for (char& c : name)
    if (c == ':' || c == '/' || c == '\\') c = '@';
  return name;
}
