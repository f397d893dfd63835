/*
 * Writes the bytes to a temporary in the target's own folder, then renames it over the target,
 * since rename cannot cross filesystems.
 */
#include "platform/base/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    // A write may take fewer bytes than asked, so the loop resumes at done.
    ssize_t put = write(fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

bool ReplaceFileBytes(const std::string& path, const void* data, size_t size) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path target(path);
  std::string temp = (target.parent_path() / ("." + target.filename().string() + "." +
                                              std::to_string(getpid()) + "." +
                                              std::to_string(++counter) + ".tmp"))
                         .string();
  mode_t mode = 0666;
  struct stat old {};
  bool had_file = stat(path.c_str(), &old) == 0;
  if (had_file) mode = old.st_mode & 07777;
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // The umask cut the mode given to open, so an old file's bits are set again; fsync precedes the
  // rename so the name never leads to unflushed data.
  bool ok = WriteAll(fd, static_cast<const char*>(data), size) && (!had_file || fchmod(fd, mode) == 0) &&
            fsync(fd) == 0;
  // close stands first so that the descriptor is closed even after a failed write.
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
  unlink(temp.c_str());
  return false;
}
