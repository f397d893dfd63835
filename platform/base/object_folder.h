// Where named kernel objects and pipes live: the runtime folder, its
// per-user and shared subfolders (made and checked here), the escaping of
// a name into one file name, and the folder lock that orders creation,
// opening and removal across processes. Internal to the kernel objects, but
// for the escaping, which files of others in these folders use too.
#ifndef ZT_PLATFORM_BASE_OBJECT_FOLDER_H
#define ZT_PLATFORM_BASE_OBJECT_FOLDER_H
#pragma GCC visibility push(default)

#include <sys/types.h>
#include <sys/un.h>

#include <memory>
#include <string>

#include "platform/base/win_types.h"

namespace zt_kernel {

enum class Namespace {
  kSession,  // "user-<uid>": the calling user's own objects
  kGlobal,   // "global": "Global\" objects, owner and runtime group
  kPipe,     // "pipe": named pipes, owner and runtime group
};

// An open subfolder of the runtime folder; closes on destruction.
class Folder {
 public:
  Folder(int fd, Namespace space) : fd_(fd), space_(space) {}
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  int fd() const { return fd_; }
  Namespace space() const { return space_; }
  // The mode of a file made in it: owner only, or owner and group.
  mode_t FileMode() const;
  // A path through which a socket can bind or connect to file in it.
  std::string PathOf(const std::string& file) const;

 private:
  int fd_;
  Namespace space_;
};

// Opens (making it when missing) the folder of space, refusing one that is
// not a real folder of the right owner or that others may enter; null with
// the last error set.
std::unique_ptr<Folder> FolderOpen(Namespace space);

// Every byte of text but letters, digits and "._@-" as %XX, so that no name
// can climb out of its folder or hide as a dot file.
std::string EscapedFileName(const std::string& text);

// Splits an object name into its namespace and the file name kind + "." +
// the escaped rest. False with the last error set (ERROR_INVALID_NAME,
// ERROR_PATH_NOT_FOUND for a further "\", ERROR_FILENAME_EXCED_RANGE).
bool ObjectFileName(const char* name, const char* kind, Namespace* space, std::string* file);

// The file name of the pipe "\\.\pipe\<name>" (case of the prefix ignored).
bool PipeFileName(const char* name, std::string* file);

// Gives the open file fd of folder the folder's file mode when it is the
// caller's: files made in shared folders must not depend on the umask.
void FolderFileShare(const Folder& folder, int fd);

// Opens file in folder (flags: O_RDWR or O_RDONLY and the like), making it
// when missing; a file of the caller's gets the folder's file mode set
// explicitly, whatever the umask, so that what the runtime group shares
// stays shareable. -1 with the last error (ERROR_ACCESS_DENIED for anything
// but a regular file).
int FolderFileCreate(const Folder& folder, const std::string& file, int flags);

// Holds the folder's lock file exclusively for its lifetime. Released by
// the kernel if the process dies.
class FolderLock {
 public:
  explicit FolderLock(const Folder& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The account the spooler and the other services run under, named by
// $ZT_SPOOLER_USER; false when none is named or the name is no account.
bool ServiceAccount(uid_t* uid);

// Whether a server or a shared folder of uid may be trusted with what the
// caller hands it: root, the configured service account or the caller.
bool TrustedServiceUser(uid_t uid);

// Whether the user uid may use objects shared through the runtime group.
bool RuntimeGroupMember(uid_t uid);

// The address of the socket file at path (a Folder's PathOf); false with
// ERROR_FILENAME_EXCED_RANGE when it does not fit.
bool SocketAddress(const std::string& path, sockaddr_un* address);

// The user at the other end of a connected local socket; false with the
// last error set.
bool PeerUser(int fd, uid_t* uid);

}  // namespace zt_kernel

#pragma GCC visibility pop
#endif
