/*
 * Maps console calls onto file descriptors, with one flag that says whether a console counts as
 * attached; failures set the last error.
 */
#include "platform/base/console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<bool> g_attached{false};

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

}  // namespace

BOOL AttachConsole(DWORD process) {
  if (process != ATTACH_PARENT_PROCESS) return Fail(ERROR_INVALID_PARAMETER);
  if (g_attached.load()) return Fail(ERROR_ACCESS_DENIED);
  struct stat st {};
  // Output redirected to a regular file is refused.
  if (fstat(STDOUT_FILENO, &st) != 0 || !(isatty(STDOUT_FILENO) || S_ISFIFO(st.st_mode)))
    return Fail(ERROR_INVALID_HANDLE);
  g_attached.store(true);
  return TRUE;
}

BOOL AllocConsole() {
  if (g_attached.load()) return Fail(ERROR_ACCESS_DENIED);
  const int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return Fail(ERROR_INVALID_HANDLE);
  const bool ok = dup2(terminal, STDOUT_FILENO) >= 0 && dup2(terminal, STDERR_FILENO) >= 0;
  // Standard output and error hold their own copies by now.
  close(terminal);
  if (!ok) return Fail(ERROR_INVALID_HANDLE);
  // Set only on success, so a failed call may be tried again.
  g_attached.store(true);
  return TRUE;
}

BOOL FreeConsole() {
  g_attached.store(false);
  return TRUE;
}
