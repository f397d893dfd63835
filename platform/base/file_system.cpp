/*
 * Carries out Windows-style file calls with POSIX descriptors and permission bits, turning errno
 * into a Windows code that becomes the last error. The read-only attribute is the absence of the
 * owner's write bit, and copying and deleting both refuse a regular file without it. CopyFile
 * fills a fresh file beside its target and only then gives it the target's name, so a half-written
 * copy never stands under that name.
 */
#include "platform/base/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/kernel_objects.h"

namespace {

bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

// Must run before any other call that can change errno, such as close().
bool FailErrno() { return Fail(WinErrorFromErrno(errno)); }

// write() may take fewer bytes than asked, so the loop moves on by what was taken and retries when
// a signal interrupts it.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// Copies every byte of from into to.
bool CopyBytes(int from, int to) {
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(from, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, chunk, static_cast<size_t>(got))) return false;
  }
}

std::atomic<unsigned> g_next_unique{0};

}  // namespace

UINT GetTempFileName(const char* folder, const char* prefix, UINT unique, char* buffer) {
  if (!folder || !buffer || (prefix && strchr(prefix, '/'))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string base = folder;
  if (base.empty()) base = ".";
  if (base.back() != '/') base += '/';
  // strnlen stops at three characters or at the terminator: "setup" adds "set", "ab" adds "ab".
  base.append(prefix ? prefix : "", prefix ? strnlen(prefix, 3) : 0);
  auto name_of = [&](UINT number) {
    char digits[16];
    // The mask keeps four digits, so 0x12345 gives "2345.tmp".
    snprintf(digits, sizeof digits, "%04X.tmp", number & 0xFFFFu);
    return base + digits;
  };
  // Eight characters and a terminator follow: a base of 251 fills 260 exactly, one of 252 is
  // refused.
  if (base.size() + 8 >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  if (unique != 0) {
    const std::string name = name_of(unique);
    memcpy(buffer, name.c_str(), name.size() + 1);
    return unique & 0xFFFFu;
  }
  // Start somewhere unlikely to collide with other processes and walk on
  // from there; a name taken by anyone (a link too) is skipped.
  const unsigned start = static_cast<unsigned>(getpid()) * 7919u + g_next_unique.fetch_add(1);
  for (unsigned step = 0; step < 0x10000u; ++step) {
    UINT number = (start + step) & 0xFFFFu;
    // 0 is the failure result, so it cannot serve as a number.
    if (number == 0) continue;
    const std::string name = name_of(number);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // The umask may only take away; make sure nobody else got any right.
      fchmod(fd, 0600);
      close(fd);
      memcpy(buffer, name.c_str(), name.size() + 1);
      return number;
    }
    // Only a taken name is worth another number; an error such as a missing folder would come back
    // for each of them.
    if (errno != EEXIST) {
      FailErrno();
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

DWORD GetFileAttributes(const char* path) {
  struct stat st {};
  if (!path || stat(path, &st) != 0) {
    SetLastError(path ? WinErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL SetFileAttributes(const char* path, DWORD attributes) {
  struct stat st {};
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  if (stat(path, &st) != 0) return FailErrno();
  mode_t mode = st.st_mode & 07777;
  // Taking the attribute off restores only the owner's bit: 0666 becomes 0444, then 0644.
  if (attributes & FILE_ATTRIBUTE_READONLY) mode &= ~static_cast<mode_t>(0222);
  else mode |= S_IWUSR;
  return chmod(path, mode) == 0 ? TRUE : FailErrno();
}

BOOL CopyFile(const char* existing, const char* target, BOOL fail_if_exists) {
  if (!existing || !target || !*target) return Fail(ERROR_INVALID_PARAMETER);
  const int from = open(existing, O_RDONLY | O_CLOEXEC);
  if (from < 0) return FailErrno();
  struct stat source {};
  // A folder can be opened for reading, so it has to be turned away by its type.
  if (fstat(from, &source) != 0 || S_ISDIR(source.st_mode)) {
    close(from);
    return Fail(ERROR_ACCESS_DENIED);
  }
  struct stat present {};
  // lstat looks at a link itself, so even a dangling link counts as an existing target.
  if (lstat(target, &present) == 0) {
    if (fail_if_exists) {
      close(from);
      return Fail(ERROR_FILE_EXISTS);
    }
    // rename() asks for rights on the folder, not on the file it replaces, so a read-only target
    // must be refused here.
    if (S_ISDIR(present.st_mode) || (S_ISREG(present.st_mode) && !(present.st_mode & S_IWUSR))) {
      close(from);
      return Fail(ERROR_ACCESS_DENIED);
    }
  }
  // Written beside the target under a fresh name, then renamed over it.
  std::string temporary = target;
  // Staying in the target's folder keeps both names on one file system, which link() and rename()
  // need.
  temporary += ".XXXXXX";
  const int to = mkostemp(temporary.data(), O_CLOEXEC);
  if (to < 0) {
    const DWORD code = WinErrorFromErrno(errno);
    close(from);
    return Fail(code);
  }
  // The copy keeps the source's modification time, as on Windows, so an
  // age check between the two sees them equal.
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  // The times are set last because writing would change them again.
  bool ok = CopyBytes(from, to) && fchmod(to, source.st_mode & 0777) == 0 && futimens(to, times) == 0;
  // close() stands first in the condition so that it also runs after a failed copy.
  ok = close(to) == 0 && ok;
  close(from);
  if (ok && fail_if_exists) {
    // link() refuses an existing name, so a target made meanwhile stays.
    ok = link(temporary.c_str(), target) == 0;
    const int error = errno;
    // After link() the file has two names, or only this one if it failed; either way the temporary
    // name goes.
    unlink(temporary.c_str());
    if (!ok) return Fail(error == EEXIST ? ERROR_FILE_EXISTS : WinErrorFromErrno(error));
    return TRUE;
  }
  if (!ok || rename(temporary.c_str(), target) != 0) {
    const DWORD code = WinErrorFromErrno(errno);
    unlink(temporary.c_str());
    return Fail(code);
  }
  return TRUE;
}

BOOL DeleteFile(const char* path) {
  struct stat st {};
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  if (lstat(path, &st) != 0) return FailErrno();
  // unlink() does not look at the file's own write permission, so the read-only rule is kept here.
  // A link is neither case and is removed itself.
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))) return Fail(ERROR_ACCESS_DENIED);
  return unlink(path) == 0 ? TRUE : FailErrno();
}
