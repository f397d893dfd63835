#include "platform/spool/spool_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zt_spool {

bool WireSend(int socket, Wire kind, const std::string& body, int fd) {
  // A longer one would arrive cut short.
  if (body.size() >= kWireMessage) {
    errno = EMSGSIZE;
    return false;
  }
  std::string message(1, static_cast<char>(kind));
  message += body;
  iovec part{message.data(), message.size()};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (fd >= 0) {
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&header);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &fd, sizeof fd);
  }
  ssize_t n;
  while ((n = sendmsg(socket, &header, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(message.size());
}

namespace {

// Room for more descriptors than any message carries, so that those a
// program sends beyond the one a job's start takes arrive, and are closed,
// rather than being cut off by the kernel.
constexpr size_t kDescriptorRoom = 32;

}  // namespace

bool WireReceive(int socket, Wire* kind, std::string* body, int* fd) {
  *fd = -1;
  std::vector<char> buffer(kWireMessage);
  iovec part{buffer.data(), buffer.size()};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kDescriptorRoom)] = {};
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  ssize_t n;
  while ((n = recvmsg(socket, &header, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
  }
  // Every descriptor received is ours to close, in every header; only a
  // message with exactly one, in one header, keeps it.
  std::vector<int> received;
  for (cmsghdr* c = n >= 0 ? CMSG_FIRSTHDR(&header) : nullptr; c; c = CMSG_NXTHDR(&header, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS || c->cmsg_len < CMSG_LEN(0)) continue;
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int one;
      std::memcpy(&one, CMSG_DATA(c) + i * sizeof(int), sizeof one);
      received.push_back(one);
    }
  }
  const bool well_formed = n > 0 && !(header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) && received.size() <= 1;
  if (!well_formed) {
    for (const int one : received) close(one);
    if (n == 0) return false;  // the end of the connection
    errno = EBADMSG;
    return false;
  }
  if (!received.empty()) *fd = received[0];
  *kind = static_cast<Wire>(buffer[0]);
  body->assign(buffer.data() + 1, static_cast<size_t>(n - 1));
  return true;
}

std::string WireWord(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

std::uint32_t WireWordAt(const std::string& body, size_t at) {
  std::uint32_t value = 0;
  if (body.size() >= at + 4) std::memcpy(&value, body.data() + at, 4);
  return value;
}

bool WireReadWord(const std::string& body, size_t* at, std::uint32_t* value) {
  if (body.size() < *at + 4) return false;
  *value = WireWordAt(body, *at);
  *at += 4;
  return true;
}

bool WireReadText(const std::string& body, size_t* at, std::string* text) {
  const size_t end = body.find('\0', *at);
  if (end == std::string::npos) return false;
  text->assign(body, *at, end - *at);
  *at = end + 1;
  return true;
}

}  // namespace zt_spool
