#include "platform/spool/spool_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/base/stale_files.h"
#include "platform/base/win_error.h"

namespace zt_spool {

namespace {

// Makes every missing folder of path; the last one owner-only.
void MakeFolders(const std::string& path) {
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    mkdir(path.substr(0, at).c_str(), 0755);
  mkdir(path.c_str(), 0700);
}

// The spool folder, open, when it is a real folder of ours that nobody
// else may enter; -1 with the last error.
int OpenFolder() {
  const std::string path = SpoolFolderPath();
  MakeFolders(path);
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(errno == ELOOP || errno == ENOTDIR ? ERROR_ACCESS_DENIED : WinErrorFromErrno(errno));
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  return fd;
}

}  // namespace

std::string SpoolFolderPath() {
  const char* own = getenv("ZT_SPOOL_DIR");
  if (own && *own) return own;
  const char* state = getenv("XDG_STATE_HOME");
  if (state && *state == '/') return std::string(state) + "/zentra/spool";
  const char* home = getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/state/zentra/spool";
}

std::unique_ptr<SpoolFile> SpoolFile::Create(DWORD job_id) {
  const int folder = OpenFolder();
  if (folder < 0) return nullptr;
  // What spoolers that were killed left: their jobs' data, users' documents,
  // which no spooler will print now.
  static std::once_flag cleaned;
  std::call_once(cleaned, [] { RemoveFilesOfDeadProcesses(SpoolFolderPath(), ""); });
  // Each spooler's job ids begin at 1: its process id keeps them apart.
  const std::string name = std::to_string(getpid()) + "." + std::to_string(job_id) + ".spl";
  const int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(folder, name.c_str(), flags, 0600);
  // One left by a dead spooler whose process id this one has now.
  if (fd < 0 && errno == EEXIST && unlinkat(folder, name.c_str(), 0) == 0)
    fd = openat(folder, name.c_str(), flags, 0600);
  if (fd < 0) {
    SetLastError(WinErrorFromErrno(errno));
    close(folder);
    return nullptr;
  }
  return std::unique_ptr<SpoolFile>(new SpoolFile(folder, fd, name));
}

SpoolFile::~SpoolFile() {
  close(fd_);
  unlinkat(folder_, name_.c_str(), 0);
  close(folder_);
}

bool SpoolFile::Append(const void* bytes, size_t size) {
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t n = pwrite(fd_, at, size, static_cast<off_t>(size_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(n < 0 ? WinErrorFromErrno(errno) : ERROR_DISK_FULL);
      return false;
    }
    at += n;
    size -= static_cast<size_t>(n);
    size_ += static_cast<std::uint64_t>(n);
  }
  return true;
}

long long SpoolFile::ReadAt(void* buffer, size_t size, std::uint64_t offset) const {
  ssize_t n;
  while ((n = pread(fd_, buffer, size, static_cast<off_t>(offset))) < 0 && errno == EINTR) {
  }
  if (n < 0) SetLastError(WinErrorFromErrno(errno));
  return n;
}

}  // namespace zt_spool
