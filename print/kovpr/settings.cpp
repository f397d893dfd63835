/*
 * Collects host, user and password for the logon, mostly from the ini file. ReadSettings stops at
 * the first required value it lacks and fills the settings only when both host and user are there.
 * The password comes last, because the file's owner and mode decide whether it is used or asked
 * for.
 */
#include "print/kovpr/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/base/profile.h"
#include "print/kovpr/boxes.h"
#include "print/kovpr/input_dialog.h"

namespace kovpr {
namespace {

constexpr char kIniFile[] = "zentra.ini";
constexpr char kSection[] = "zentra";
// Doubles as the mark of a missing key, so a key whose value really is "default" also counts as
// missing.
constexpr char kMissing[] = "default";
constexpr unsigned kValueBytes = 1024;

// The key's value; nothing when it is missing (it reads as the default).
std::optional<std::string> Value(const char* key) {
  char value[kValueBytes];
  GetPrivateProfileString(kSection, key, kMissing, value, sizeof value, kIniFile);
  if (std::string(value) == kMissing) return std::nullopt;
  return std::string(value);
}

}  // namespace

bool PasswordFileIsPrivate(const std::string& path) {
  struct stat status {};
  // A failed stat counts as not private. Mode 0600 passes for the owner; 0640 fails on the group's
  // read bit.
  return stat(path.c_str(), &status) == 0 && status.st_uid == geteuid() &&
         (status.st_mode & (S_IRGRP | S_IROTH)) == 0;
}

SettingsRead ReadSettings(Settings& settings) {
  const char* alpha = std::getenv("ALPHA");
  // A set but empty ALPHA still wins over the file.
  const std::optional<std::string> host = alpha ? std::optional<std::string>(alpha) : Value("host");
  if (!host) {
    Box(Text("read_ini_failed"), "host", 0);
    return SettingsRead::kMissing;
  }
  const std::optional<std::string> user = Value("user");
  if (!user) {
    Box(Text("read_ini_failed"), "user", 0);
    Box(Text("no_user"), kIniFile, 0);
    return SettingsRead::kMissing;
  }
  settings.host = *host;
  settings.user = *user;
  // Cleared first, so a missing pwd gives an empty password. After a cancelled question host and
  // user are already set.
  settings.password.clear();
  if (std::optional<std::string> password = Value("pwd")) {
    const std::string path = ProfileFilePath(kIniFile);
    if (PasswordFileIsPrivate(path)) {
      settings.password = *password;
    } else {
      KOVPR_TRACE(TRACE_WARNING, "pwd of %s ignored: other accounts may read the file\n", path.c_str());
      std::optional<std::string> typed = InputDialog(Text("pwd_title"), Text("pwd_prompt"), "", "hide");
      if (!typed) return SettingsRead::kCancelled;
      settings.password = *typed;
    }
  }
  return SettingsRead::kRead;
}

}  // namespace kovpr
