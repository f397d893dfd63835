// The account and the folders of system_folders.h.
#include "platform/base/system_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/base/module_path.h"
#include "platform/base/win_error.h"

namespace {

// Copies text and its NUL into buffer when size allows; the Windows answer
// for the folder functions.
DWORD CopyFolder(const std::string& text, char* buffer, DWORD size) {
  // size counts the NUL: "/tmp/" needs 6, so a buffer of 5 gets nothing and the answer 6, while
  // one of 6 gets the text and the answer 5.
  if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace

std::string TempFolderPath() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir && *dir ? dir : "/tmp";
  // back() needs a non-empty string, which both branches above ensure.
  if (path.back() != '/') path += '/';
  return path;
}

std::string InstallationLibraryFolder() {
  const char* set = std::getenv("ZT_MAPI_LIBDIR");
  if (set && *set) return set;
  const std::string program = ModulePathOfProgram();
  // A program at /opt/zt/setup gives /opt/zt.
  return program.empty() ? std::string(".") : std::filesystem::path(program).parent_path().string();
}

std::string CurrentUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when the system names no limit; 16384 bytes serve then.
  std::vector<char> scratch(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null, so both
  // are tested.
  if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) != 0 || !found) return {};
  // pw_name points into scratch, so the name is copied into the returned string before scratch is
  // freed.
  return found->pw_name;
}

BOOL GetUserName(char* buffer, DWORD* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string name = CurrentUserName();
  if (name.empty()) {
    SetLastError(ERROR_NO_SUCH_USER);
    return FALSE;
  }
  // For "root" the size needed is 5; a null buffer is answered the same way, which lets a caller
  // ask for the size first.
  if (!buffer || name.size() + 1 > *size) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size() + 1);
  return TRUE;
}

DWORD GetTempPath(DWORD size, char* buffer) { return CopyFolder(TempFolderPath(), buffer, size); }

UINT GetSystemDirectory(char* buffer, UINT size) { return CopyFolder(InstallationLibraryFolder(), buffer, size); }
