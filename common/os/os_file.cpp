// Files and folders: access, status, delete, rename and temporary names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "common/os/os.h"
#include "common/os/os_temp_name.h"
#include "platform/base/system_folders.h"

namespace {

// The next unique number to try; different processes start apart.
std::atomic<uint32_t> g_next_unique{static_cast<uint32_t>(getpid()) * 7919u + static_cast<uint32_t>(time(nullptr))};

// Copies text with its terminator or leaves buffer untouched; at most 259 characters fit.
bool CopyOut(char* buffer, const std::string& text) {
  if (!buffer || text.size() + 1 > OS_MAX_PATH) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// Tries numbered names from the low 16 bits of start upwards until one can be created. The new
// file is closed at once and left in place for the caller to reopen and delete. Number 0 is never
// used, because 0 is the failure result.
uint32_t OsTempFileNameFrom(char* buffer, const char* prefix, const char* dir, uint32_t start) {
  if (!buffer) return 0;
  std::string folder;
  if (dir && *dir) {
    folder = dir;
    if (folder.back() != '/') folder += '/';
  } else {
    char temp[OS_MAX_PATH];
    if (OsTempPath(temp) == 0) return 0;
    folder = temp;
  }
  const std::string head = folder + std::string(prefix ? prefix : "", 0, prefix ? strnlen(prefix, 3) : 0);
  // The sizeof is 9 with the terminator, so head may have 251 characters. Checking here means
  // CopyOut cannot fail below, after a file has been created.
  if (head.size() + sizeof "FFFF.tmp" > OS_MAX_PATH) return 0;

  uint32_t unique = start & 0xFFFFu;
  // The 65535 tries visit each number from 1 to FFFF once: after FFFF the sum wraps to 0, which
  // becomes 1.
  for (uint32_t tries = 0; tries < 0xFFFFu; ++tries, unique = (unique + 1) & 0xFFFFu) {
    if (unique == 0) unique = 1;
    char name[16];
    std::snprintf(name, sizeof name, "%04X.tmp", unique);
    const std::string path = head + name;
    // Exclusive: an existing file, folder or link of that name is never opened.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      CopyOut(buffer, path);
      return unique;
    }
    // Other errors, such as a missing folder, would most likely meet the next number too.
    if (errno != EEXIST) return 0;
  }
  return 0;
}

extern "C" {

int OsRemoveDir(const char* path) { return path && rmdir(path) == 0; }

int OsAccess(const char* path, int mode) {
  if (!path) return 0;
  int how;
  switch (mode) {
    case 0: how = F_OK; break;
    case 2: how = W_OK; break;
    case 4: how = R_OK; break;
    case 6: how = R_OK | W_OK; break;
    default: return 0;
  }
  return access(path, how) == 0;
}

int OsStat(const char* path, OsStatRecord* record) {
  struct stat info {};
  if (!path || !record || stat(path, &info) != 0) return -1;
  // The largest size that fits is 2147483647 bytes. stat itself succeeded here, so errno has to be
  // set by hand.
  if (info.st_size > INT32_MAX) {
    errno = EOVERFLOW;
    return -1;
  }
  // Filled aside and copied at the end, which leaves *record untouched on failure. Narrowed fields
  // keep their low bits: inode 65537 reads as 1.
  OsStatRecord out{};
  out.dev = static_cast<uint32_t>(info.st_dev);
  out.ino = static_cast<uint16_t>(info.st_ino);
  out.mode = static_cast<uint16_t>(info.st_mode);
  out.nlink = static_cast<int16_t>(info.st_nlink);
  out.uid = info.st_uid;
  out.gid = info.st_gid;
  out.rdev = static_cast<uint32_t>(info.st_rdev);
  out.size = static_cast<int32_t>(info.st_size);
  out.atime = info.st_atim.tv_sec;
  out.mtime = info.st_mtim.tv_sec;
  out.ctime = info.st_ctim.tv_sec;
  *record = out;
  return 0;
}

int OsDeleteFile(const char* path) { return path && unlink(path) == 0; }

int OsRename(const char* old_path, const char* new_path) {
  if (!old_path || !new_path) return 0;
  // The original platform never replaces an existing target.
  if (renameat2(AT_FDCWD, old_path, AT_FDCWD, new_path, RENAME_NOREPLACE) == 0) return 1;
  // These two mean that the file system or the kernel lacks the no-replace rename; any other
  // error, EEXIST included, is final.
  if (errno != EINVAL && errno != ENOSYS) return 0;
  struct stat info {};
  // lstat does not follow links, so a dangling link at new_path also counts as an existing target.
  if (lstat(new_path, &info) == 0) return 0;  // no atomic check on this file system
  return rename(old_path, new_path) == 0;
}

uint32_t OsTempPath(char* buffer) {
  const std::string path = TempFolderPath();
  return CopyOut(buffer, path) ? static_cast<uint32_t>(path.size()) : 0;
}

uint32_t OsTempFileName(char* buffer, const char* prefix, const char* dir) {
  // The atomic step gives threads different starting numbers; if two still meet on a name, the
  // exclusive open lets only one have it.
  return OsTempFileNameFrom(buffer, prefix, dir, g_next_unique.fetch_add(1));
}

}  // extern "C"
