#include "platform/base/listening_socket.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/win_error.h"

namespace zt_kernel {

namespace {

std::string LockFileOf(const std::string& file) { return file + ".lock"; }

}  // namespace

ListeningSocket::ListeningSocket(std::unique_ptr<Folder> folder, std::string file, int listener, int lock, ino_t ino)
    : folder_(std::move(folder)), file_(std::move(file)), listener_(listener), lock_fd_(lock), ino_(ino),
      pid_(getpid()) {}

std::unique_ptr<ListeningSocket> ListeningSocket::Open(std::unique_ptr<Folder> folder, const std::string& file) {
  FolderLock lock(*folder);
  if (!lock.held()) return nullptr;
  const int lock_fd = FolderFileCreate(*folder, LockFileOf(file), O_RDWR);
  if (lock_fd < 0) return nullptr;
  if (flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    close(lock_fd);
    SetLastError(ERROR_PIPE_BUSY);
    return nullptr;
  }
  // A socket file left by a server that died.
  if (unlinkat(folder->fd(), file.c_str(), 0) != 0 && errno != ENOENT) {
    close(lock_fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  sockaddr_un address;
  const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  struct stat st;
  const bool ok = listener >= 0 && SocketAddress(folder->PathOf(file), &address) &&
                  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  fchmodat(folder->fd(), file.c_str(), folder->FileMode(), 0) == 0 &&
                  fstatat(folder->fd(), file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && listen(listener, 64) == 0;
  if (!ok) {
    const int error = errno;
    if (listener >= 0) close(listener);
    unlinkat(folder->fd(), file.c_str(), 0);
    close(lock_fd);
    SetLastError(WinErrorFromErrno(error));
    return nullptr;
  }
  return std::unique_ptr<ListeningSocket>(new ListeningSocket(std::move(folder), file, listener, lock_fd, st.st_ino));
}

ListeningSocket::~ListeningSocket() {
  if (pid_ == getpid()) {
    FolderLock lock(*folder_);
    struct stat st;
    if (fstatat(folder_->fd(), file_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == ino_)
      unlinkat(folder_->fd(), file_.c_str(), 0);
  }
  close(listener_);
  close(lock_fd_);
}

void ListeningSocket::Shutdown() const { shutdown(listener_, SHUT_RDWR); }

bool ServerLives(const Folder& folder, const std::string& file) {
  const int fd = openat(folder.fd(), LockFileOf(file).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return !free;
}

}  // namespace zt_kernel
