/*
 * Keeps one process-wide copy of the settings, backed by the profile section. Loading and saving
 * both replace that copy under a lock, and readers get a copy of their own, so a running job is
 * unaffected by later changes.
 */
#include "print/portmon/settings.h"

#include <mutex>

#include "platform/base/profile.h"

namespace portmon {
namespace {

constexpr const char* kSection = "Zentra Server";
constexpr const char* kHostKey = "FAX Portmon Server";
constexpr const char* kLockKey = "FAX Portmon UserLk";
constexpr const char* kMappingKey = "FAX Portmon UserMp";
constexpr int kHostChars = 128;

// Jobs on several threads copy the settings while the dialog replaces them.
std::mutex g_lock;
Settings g_settings;

// An unknown stored number, such as 7, counts as no mapping.
NameMapping MappingOf(int value) {
  return value == 1 ? NameMapping::kUpper : value == 2 ? NameMapping::kLower : NameMapping::kNone;
}

}  // namespace

void SettingsLoad() {
  // Read into a local first, so the lock is held only for the assignment and not during profile
  // access.
  Settings read;
  char host[kHostChars + 1];
  GetProfileString(kSection, kHostKey, "localhost", host, sizeof host);
  read.host = host;
  read.user_lock = GetProfileInt(kSection, kLockKey, 0) != 0;
  read.mapping = MappingOf(static_cast<int>(GetProfileInt(kSection, kMappingKey, 0)));
  std::lock_guard<std::mutex> hold(g_lock);
  g_settings = read;
}

void SettingsSave(const Settings& settings) {
  WriteProfileString(kSection, kHostKey, settings.host.substr(0, kHostChars).c_str());
  WriteProfileString(kSection, kLockKey, settings.user_lock ? "1" : "0");
  WriteProfileString(kSection, kMappingKey, std::to_string(static_cast<int>(settings.mapping)).c_str());
  std::lock_guard<std::mutex> hold(g_lock);
  g_settings = settings;
  // Cut to 128 characters like the stored value, so memory and profile agree.
  g_settings.host = settings.host.substr(0, kHostChars);
}

Settings SettingsNow() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_settings;
}

}  // namespace portmon
