/*
 * Holds one Windows error code per thread and translates errno values through a table scanned from
 * the top. WinErrorFromErrno only returns the code, so a caller that wants GetLastError to report
 * it passes it to SetLastError.
 */
#include "platform/base/win_error.h"

#include <cerrno>

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() { return last_error; }

void SetLastError(DWORD code) { last_error = code; }

DWORD WinErrorFromErrno(int error) {
  struct Mapping {
    int error;
    DWORD code;
  };
  // Several errno values share one code, so the mapping cannot be reversed: EACCES, EPERM, EROFS
  // and ELOOP all give 5.
  static constexpr Mapping kMappings[] = {
      {0, ERROR_SUCCESS},
      {ENOENT, ERROR_FILE_NOT_FOUND},
      {ENOTDIR, ERROR_PATH_NOT_FOUND},
      {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
      {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
      {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},
      {EROFS, ERROR_ACCESS_DENIED},
      {ELOOP, ERROR_ACCESS_DENIED},
      {EBADF, ERROR_INVALID_HANDLE},
      {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
      {EEXIST, ERROR_FILE_EXISTS},
      {ENOSPC, ERROR_DISK_FULL},
      {EDQUOT, ERROR_DISK_FULL},
      {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {EPIPE, ERROR_NO_DATA},
      {ECONNRESET, ERROR_BROKEN_PIPE},
      {ECONNREFUSED, ERROR_FILE_NOT_FOUND},
      {ETIMEDOUT, ERROR_TIMEOUT},
      {EIO, ERROR_READ_FAULT},
  };
  for (const Mapping& m : kMappings)
    if (m.error == error) return m.code;
  return ERROR_INVALID_PARAMETER;
}
