#include "platform/base/object_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/base/win_error.h"

namespace zt_kernel {

namespace {

// Longest object name Windows takes, and the longest file name we make.
constexpr size_t kMaxName = 260;
constexpr size_t kMaxFileName = 250;

std::string RootPath() {
  if (const char* dir = std::getenv("ZT_RUNTIME_DIR"); dir && *dir) return dir;
  struct stat st;
  if (stat("/run/zentra", &st) == 0 && S_ISDIR(st.st_mode)) return "/run/zentra";
  return "/tmp/zentra";
}

// The group $ZT_RUNTIME_GROUP names; false when it names none.
bool RuntimeGroup(gid_t* gid) {
  const char* name = std::getenv("ZT_RUNTIME_GROUP");
  if (!name || !*name) return false;
  std::vector<char> buffer(16384);
  struct group entry;
  struct group* found = nullptr;
  if (getgrnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  *gid = found->gr_gid;
  return true;
}

bool Shared(Namespace space) { return space != Namespace::kSession; }

std::string FolderName(Namespace space) {
  switch (space) {
    case Namespace::kGlobal:
      return "global";
    case Namespace::kPipe:
      return "pipe";
    case Namespace::kSession:
      break;
  }
  return "user-" + std::to_string(geteuid());
}

// A folder we may trust: a real folder nobody outside its owner (and, when
// shared, the runtime group) can enter or change. A shared folder must
// belong to root, the service account or the caller: one a group member
// made could be emptied or filled by that member alone (the sticky bit
// does not hold against a folder's owner).
bool Trusted(const struct stat& st, Namespace space) {
  if (!S_ISDIR(st.st_mode)) return false;
  if (!Shared(space)) return st.st_uid == geteuid() && (st.st_mode & 077) == 0;
  if ((st.st_mode & 007) != 0 || !TrustedServiceUser(st.st_uid)) return false;
  if (st.st_uid == geteuid() || st.st_uid == 0) return true;
  gid_t group;
  return RuntimeGroup(&group) && st.st_gid == group;
}

// The runtime root holds the folders: it must belong to root or the caller,
// and where others may write in it, it must be sticky, so that nobody
// removes or renames another's folder.
bool TrustedRoot(const struct stat& st) {
  if (!S_ISDIR(st.st_mode) || (st.st_uid != 0 && st.st_uid != geteuid())) return false;
  return (st.st_mode & 022) == 0 || (st.st_mode & S_ISVTX) != 0;
}

// Makes a new folder of space in root with its modes.
void MakeFolder(int root, const std::string& name, Namespace space) {
  if (mkdirat(root, name.c_str(), 0700) != 0) return;
  gid_t group;
  if (!Shared(space) || !RuntimeGroup(&group)) return;
  const int fd = openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  // Sticky: members of the group cannot remove each other's objects.
  if (fchown(fd, static_cast<uid_t>(-1), group) == 0) fchmod(fd, S_ISGID | S_ISVTX | 0770);
  close(fd);
}

}  // namespace

Folder::~Folder() {
  if (fd_ >= 0) close(fd_);
}

mode_t Folder::FileMode() const {
  gid_t group;
  return Shared(space_) && RuntimeGroup(&group) ? 0660 : 0600;
}

std::string Folder::PathOf(const std::string& file) const {
  return "/proc/self/fd/" + std::to_string(fd_) + "/" + file;
}

std::unique_ptr<Folder> FolderOpen(Namespace space) {
  const std::string root_path = RootPath();
  // The root holds only folders that are checked one by one, so every user
  // may make their own in it, as in /tmp.
  if (mkdir(root_path.c_str(), 0700) == 0) chmod(root_path.c_str(), 01777);
  const int root = open(root_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return nullptr;
  }
  struct stat root_st;
  if (fstat(root, &root_st) != 0 || !TrustedRoot(root_st)) {
    close(root);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const std::string name = FolderName(space);
  MakeFolder(root, name, space);
  const int fd = openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const int error = errno;
  close(root);
  if (fd < 0) {
    SetLastError(error == ELOOP || error == ENOTDIR ? ERROR_ACCESS_DENIED : WinErrorFromErrno(error));
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !Trusted(st, space)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return std::make_unique<Folder>(fd, space);
}

std::string EscapedFileName(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '@' || c == '-';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

namespace {

bool EscapeInto(const char* kind, const std::string& rest, std::string* file) {
  std::string out = std::string(kind) + "." + EscapedFileName(rest);
  if (out.size() > kMaxFileName) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  *file = out;
  return true;
}

bool StartsWith(const std::string& text, const char* prefix, bool ignore_case) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  return ignore_case ? strncasecmp(text.c_str(), prefix, n) == 0 : text.compare(0, n, prefix) == 0;
}

}  // namespace

bool ObjectFileName(const char* name, const char* kind, Namespace* space, std::string* file) {
  std::string rest = name ? name : "";
  if (rest.size() > kMaxName) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  *space = Namespace::kSession;
  if (StartsWith(rest, "Global\\", false)) {
    *space = Namespace::kGlobal;
    rest.erase(0, 7);
  } else if (StartsWith(rest, "Local\\", false)) {
    rest.erase(0, 6);
  }
  if (rest.empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  if (rest.find('\\') != std::string::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return EscapeInto(kind, rest, file);
}

bool PipeFileName(const char* name, std::string* file) {
  std::string rest = name ? name : "";
  if (!StartsWith(rest, "\\\\.\\pipe\\", true)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  rest.erase(0, 9);
  if (rest.empty() || rest.size() > kMaxName) {
    SetLastError(rest.empty() ? ERROR_INVALID_NAME : ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  // Socket paths are short: keep the pipe's file name well within them.
  if (!EscapeInto("pipe", rest, file)) return false;
  if (file->size() > 80) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  return true;
}

void FolderFileShare(const Folder& folder, int fd) {
  const mode_t mode = folder.FileMode();
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 07777) != mode) fchmod(fd, mode);
}

int FolderFileCreate(const Folder& folder, const std::string& file, int flags) {
  const int fd = openat(folder.fd(), file.c_str(), flags | O_CREAT | O_NOFOLLOW | O_CLOEXEC, folder.FileMode());
  if (fd < 0) {
    SetLastError(errno == ELOOP ? ERROR_ACCESS_DENIED : WinErrorFromErrno(errno));
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  FolderFileShare(folder, fd);
  return fd;
}

FolderLock::FolderLock(const Folder& folder) {
  fd_ = FolderFileCreate(folder, ".lock", O_RDWR);
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      SetLastError(WinErrorFromErrno(errno));
      close(fd_);
      fd_ = -1;
      return;
    }
  }
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  // Unlocked explicitly: a child forked while the lock was held shares the
  // open file, and closing ours alone would leave the lock held by it.
  flock(fd_, LOCK_UN);
  close(fd_);
}

bool ServiceAccount(uid_t* uid) {
  const char* name = std::getenv("ZT_SPOOLER_USER");
  if (!name || !*name) return false;
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  *uid = found->pw_uid;
  return true;
}

bool TrustedServiceUser(uid_t uid) {
  uid_t service;
  return uid == 0 || uid == geteuid() || (ServiceAccount(&service) && uid == service);
}

bool RuntimeGroupMember(uid_t uid) {
  gid_t group;
  if (!RuntimeGroup(&group)) return false;
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
  if (found->pw_gid == group) return true;
  int count = 64;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<size_t>(count));
    if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) return false;
  }
  for (int i = 0; i < count; ++i)
    if (groups[static_cast<size_t>(i)] == group) return true;
  return false;
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  std::memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}

bool PeerUser(int fd, uid_t* uid) {
  ucred credentials;
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
    SetLastError(WinErrorFromErrno(errno));
    return false;
  }
  *uid = credentials.uid;
  return true;
}

}  // namespace zt_kernel

bool UserRuntimeFolder(std::string* path) {
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kSession);
  if (!folder) return false;
  // The folder as opened and checked, not a name that could be swapped since.
  char real[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(folder->fd());
  const ssize_t n = readlink(link.c_str(), real, sizeof real - 1);
  if (n <= 0) {
    SetLastError(WinErrorFromErrno(errno));
    return false;
  }
  path->assign(real, static_cast<size_t>(n));
  return true;
}
