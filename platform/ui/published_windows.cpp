#include "platform/ui/published_windows.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/base/listening_socket.h"
#include "platform/base/object_folder.h"

namespace zt::ui {
namespace {

constexpr const char* kEntry = "window.";
// How long a sender waits for the other program's answer, in milliseconds.
constexpr int kAnswerWait = 10000;

// Sent over the socket as raw bytes: two 4-byte and two 8-byte fields, 24 bytes without padding.
// Both programs must agree on this layout, as Answer forwards only a record of exactly that size.
struct Request {
  std::uint32_t msg;
  std::uint32_t post;
  std::uint64_t wparam;
  std::int64_t lparam;
};

bool Crosses(UINT msg) { return msg == WM_CLOSE || msg == WM_SYSCOMMAND; }

// The closing dot ends the class part, so a search for Main does not match an entry of Main2.
std::string EntryPrefix(const std::string& window_class) {
  return kEntry + zt_kernel::EscapedFileName(window_class) + ".";
}

struct Publication {
  HWND hwnd = nullptr;
  std::unique_ptr<zt_kernel::ListeningSocket> socket;
  std::unique_ptr<QSocketNotifier> notifier;
};

std::map<HWND, std::unique_ptr<Publication>>& Publications() {
  static auto* publications = new std::map<HWND, std::unique_ptr<Publication>>;
  return *publications;
}

// Handles that stand for other programs' windows: odd keys, which no window
// of this process ever has; each names its entry.
std::map<std::uintptr_t, std::string>& Remote() {
  static auto* remote = new std::map<std::uintptr_t, std::string>;
  return *remote;
}

bool SameUser(int fd) {
  uid_t uid = 0;
  return zt_kernel::PeerUser(fd, &uid) && uid == geteuid();
}

}  // namespace

void UnpublishWindow(HWND hwnd) {
  auto found = Publications().find(hwnd);
  if (found == Publications().end()) return;
  // The notifier may be the one calling: let Qt delete it later.
  found->second->notifier.release()->deleteLater();
  Publications().erase(found);
}

namespace {

// One request on a connection that is readable now; the answer goes back.
void Answer(HWND hwnd, int connection) {
  Request request{};
  LRESULT result = 0;
  const ssize_t got = recv(connection, &request, sizeof request, MSG_DONTWAIT);
  // A short record, a message that may not cross or a window gone by now leaves result at 0, which
  // is still sent so that the other side need not wait out its timeout.
  if (got == static_cast<ssize_t>(sizeof request) && Crosses(request.msg) && IsWindow(hwnd)) {
    const auto wparam = static_cast<WPARAM>(request.wparam);
    const auto lparam = static_cast<LPARAM>(request.lparam);
    result = request.post ? PostMessage(hwnd, request.msg, wparam, lparam)
                          : SendMessage(hwnd, request.msg, wparam, lparam);
  }
  const std::int64_t answer = result;
  ssize_t ignored = send(connection, &answer, sizeof answer, MSG_NOSIGNAL | MSG_DONTWAIT);
  (void)ignored;
  close(connection);
  // WM_CLOSE may have destroyed the window during SendMessage; its entry must not outlive it.
  if (!IsWindow(hwnd)) UnpublishWindow(hwnd);
}

void Accept(HWND hwnd, int listener) {
  const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (connection < 0) return;
  if (!SameUser(connection)) {
    close(connection);
    return;
  }
  // The request follows the connection; read it when it is there.
  auto* reader = new QSocketNotifier(connection, QSocketNotifier::Read);
  QObject::connect(reader, &QSocketNotifier::activated, [reader, hwnd, connection] {
    // Off before Answer runs: the window's procedure may run a nested event loop, which would
    // otherwise report the same connection again.
    reader->setEnabled(false);
    Answer(hwnd, connection);
    reader->deleteLater();
  });
}

}  // namespace

bool PublishWindow(HWND hwnd) {
  if (!IsWindow(hwnd) || Publications().count(hwnd)) return false;
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kSession);
  if (!folder) return false;
  auto publication = std::make_unique<Publication>();
  publication->hwnd = hwnd;
  // The process id and the handle keep windows of one class apart; FindPublishedWindow also uses
  // the id to skip its own process.
  const std::string file = EntryPrefix(WindowClassName(hwnd)) + std::to_string(getpid()) + "." +
                           std::to_string(reinterpret_cast<std::uintptr_t>(hwnd));
  publication->socket = zt_kernel::ListeningSocket::Open(std::move(folder), file);
  if (!publication->socket) return false;
  const int listener = publication->socket->fd();
  publication->notifier = std::make_unique<QSocketNotifier>(listener, QSocketNotifier::Read);
  QObject::connect(publication->notifier.get(), &QSocketNotifier::activated,
                   [hwnd, listener] { Accept(hwnd, listener); });
  Publications()[hwnd] = std::move(publication);
  return true;
}

HWND FindPublishedWindow(const char* class_name) {
  if (!class_name || !*class_name) return nullptr;
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kSession);
  if (!folder) return nullptr;
  // A server binds its entry and listens under this lock: without it an
  // entry could be found, and a message to it refused, in between.
  zt_kernel::FolderLock lock(*folder);
  if (!lock.held()) return nullptr;
  // fdopendir takes over its descriptor and closedir closes it, so it gets a copy; the folder's
  // own is still needed for fstatat.
  const int listing = dup(folder->fd());
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!dir) {
    if (listing >= 0) close(listing);
    return nullptr;
  }
  const std::string prefix = EntryPrefix(class_name);
  // The dot after the id keeps process 47 from also skipping the entries of process 4711.
  const std::string own = prefix + std::to_string(getpid()) + ".";
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind(prefix, 0) != 0 || name.rfind(own, 0) == 0) continue;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0) continue;
    struct stat st {};
    if (fstatat(folder->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != geteuid())
      continue;
    if (!zt_kernel::ServerLives(*folder, name)) continue;
    found = name;
    break;
  }
  closedir(dir);
  if (found.empty()) return nullptr;
  // The first handle is 17, the next 33: steps of 16 from 1 stay odd. Each successful find makes a
  // new one, even for the same entry.
  static std::uintptr_t next = 1;
  next += 0x10;
  Remote()[next] = found;
  return reinterpret_cast<HWND>(next);
}

bool DeliverToPublishedWindow(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, bool post, LRESULT* result) {
  auto found = Remote().find(reinterpret_cast<std::uintptr_t>(hwnd));
  if (found == Remote().end()) return false;
  *result = 0;
  // From here on the handle is known to stand for a remote window, so a failure also returns true,
  // with *result still 0.
  if (!Crosses(msg)) return true;
  std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kSession);
  sockaddr_un address{};
  if (!folder || !zt_kernel::SocketAddress(folder->PathOf(found->second), &address)) return true;
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || !SameUser(fd)) {
    close(fd);
    return true;
  }
  const Request request{msg, post ? 1u : 0u, static_cast<std::uint64_t>(wparam), static_cast<std::int64_t>(lparam)};
  std::int64_t answer = 0;
  pollfd ready{fd, POLLIN, 0};
  // *result changes only when the whole request went out and a full answer came back within the
  // wait; the calling thread blocks meanwhile.
  if (send(fd, &request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request) &&
      poll(&ready, 1, kAnswerWait) == 1 && recv(fd, &answer, sizeof answer, 0) == static_cast<ssize_t>(sizeof answer))
    *result = static_cast<LRESULT>(answer);
  close(fd);
  return true;
}

}  // namespace zt::ui
