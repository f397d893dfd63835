/*
 * Reserves a socket name for one server by keeping a locked file open beside the socket file.
 * Claim takes that lock and clears a leftover socket file, Listen then binds and remembers the new
 * file's inode, and Open runs both. Claim, Listen and the destructor's removal take the folder's
 * FolderLock first, while ServerLives only queries the lock file.
 */
#include "platform/base/listening_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/win_error.h"

namespace zt_kernel {

namespace {

std::string LockFileOf(const std::string& file) { return file + ".lock"; }

// An open-file-description lock on the whole lock file: it goes with the
// file's last descriptor, as the server's life does, and unlike flock it
// can be looked at without being taken.
struct flock WholeFile(short type) {
  // The zeroed l_start and l_len cover the file from offset 0 to its end, however long it is, and
  // open-file-description locks require l_pid to be 0.
  struct flock range{};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return range;
}

}  // namespace

ListeningSocket::ListeningSocket(std::unique_ptr<Folder> folder, std::string file, int lock)
    : folder_(std::move(folder)), file_(std::move(file)), lock_fd_(lock), pid_(getpid()) {}

std::unique_ptr<ListeningSocket> ListeningSocket::Open(std::unique_ptr<Folder> folder, const std::string& file) {
  std::unique_ptr<ListeningSocket> socket = Claim(std::move(folder), file);
  return socket && socket->Listen() ? std::move(socket) : nullptr;
}

std::unique_ptr<ListeningSocket> ListeningSocket::Claim(std::unique_ptr<Folder> folder, const std::string& file) {
  FolderLock lock(*folder);
  if (!lock.held()) return nullptr;
  const int lock_fd = FolderFileCreate(*folder, LockFileOf(file), O_RDWR);
  if (lock_fd < 0) return nullptr;
  struct flock range = WholeFile(F_WRLCK);
  if (fcntl(lock_fd, F_OFD_SETLK, &range) != 0) {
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
  return std::unique_ptr<ListeningSocket>(new ListeningSocket(std::move(folder), file, lock_fd));
}

bool ListeningSocket::Listen() {
  FolderLock lock(*folder_);
  if (!lock.held()) return false;
  sockaddr_un address;
  const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  struct stat st;
  // The mode is set before listen, so no client can connect while the file still has the mode bind
  // gave it. The chain stops at the first failure, so st is filled in whenever ok is true.
  const bool ok = listener >= 0 && SocketAddress(folder_->PathOf(file_), &address) &&
                  bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  fchmodat(folder_->fd(), file_.c_str(), folder_->FileMode(), 0) == 0 &&
                  fstatat(folder_->fd(), file_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && listen(listener, 64) == 0;
  if (!ok) {
    // Saved first because close and unlinkat may overwrite errno.
    const int error = errno;
    if (listener >= 0) close(listener);
    unlinkat(folder_->fd(), file_.c_str(), 0);
    SetLastError(WinErrorFromErrno(error));
    return false;
  }
  listener_ = listener;
  ino_ = st.st_ino;
  return true;
}

ListeningSocket::~ListeningSocket() {
  if (pid_ == getpid() && listener_ >= 0) {
    FolderLock lock(*folder_);
    struct stat st;
    if (fstatat(folder_->fd(), file_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == ino_)
      unlinkat(folder_->fd(), file_.c_str(), 0);
  }
  if (listener_ >= 0) close(listener_);
  // Closed after the removal above, so the next server cannot claim the name while this one is
  // still removing its file.
  close(lock_fd_);
}

void ListeningSocket::Shutdown() const { shutdown(listener_, SHUT_RDWR); }

bool ServerLives(const Folder& folder, const std::string& file) {
  const int fd = openat(folder.fd(), LockFileOf(file).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock range = WholeFile(F_WRLCK);
  // The query sets l_type to F_UNLCK when a write lock could be placed; any other value describes
  // the lock in the way.
  const bool held = fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
  close(fd);
  return held;
}

}  // namespace zt_kernel
