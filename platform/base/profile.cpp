/*
 * Reads and changes ini files by loading the whole text, working on it as a ProfileText and, for a
 * change, putting a new text in place of the old file. A caller's file name first goes through
 * ProfileFilePath, which turns it into a path. Readers take no lock; writers go through
 * UpdateFile, which holds a process-wide mutex and then a lock file across its read, change and
 * replace. The win.ini functions and ApplicationProfile are thin layers that pass a file name on
 * to the private-profile functions or to ReadValue.
 */
#include "platform/base/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/base/config_folder.h"
#include "platform/base/module_path.h"
#include "platform/base/profile_text.h"
#include "platform/base/replace_file.h"
#include "platform/base/stale_files.h"

namespace zt::profile {
namespace {

std::string LowerCase(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for a negative char, which a
  // byte above 127 is where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The bytes of the file; null when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char chunk[8192];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    // A signal can interrupt the read before a byte arrives, so EINTR repeats it; another error
    // drops what was read, so no caller gets half a file.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

// Serialises writers of this process; the lock file those of others.
std::mutex& WriteMutex() {
  static std::mutex mutex;
  return mutex;
}

// Runs change on the file's text under the locks and writes the result when
// change says so. False when the file cannot be read or written.
bool UpdateFile(const std::string& path, const std::function<bool(ProfileText&)>& change) {
  // Held through the whole read, change and replace, so change must not itself call UpdateFile:
  // the mutex is not recursive.
  std::lock_guard<std::mutex> guard(WriteMutex());
  std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // The Windows directory is made on demand by a write. A missing folder elsewhere is not made, so
  // opening the lock file in it fails and the change is refused.
  if (folder == std::filesystem::path(WindowsDirectory())) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
  }
  // For /x/win.ini the lock is /x/.win.ini.lock. It is a file of its own because the replace puts
  // a new file under the profile's name, and a lock on the old one would not stop a writer that
  // opens the new one.
  std::string lock_name = (folder / ("." + target.filename().string() + ".lock")).string();
  int lock = open(lock_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return false;
  while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
  }
  // The temporaries of writers killed before their rename.
  RemoveFilesOfDeadProcesses(folder.string(), "." + target.filename().string() + ".");
  bool ok = false;
  // Read only after the lock is requested; text read earlier could miss another writer's change,
  // which the replace would then undo.
  std::optional<std::string> bytes = ReadBytes(path);
  // ENOENT means a new file, which starts from empty text. When an existing file cannot be opened,
  // ok stays false, since writing would lose its entries. The errno tested is the one ReadBytes
  // left, so no other call may come between.
  if (bytes || errno == ENOENT) {
    ProfileText text(bytes ? *bytes : std::string());
    if (change(text)) {
      const std::string changed = text.Bytes();
      ok = ReplaceFileBytes(path, changed.data(), changed.size());
    } else {
      // Nothing to change, such as removing a key that is not there, counts as success and leaves
      // the file untouched.
      ok = true;
    }
  }
  // A child forked meanwhile shares this open file: unlock, not just close.
  flock(lock, LOCK_UN);
  close(lock);
  return ok;
}

// Takes off one matching pair: "a b" in quotes gives a b, while a lone quote stays. The result is
// a view into value and must not outlive the caller's string.
std::string_view WithoutQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

DWORD CopyValue(std::string_view value, char* buffer, DWORD size) {
  // Tested first because size - 1 below would wrap round at 0. With size 4, abcdef is stored as
  // abc and 3 is returned.
  if (buffer == nullptr || size == 0) return 0;
  size_t count = std::min<size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return static_cast<DWORD>(count);
}

// Names, each terminated, the list ended by a second terminator.
DWORD CopyList(const std::vector<std::string>& names, char* buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  std::string list;
  // The terminator is added as a char; the literal "\0" would count as an empty string and add
  // nothing.
  for (const std::string& name : names) list += name + '\0';
  // Names a and bc make 5 bytes with their terminators, so size 6 holds the list and 5 is
  // returned.
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    // An empty list has no name's terminator before the last one, so the second zero is written
    // here when there is room.
    if (list.empty() && size >= 2) buffer[1] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  // Size is at least 2 here, so the subtraction cannot wrap. With size 5, a and bc are cut to a,
  // zero, b and two terminators, and 3 is returned.
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// Refuses text that would read back as something else: a line break would start another line, ']'
// would end the section name early and '=' the key. section must not be null; a null key or value,
// which asks for a removal, passes.
bool Acceptable(const char* section, const char* key, const char* value) {
  std::string_view s(section);
  if (HasLineBreak(s) || s.find(']') != s.npos) return false;
  if (key != nullptr) {
    std::string_view k(key);
    // Parse trims a line before judging it, so the first character after the blanks decides. A key
    // of blanks alone gives npos and is refused before k[first] is read.
    size_t first = k.find_first_not_of(" \t");
    if (HasLineBreak(k) || k.find('=') != k.npos || first == k.npos || k[first] == ';' ||
        k[first] == '[')
      return false;
  }
  return value == nullptr || !HasLineBreak(value);
}

}  // namespace

std::optional<std::string> ReadValue(const std::string& file, const std::string& section,
                                     const std::string& key) {
  std::optional<std::string> bytes = ReadBytes(ProfileFilePath(file.c_str()));
  if (!bytes) return std::nullopt;
  std::optional<std::string> value = ProfileText(*bytes).Value(section, key);
  if (!value) return std::nullopt;
  return std::string(WithoutQuotes(*value));
}

}  // namespace zt::profile

using zt::profile::ProfileText;

std::string WindowsDirectory() { return ConfigFolder("ZT_WINDIR", "windows"); }

UINT GetWindowsDirectory(char* buffer, UINT size) {
  std::string dir = WindowsDirectory();
  // For a directory of 10 characters, size 10 copies nothing and returns 11, while size 11 copies
  // it and returns 10; a result below size therefore means success.
  if (buffer == nullptr || dir.size() + 1 > size) return static_cast<UINT>(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return static_cast<UINT>(dir.size());
}

std::string ProfileFilePath(const char* file) {
  std::string name = file && *file ? file : "win.ini";
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.find('/') != std::string::npos) return name;
  std::string dir = WindowsDirectory();
  if (DIR* folder = opendir(dir.c_str())) {
    std::string found;
    while (dirent* entry = readdir(folder)) {
      // An exact match ends the search, while a match in another case is only kept in reserve.
      // With App.ini and app.ini both present, app.ini finds the second whatever order the folder
      // lists them in.
      if (name == entry->d_name) {
        found = name;
        break;
      }
      if (found.empty() && zt::profile::EqualNoCase(name, entry->d_name)) found = entry->d_name;
    }
    closedir(folder);
    if (!found.empty()) return dir + "/" + found;
  }
  return dir + "/" + zt::profile::LowerCase(name);
}

DWORD GetPrivateProfileString(const char* section, const char* key, const char* default_value,
                              char* buffer, DWORD size, const char* file) {
  // A file that cannot be read counts as empty text, so lists come out empty and a value falls
  // back to the default.
  std::optional<std::string> bytes = zt::profile::ReadBytes(ProfileFilePath(file));
  ProfileText text(bytes ? *bytes : std::string());
  if (section == nullptr) return zt::profile::CopyList(text.Sections(), buffer, size);
  if (key == nullptr) return zt::profile::CopyList(text.Keys(section), buffer, size);
  if (std::optional<std::string> value = text.Value(section, key))
    return zt::profile::CopyValue(zt::profile::WithoutQuotes(*value), buffer, size);
  std::string_view fallback = default_value ? default_value : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return zt::profile::CopyValue(fallback, buffer, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, INT default_value,
                          const char* file) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(default_value);
  std::optional<std::string> value =
      zt::profile::ReadValue(file ? file : "", section, key);
  if (!value || value->empty()) return static_cast<UINT>(default_value);
  const char* p = value->c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long number = 0;
  // Holding the number at 2^32 after each digit keeps the next multiplication far from overflow.
  // 99999999999 is held at 4294967296, and the clamp below makes it 2147483647.
  for (; *p >= '0' && *p <= '9'; ++p) number = std::min<long long>(number * 10 + (*p - '0'), 1LL << 32);
  if (negative) number = -number;
  number = std::clamp<long long>(number, INT_MIN, INT_MAX);
  // -5 comes back as 4294967291, which a cast to INT turns into -5 again.
  return static_cast<UINT>(static_cast<INT>(number));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
  if (section == nullptr || !zt::profile::Acceptable(section, key, value)) return FALSE;
  std::string s(section), k(key ? key : ""), v(value ? value : "");
  // The lambda's result tells UpdateFile whether to write: removals return false when nothing
  // matched. The key is tested first, so a null key removes the section whatever value holds.
  bool ok = zt::profile::UpdateFile(ProfileFilePath(file), [&](ProfileText& text) {
    if (key == nullptr) return text.RemoveSection(s);
    if (value == nullptr) return text.RemoveKey(s, k);
    text.Set(s, k, v);
    return true;
  });
  return ok ? TRUE : FALSE;
}

DWORD GetProfileString(const char* section, const char* key, const char* default_value,
                       char* buffer, DWORD size) {
  return GetPrivateProfileString(section, key, default_value, buffer, size, "win.ini");
}

UINT GetProfileInt(const char* section, const char* key, INT default_value) {
  return GetPrivateProfileInt(section, key, default_value, "win.ini");
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  return WritePrivateProfileString(section, key, value, "win.ini");
}

namespace {

std::string ProgramProfileName() {
  // /opt/app/viewer.bin gives viewer.INI.
  std::string stem = std::filesystem::path(ModulePathOfProgram()).stem().string();
  return (stem.empty() ? std::string("program") : stem) + ".INI";
}

}  // namespace

ApplicationProfile::ApplicationProfile() : name_(ProgramProfileName()) {}

ApplicationProfile::ApplicationProfile(std::string profile_name)
    : name_(std::move(profile_name)) {}

// An entry that is present but empty gives an empty string, not the default. The default keeps its
// trailing blanks, unlike in GetPrivateProfileString.
std::string ApplicationProfile::GetProfileString(const char* section, const char* entry,
                                                 const char* default_value) const {
  if (section != nullptr && entry != nullptr)
    if (std::optional<std::string> value = zt::profile::ReadValue(name_, section, entry))
      return *value;
  return default_value ? default_value : "";
}

int ApplicationProfile::GetProfileInt(const char* section, const char* entry,
                                      int default_value) const {
  // The cast undoes the 32-bit pattern, so negative numbers get their sign back.
  return static_cast<int>(GetPrivateProfileInt(section, entry, default_value, name_.c_str()));
}

bool ApplicationProfile::WriteProfileString(const char* section, const char* entry,
                                            const char* value) {
  return WritePrivateProfileString(section, entry, value, name_.c_str()) != FALSE;
}

bool ApplicationProfile::WriteProfileInt(const char* section, const char* entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value).c_str());
}
