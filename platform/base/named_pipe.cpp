// Named pipes on AF_UNIX sequenced-packet sockets: one socket file per pipe
// in the runtime folder's "pipe/", a lock file beside it that its server
// holds for its life (so a second server is refused and a dead one's socket
// can be replaced), and the peer credentials of every connection checked
// on both sides.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/kernel_handle.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/listening_socket.h"

namespace zt_kernel {

namespace {

bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

DWORD PipeError(int error) {
  switch (error) {
    case EPIPE:
      return ERROR_NO_DATA;
    case ECONNRESET:
      return ERROR_BROKEN_PIPE;
    case ENOTCONN:
      return ERROR_PIPE_NOT_CONNECTED;
    case EMSGSIZE:
      return ERROR_INVALID_PARAMETER;
    default:
      return WinErrorFromErrno(error);
  }
}

// One end of a connection: whole messages out, messages in, with the rest
// of a message longer than a read kept for the next.
class PipeEnd : public ByteStream {
 public:
  explicit PipeEnd(bool message_reads) : message_reads_(message_reads) {}
  ~PipeEnd() override { Hangup(); }

  bool Read(void* buffer, DWORD size, DWORD* read) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (connection_ < 0) return Fail(ERROR_PIPE_NOT_CONNECTED);
    if (pending_.empty() && !Receive()) return false;
    const size_t n = std::min<size_t>(size, pending_.size());
    if (n > 0) std::memcpy(buffer, pending_.data(), n);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    if (read) *read = static_cast<DWORD>(n);
    if (!pending_.empty() && message_reads_) return Fail(ERROR_MORE_DATA);
    return true;
  }

  bool Write(const void* buffer, DWORD size, DWORD* written) override {
    int fd;
    {
      std::lock_guard<std::mutex> guard(lock_);
      fd = connection_;
    }
    if (fd < 0) return Fail(ERROR_PIPE_NOT_CONNECTED);
    ssize_t n;
    while ((n = send(fd, buffer, size, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    if (n < 0) return Fail(PipeError(errno));
    if (written) *written = static_cast<DWORD>(n);
    return true;
  }

 protected:
  void Attach(int fd) {
    std::lock_guard<std::mutex> guard(lock_);
    connection_ = fd;
    pending_.clear();
  }
  bool Connected() {
    std::lock_guard<std::mutex> guard(lock_);
    return connection_ >= 0;
  }
  void Hangup() {
    std::lock_guard<std::mutex> guard(lock_);
    if (connection_ >= 0) close(connection_);
    connection_ = -1;
    pending_.clear();
  }

 private:
  // The next message, whole, into pending_.
  bool Receive() {
    ssize_t length;
    while ((length = recv(connection_, nullptr, 0, MSG_PEEK | MSG_TRUNC)) < 0 && errno == EINTR) {
    }
    if (length < 0) return Fail(PipeError(errno));
    // An end of file: the other side has closed.
    if (length == 0) return Fail(ERROR_BROKEN_PIPE);
    pending_.resize(static_cast<size_t>(length));
    ssize_t n;
    while ((n = recv(connection_, pending_.data(), pending_.size(), 0)) < 0 && errno == EINTR) {
    }
    if (n <= 0) {
      pending_.clear();
      return Fail(n < 0 ? PipeError(errno) : ERROR_BROKEN_PIPE);
    }
    pending_.resize(static_cast<size_t>(n));
    return true;
  }

  std::mutex lock_;
  int connection_ = -1;
  std::vector<char> pending_;
  bool message_reads_;
};

class PipeClient : public PipeEnd {
 public:
  PipeClient(int fd, bool message_reads) : PipeEnd(message_reads) { Attach(fd); }
};

class PipeServer : public PipeEnd {
 public:
  PipeServer(std::unique_ptr<ListeningSocket> socket, bool message_reads)
      : PipeEnd(message_reads), socket_(std::move(socket)) {}

  // Wakes a thread that waits in Connect.
  void OnClose() override { socket_->Shutdown(); }

  bool Connect() {
    if (Connected()) return Fail(ERROR_PIPE_CONNECTED);
    for (;;) {
      const int fd = accept4(socket_->fd(), nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return Fail(errno == EINVAL ? ERROR_INVALID_HANDLE : WinErrorFromErrno(errno));
      }
      uid_t uid;
      if (PeerUser(fd, &uid) && Admits(uid)) {
        Attach(fd);
        return true;
      }
      // Another user's process: turned away without a word.
      close(fd);
    }
  }

  bool Disconnect() {
    if (!Connected()) return Fail(ERROR_PIPE_NOT_CONNECTED);
    Hangup();
    return true;
  }

  void AdmitOnly(std::vector<uid_t> users) {
    std::lock_guard<std::mutex> guard(admitted_lock_);
    admitted_ = std::move(users);
    named_ = true;
  }

 private:
  // The users named for the pipe, or else its own user, root and the
  // runtime group.
  bool Admits(uid_t uid) {
    std::lock_guard<std::mutex> guard(admitted_lock_);
    if (named_) return std::find(admitted_.begin(), admitted_.end(), uid) != admitted_.end();
    return uid == geteuid() || uid == 0 || RuntimeGroupMember(uid);
  }

  std::unique_ptr<ListeningSocket> socket_;
  std::mutex admitted_lock_;
  std::vector<uid_t> admitted_;
  bool named_ = false;
};

}  // namespace

}  // namespace zt_kernel

using zt_kernel::PipeClient;
using zt_kernel::PipeServer;

HANDLE CreateNamedPipe(const char* name, DWORD open_mode, DWORD pipe_mode, DWORD max_instances,
                       DWORD /*out_buffer_size*/, DWORD /*in_buffer_size*/, DWORD /*default_timeout*/,
                       const SECURITY_ATTRIBUTES* /*attributes*/) {
  std::string file;
  if (!zt_kernel::PipeFileName(name, &file)) return INVALID_HANDLE_VALUE;
  if (open_mode != PIPE_ACCESS_DUPLEX || max_instances != 1) {
    SetLastError(max_instances == 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kPipe);
  if (!folder) return INVALID_HANDLE_VALUE;
  std::unique_ptr<zt_kernel::ListeningSocket> socket = zt_kernel::ListeningSocket::Open(std::move(folder), file);
  if (!socket) return INVALID_HANDLE_VALUE;
  const bool message_reads = (pipe_mode & PIPE_READMODE_MESSAGE) != 0;
  HANDLE handle = zt_kernel::HandleAdd(std::make_shared<PipeServer>(std::move(socket), message_reads));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL ConnectNamedPipe(HANDLE pipe, void* overlapped) {
  if (overlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<PipeServer> server = zt_kernel::HandleGetAs<PipeServer>(pipe);
  return server && server->Connect() ? TRUE : FALSE;
}

BOOL NamedPipeAdmitOnly(HANDLE pipe, const std::vector<uid_t>& users) {
  std::shared_ptr<PipeServer> server = zt_kernel::HandleGetAs<PipeServer>(pipe);
  if (!server) return FALSE;
  server->AdmitOnly(users);
  return TRUE;
}

std::vector<uid_t> ServiceUsers() {
  std::vector<uid_t> users = {geteuid(), 0};
  uid_t service;
  if (zt_kernel::ServiceAccount(&service)) users.push_back(service);
  return users;
}

BOOL DisconnectNamedPipe(HANDLE pipe) {
  std::shared_ptr<PipeServer> server = zt_kernel::HandleGetAs<PipeServer>(pipe);
  return server && server->Disconnect() ? TRUE : FALSE;
}

BOOL WaitNamedPipe(const char* name, DWORD /*ms*/) {
  std::string file;
  if (!zt_kernel::PipeFileName(name, &file)) return FALSE;
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kPipe);
  if (!folder) return FALSE;
  if (!zt_kernel::ServerLives(*folder, file)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

namespace zt_kernel {

namespace {

// Connects to the pipe, waiting at most wait (without one, for as long as it
// takes) for room in a busy server's queue: the wait a Windows client makes
// for a free instance.
HANDLE ConnectPipe(const char* name, uid_t server_user, std::optional<std::chrono::milliseconds> wait) {
  std::string file;
  if (!PipeFileName(name, &file)) return nullptr;
  std::unique_ptr<Folder> folder = FolderOpen(Namespace::kPipe);
  if (!folder) return nullptr;
  sockaddr_un address;
  if (!SocketAddress(folder->PathOf(file), &address)) return nullptr;
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return nullptr;
  }
  // A full queue makes connect wait for as long as sends may; no time at
  // all would wait for ever.
  if (wait) {
    const auto micros = std::max<std::chrono::microseconds::rep>(
        1, std::chrono::duration_cast<std::chrono::microseconds>(*wait).count());
    const timeval bound{static_cast<time_t>(micros / 1000000), static_cast<suseconds_t>(micros % 1000000)};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  }
  int result;
  while ((result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address)) != 0 && errno == EINTR) {
  }
  if (result != 0) {
    const int error = errno;
    close(fd);
    SetLastError(error == ENOENT || error == ECONNREFUSED ? ERROR_FILE_NOT_FOUND
                 : error == EAGAIN                        ? ERROR_PIPE_BUSY
                                                          : WinErrorFromErrno(error));
    return nullptr;
  }
  if (wait) {
    const timeval none{};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
  }
  // The server must be who the caller expects: a pipe of the same name that
  // another user made first is not the caller's.
  const uid_t expected = server_user == static_cast<uid_t>(-1) ? geteuid() : server_user;
  uid_t uid;
  if (!PeerUser(fd, &uid) || uid != expected) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  HANDLE handle = HandleAdd(std::make_shared<PipeClient>(fd, true));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// A connect worth trying again: the server is busy, or it holds the name
// and does not listen yet (it is starting).
bool WorthWaitingFor(const char* name, DWORD error) {
  if (error == ERROR_PIPE_BUSY) return true;
  if (error != ERROR_FILE_NOT_FOUND) return false;
  const bool starting = WaitNamedPipe(name, 0);
  SetLastError(error);
  return starting;
}

// The longest pause between two tries while a server starts.
constexpr std::chrono::milliseconds kLongestRetryPause{10};
// A time-out of NMPWAIT_USE_DEFAULT_WAIT: the default of a server that
// names none.
constexpr std::chrono::milliseconds kDefaultPipeWait{50};

}  // namespace

}  // namespace zt_kernel

HANDLE NamedPipeConnect(const char* name, uid_t server_user) {
  return zt_kernel::ConnectPipe(name, server_user, std::nullopt);
}

BOOL TransactNamedPipe(HANDLE pipe, const void* in, DWORD in_size, void* out, DWORD out_size, DWORD* read,
                       void* overlapped) {
  if (read) *read = 0;
  return WriteFile(pipe, in, in_size, nullptr, overlapped) && ReadFile(pipe, out, out_size, read, overlapped)
             ? TRUE
             : FALSE;
}

BOOL CallNamedPipe(const char* name, const void* in, DWORD in_size, void* out, DWORD out_size, DWORD* read,
                   DWORD ms, uid_t server_user) {
  using std::chrono::milliseconds;
  if (read) *read = 0;
  const bool forever = ms == NMPWAIT_WAIT_FOREVER;
  const milliseconds wait = ms == NMPWAIT_USE_DEFAULT_WAIT ? zt_kernel::kDefaultPipeWait : milliseconds(ms);
  const auto deadline = ClockNow() + wait;
  milliseconds pause{1};
  HANDLE pipe;
  for (;;) {
    const milliseconds left =
        forever ? pause : std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - ClockNow()));
    pipe = zt_kernel::ConnectPipe(name, server_user, forever ? std::nullopt : std::optional(left));
    if (pipe) break;
    const DWORD error = GetLastError();
    if (!zt_kernel::WorthWaitingFor(name, error) || left.count() == 0) return FALSE;
    Sleep(static_cast<DWORD>(std::min(pause, left).count()));
    SetLastError(error);
    pause = std::min(pause * 2, zt_kernel::kLongestRetryPause);
  }
  const BOOL done = TransactNamedPipe(pipe, in, in_size, out, out_size, read, nullptr);
  const DWORD error = GetLastError();
  CloseHandle(pipe);
  SetLastError(done ? ERROR_SUCCESS : error);
  return done;
}
