// The logon settings of the printer dialog: section "zentra" of zentra.ini,
// the host overridden by $ALPHA.
#ifndef ZT_PRINT_KOVPR_SETTINGS_H
#define ZT_PRINT_KOVPR_SETTINGS_H

#include <string>

namespace kovpr {

struct Settings {
  std::string host;
  std::string user;
  std::string password;
};

enum class SettingsRead {
  kRead,
  kMissing,    // a required key is missing; its boxes were shown
  kCancelled,  // the person cancelled the password's question
};

// Reads host (unless $ALPHA names it), user and pwd. A missing host or user
// shows "read_ini_failed" with the key's name as caption (a missing user
// also "no_user"). A missing password is empty. A password stands in the
// file only when no other account can read the file; otherwise it is
// ignored and asked of the person with hidden typing.
SettingsRead ReadSettings(Settings& settings);

// Whether the file may hold a password: it belongs to this account and
// neither its group nor others may read it.
bool PasswordFileIsPrivate(const std::string& path);

}  // namespace kovpr

#endif
