/*
 * Opens INF files, hands them out as handles and keeps the folders that callers assign to
 * directory ids. A handle is the InfFile pointer itself, and the set of open files, guarded by one
 * mutex, decides whether it is valid. SetupOpenInfFile enters a file there only after it has been
 * read, parsed and its signature accepted; SetupCloseInfFile takes it out and frees it.
 */
#include "platform/setup/inf_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <set>

#include "platform/base/profile.h"
#include "platform/base/system_folders.h"

namespace zt::setup {
namespace {

std::mutex g_lock;
std::set<InfFile*> g_open;

// The file's bytes; false with the last error.
bool ReadAll(const char* path, std::string* bytes) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return false;
  }
  char chunk[8192];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before it got any data; it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      SetLastError(ERROR_READ_FAULT);
      close(fd);
      return false;
    }
    if (got == 0) break;
    bytes->append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return true;
}

bool KnownSignature(const std::string& signature) {
  for (const char* known : {"$Windows NT$", "$Windows 95$", "$Chicago$"})
    if (SameName(signature, known)) return true;
  return false;
}

}  // namespace

InfFile* InfFromHandle(HINF inf) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto* file = static_cast<InfFile*>(inf);
  // The pointer is only looked up, not followed, so a stale or foreign handle ends in an error.
  // The result stays valid until SetupCloseInfFile is called for it.
  if (g_open.count(file)) return file;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool InfDirectory(const InfFile& file, DWORD id, std::string* folder) {
  if (id == 10) {
    *folder = WindowsDirectory();
    return true;
  }
  if (id == 11) {
    char system[4096];
    const UINT n = GetSystemDirectory(system, sizeof system);
    // A result as large as the buffer means the path did not fit.
    if (n == 0 || n >= sizeof system) return false;
    *folder = system;
    return true;
  }
  auto found = file.directories.find(id);
  if (found == file.directories.end()) return false;
  *folder = found->second;
  return true;
}

}  // namespace zt::setup

using zt::setup::InfFile;

HINF SetupOpenInfFile(const char* path, const char* inf_class, DWORD style, UINT* error_line) {
  if (error_line) *error_line = 0;
  if (!path || inf_class || !(style & INF_STYLE_WIN4)) {
    // The wrong-style error is for calls whose only fault is the missing INF_STYLE_WIN4; a null
    // path or a given class is an invalid parameter.
    SetLastError(path && !inf_class ? ERROR_WRONG_INF_STYLE : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE_INF;
  }
  std::string bytes;
  if (!zt::setup::ReadAll(path, &bytes)) return INVALID_HANDLE_VALUE_INF;
  auto file = std::make_unique<InfFile>();
  DWORD error = 0;
  UINT line = 0;
  if (!file->text.Parse(bytes, &error, &line)) {
    if (error_line) *error_line = line;
    SetLastError(error);
    return INVALID_HANDLE_VALUE_INF;
  }
  if (!zt::setup::KnownSignature(file->text.Signature())) {
    SetLastError(ERROR_WRONG_INF_STYLE);
    return INVALID_HANDLE_VALUE_INF;
  }
  // Reading and parsing come before the lock, so a slow file does not hold up users of other
  // handles.
  std::lock_guard<std::mutex> hold(zt::setup::g_lock);
  InfFile* handle = file.release();
  zt::setup::g_open.insert(handle);
  return handle;
}

void SetupCloseInfFile(HINF inf) {
  std::lock_guard<std::mutex> hold(zt::setup::g_lock);
  auto* file = static_cast<InfFile*>(inf);
  // erase returns 0 for a handle that is not open, so a second close does nothing.
  if (zt::setup::g_open.erase(file)) delete file;
}

BOOL SetupSetDirectoryId(HINF inf, DWORD id, const char* folder) {
  InfFile* file = zt::setup::InfFromHandle(inf);
  if (!file) return FALSE;
  // Ids below 0x8000 are refused, so a caller cannot replace 10 or 11, which InfDirectory answers
  // by itself. The folder must be an absolute path.
  if (id < 0x8000 || !folder || folder[0] != '/') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Taken only after InfFromHandle has released it; std::mutex must not be locked twice by one
  // thread.
  std::lock_guard<std::mutex> hold(zt::setup::g_lock);
  file->directories[id] = folder;
  return TRUE;
}
