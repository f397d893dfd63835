// A listening socket file in a runtime subfolder that one server holds for
// its life: a lock file beside it ("<file>.lock") stays locked while it
// lives, so a second server is refused and a dead one's socket file can be
// replaced; the socket file is removed at the end only while it is still
// the one this server bound. Whether a server lives is read without taking
// the lock, so a client's look can never turn a starting server away.
// Internal to the kernel objects and the spooler.
#ifndef ZT_PLATFORM_BASE_LISTENING_SOCKET_H
#define ZT_PLATFORM_BASE_LISTENING_SOCKET_H
#pragma GCC visibility push(default)

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/base/object_folder.h"

namespace zt_kernel {

class ListeningSocket {
 public:
  // Binds a sequenced-packet socket to file in folder, with the folder's
  // file mode, and listens; null with the last error (ERROR_PIPE_BUSY while
  // another live server holds the name).
  static std::unique_ptr<ListeningSocket> Open(std::unique_ptr<Folder> folder, const std::string& file);
  // The first half of Open: takes the name (ServerLives is true from here
  // on) without a socket yet; Listen makes the second half.
  static std::unique_ptr<ListeningSocket> Claim(std::unique_ptr<Folder> folder, const std::string& file);
  bool Listen();
  // Closes the socket and the lock; removes the socket file if it is still
  // ours (never in a forked child).
  ~ListeningSocket();
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;

  int fd() const { return listener_; }
  // Wakes a thread that waits in accept on it.
  void Shutdown() const;

 private:
  ListeningSocket(std::unique_ptr<Folder> folder, std::string file, int lock);

  std::unique_ptr<Folder> folder_;
  std::string file_;
  int listener_ = -1;
  int lock_fd_;
  ino_t ino_ = 0;
  pid_t pid_;
};

// Whether a live server holds the lock file of the socket file in folder.
bool ServerLives(const Folder& folder, const std::string& file);

}  // namespace zt_kernel

#pragma GCC visibility pop
#endif
