// Ini profile files, as the programs' profile functions of the Windows API
// (ANSI forms) and the application framework's profile of a program use
// them.
//
// A file named without a folder lies in the Windows directory: the folder
// $ZT_WINDIR when set (tests always set it), else
// $XDG_CONFIG_HOME/zentra/windows, else $HOME/.config/zentra/windows. There a
// name matches an existing file without regard to case ("ZENTRA.INI" and
// "zentra.ini" are one file); a new one is made under the name in lower
// case. A name with a folder ('/' or '\' in it) is used as it stands, with
// '\' read as '/'. "win.ini" in the Windows directory is the file of the
// GetProfile functions.
//
// Every change is written at once: a new file renamed over the old one,
// under a lock file beside it, so a reader in any process sees either the
// old or the new text. Section and key names compare without regard to
// case; values are bytes as they stand (the 8-bit code page).
#ifndef ZT_PLATFORM_BASE_PROFILE_H
#define ZT_PLATFORM_BASE_PROFILE_H
#pragma GCC visibility push(default)

#include <optional>
#include <string>

#include "platform/com/types.h"

// The Windows directory (not created here).
std::string WindowsDirectory();
// Copies the Windows directory into buffer (terminated); the number of
// characters copied, or, when size is too small, the size needed with the
// terminator and nothing copied.
UINT GetWindowsDirectory(char* buffer, UINT size);

// The path of the profile file that file names (see above).
std::string ProfileFilePath(const char* file);

// Copies the value of key in section of file into buffer and terminates it;
// returns the characters copied without the terminator. A value in matching
// single or double quotes loses them. A missing file, section or key gives
// the default (null reads as ""), without its trailing blanks. A null key
// copies every key name of the section, a null section every section name,
// each terminated, the list ended by a second terminator (the count takes in
// every name's terminator but not the last one). A result that does
// not fit is cut: a value to size - 1 characters (returns size - 1), a list
// to size - 2 with both terminators (returns size - 2). Size 0 copies
// nothing and returns 0.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* default_value,
                              char* buffer, DWORD size, const char* file);
// The decimal value at the start of the key's value (leading blanks and a
// sign allowed; no digits give 0, values beyond 32 bits are held at the
// limits); the default when the key is missing or its value is empty. A
// negative value comes back as its 32-bit pattern.
UINT GetPrivateProfileInt(const char* section, const char* key, INT default_value,
                          const char* file);
// Sets key in section to value, making the file and the section when
// missing. A null value removes the key, a null key the whole section. FALSE
// (nothing changed) without a section, when a name or the value holds a line
// break, a section name holds ']' or a key '=' or starts with ';' or '[', or
// the file cannot be written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// The same on "win.ini" in the Windows directory.
DWORD GetProfileString(const char* section, const char* key, const char* default_value,
                       char* buffer, DWORD size);
UINT GetProfileInt(const char* section, const char* key, INT default_value);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

namespace zt::profile {

// The value of key in section of file, without quotes; null when the file,
// section or key is missing. For callers that want the whole value whatever
// its length.
std::optional<std::string> ReadValue(const std::string& file, const std::string& section,
                                     const std::string& key);

}  // namespace zt::profile

// The profile of an application program, as its framework reads and writes
// it: one ini file, named by the profile name (by default the program's file
// name with ".INI"; a name without a folder lies in the Windows directory).
class ApplicationProfile {
 public:
  ApplicationProfile();
  explicit ApplicationProfile(std::string profile_name);

  const std::string& ProfileName() const { return name_; }
  void SetProfileName(std::string profile_name) { name_ = std::move(profile_name); }

  // The value of entry in section (quotes removed), or the default.
  std::string GetProfileString(const char* section, const char* entry,
                               const char* default_value = nullptr) const;
  // The decimal value of the entry (rules of GetPrivateProfileInt), as int.
  int GetProfileInt(const char* section, const char* entry, int default_value) const;
  // Writes the entry; a null entry removes the section, a null value the
  // entry. False when the file cannot be written or the text is refused.
  bool WriteProfileString(const char* section, const char* entry, const char* value);
  // Writes the value in decimal.
  bool WriteProfileInt(const char* section, const char* entry, int value);

 private:
  std::string name_;
};

#pragma GCC visibility pop
#endif
