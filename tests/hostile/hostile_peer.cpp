/*
 * Runs a small RPC server on the loopback address, over TCP or UDP, that can mistreat its first
 * hostile_calls_ calls and answers later ones with an empty success reply. The constructor binds
 * the socket and starts a thread in Serve, which takes datagrams in one loop or serves stream
 * connections one at a time. Both paths read a call, take its xid and let Arrived count it and
 * decide whether it is a hostile one. lock_ guards the call count, the stop flag and the
 * connection list. The destructor signals a stop through the wake_ pipe and joins the thread
 * before closing the descriptors.
 */
#include "tests/hostile/hostile_peer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zttest {
namespace {

constexpr uint32_t kLastFragment = 0x80000000u;

void Put(std::vector<char>* out, uint32_t word) {
  const uint32_t wire = htonl(word);
  const char* bytes = reinterpret_cast<const char*>(&wire);
  out->insert(out->end(), bytes, bytes + 4);
}

// An accepted, successful reply header: xid, REPLY, MSG_ACCEPTED, a null
// verifier, SUCCESS.
std::vector<char> ReplyHeader(uint32_t xid) {
  std::vector<char> out;
  for (uint32_t word : {xid, 1u, 0u, 0u, 0u, 0u}) Put(&out, word);
  return out;
}

std::vector<char> Record(const std::vector<char>& message) {
  std::vector<char> out;
  Put(&out, kLastFragment | static_cast<uint32_t>(message.size()));
  out.insert(out.end(), message.begin(), message.end());
  return out;
}

// send may take part of the data, so the loop goes on with the rest. MSG_NOSIGNAL turns a write to
// a closed connection into an error instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool SendAll(int fd, const std::vector<char>& data) { return SendAll(fd, data.data(), data.size()); }

uint32_t XidOf(const char* message) {
  uint32_t xid = 0;
  std::memcpy(&xid, message, 4);
  return ntohl(xid);
}

}  // namespace

HostilePeer::HostilePeer(Hostility hostility, int type, int hostile_calls, uint32_t flags)
    : hostility_(hostility), type_(type), hostile_calls_(hostile_calls), flags_(flags) {
  if (pipe(wake_) != 0) throw std::runtime_error("pipe");
  fd_ = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  address_.sin_family = AF_INET;
  address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address_;
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address_), sizeof address_) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length) != 0 ||
      (type == SOCK_STREAM && listen(fd_, 8) != 0)) {
    throw std::runtime_error("hostile peer cannot listen");
  }
  thread_ = std::thread([this] { Serve(); });
}

HostilePeer::~HostilePeer() {
  {
    // Shutting the connections down releases a recv that waits for data and doesn't watch the
    // pipe. Flag and list are used under one lock, so a new connection is either listed here or
    // Serve sees stopping_ and closes it.
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
    for (int fd : connections_) shutdown(fd, SHUT_RDWR);
  }
  const char stop = 's';
  // The byte is not read back, so the pipe stays readable and later polls see the stop too.
  [[maybe_unused]] const ssize_t ignored = write(wake_[1], &stop, 1);
  shutdown(fd_, SHUT_RDWR);
  thread_.join();
  close(fd_);
  close(wake_[0]);
  close(wake_[1]);
}

void HostilePeer::WaitForCalls(int n) {
  std::unique_lock<std::mutex> hold(lock_);
  arrived_.wait(hold, [&] { return calls_ >= n; });
}

bool HostilePeer::Arrived() {
  std::lock_guard<std::mutex> hold(lock_);
  // Compared before the increment: with hostile_calls_ at 2, the calls that find 0 and 1 are
  // hostile and the third isn't.
  const bool hostile = calls_ < hostile_calls_;
  ++calls_;
  arrived_.notify_all();
  return hostile;
}

bool HostilePeer::Stopping() const {
  pollfd wake{wake_[0], POLLIN, 0};
  return poll(&wake, 1, 0) > 0;
}

// True when the whole time has passed without a stop, so a sending loop can use it as both its
// pace and its end condition.
bool HostilePeer::Pause(int ms) const {
  pollfd wake{wake_[0], POLLIN, 0};
  return poll(&wake, 1, ms) == 0;
}

void HostilePeer::Serve() {
  if (type_ == SOCK_DGRAM) {
    ServeDatagrams();
    return;
  }
  for (;;) {
    pollfd wait[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(wait, 2, -1) < 0 || (wait[1].revents & POLLIN) != 0) return;
    const int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (Stopping()) return;
      continue;
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (stopping_) {
        close(connection);
        return;
      }
      connections_.push_back(connection);
    }
    ServeStream(connection);
    {
      // Must come before close: once closed, the number could be given to another descriptor,
      // which the destructor would then shut down.
      std::lock_guard<std::mutex> hold(lock_);
      connections_.erase(std::find(connections_.begin(), connections_.end(), connection));
    }
    close(connection);
  }
}

void HostilePeer::ServeStream(int fd) {
  for (;;) {
    // One call record: fragments until the last.
    std::vector<char> call;
    for (bool last = false; !last;) {
      uint32_t header = 0;
      if (recv(fd, &header, 4, MSG_WAITALL) != 4) return;
      header = ntohl(header);
      last = (header & kLastFragment) != 0;
      const size_t length = header & ~kLastFragment;
      const size_t at = call.size();
      call.resize(at + length);
      if (length > 0 && recv(fd, call.data() + at, length, MSG_WAITALL) != static_cast<ssize_t>(length)) {
        return;
      }
    }
    if (call.size() < 4) return;
    const uint32_t xid = XidOf(call.data());
    if (!Arrived()) {
      if (!SendAll(fd, Record(ReplyHeader(xid)))) return;
      continue;
    }
    switch (hostility_) {
      case Hostility::kDrip: {
        std::vector<char> start;
        // Promises 1000 bytes, then sends one every 100 ms, repeating the 24-byte header. The
        // stream keeps showing progress, but the record takes about 100 seconds to complete.
        Put(&start, kLastFragment | 1000u);
        if (!SendAll(fd, start)) return;
        const std::vector<char> reply = ReplyHeader(xid);
        for (size_t i = 0; Pause(100); ++i) {
          if (!SendAll(fd, &reply[i % reply.size()], 1)) return;
        }
        return;
      }
      case Hostility::kWrongXid:
        for (uint32_t other = xid + 1; Pause(20); ++other) {
          if (!SendAll(fd, Record(ReplyHeader(other)))) return;
        }
        return;
      case Hostility::kFlagsOnly: {
        // Fragments of a megabyte: the header and two words, then the flags.
        constexpr uint32_t kFlagsPerFragment = 1u << 18;
        std::vector<char> body = ReplyHeader(xid);
        Put(&body, 0);
        Put(&body, 0);
        // With flags_ at 600000 this sends 262144, 262144 and 75712 flags, and the third fragment
        // carries the last-fragment bit. The loop tests at its end so that zero flags still send
        // one closing fragment.
        uint32_t left = flags_;
        do {
          const uint32_t now = std::min(left, kFlagsPerFragment);
          for (uint32_t i = 0; i < now; ++i) Put(&body, 1);
          left -= now;
          std::vector<char> fragment;
          Put(&fragment, (left == 0 ? kLastFragment : 0u) | static_cast<uint32_t>(body.size()));
          if (!SendAll(fd, fragment) || !SendAll(fd, body)) return;
          body.clear();
        } while (left > 0);
        break;
      }
    }
  }
}

void HostilePeer::ServeDatagrams() {
  std::vector<char> datagram(65536);
  sockaddr_in from{};
  ssize_t got = -1;  // a datagram already received and not yet answered, when >= 4
  for (;;) {
    if (got < 4) {
      pollfd wait[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (poll(wait, 2, -1) < 0 || (wait[1].revents & POLLIN) != 0) return;
      socklen_t length = sizeof from;
      got = recvfrom(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from),
                     &length);
      if (got < 4) continue;
    }
    const uint32_t xid = XidOf(datagram.data());
    const sockaddr_in caller = from;
    got = -1;
    // Arrived stands first so that the call is counted whatever the hostility. Over UDP kWrongXid
    // is the one that acts; with the others a call gets a plain reply.
    if (!Arrived() || hostility_ != Hostility::kWrongXid) {
      const std::vector<char> reply = ReplyHeader(xid);
      sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&caller),
             sizeof caller);
      continue;
    }
    // Other transaction ids until a new call comes; retransmissions of this
    // one change nothing.
    for (uint32_t other = xid + 1; Pause(20); ++other) {
      const std::vector<char> reply = ReplyHeader(other);
      sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&caller),
             sizeof caller);
      socklen_t length = sizeof from;
      got = recvfrom(fd_, datagram.data(), datagram.size(), MSG_DONTWAIT,
                     reinterpret_cast<sockaddr*>(&from), &length);
      // A different xid means a new call. got keeps its size, so the outer loop handles the
      // datagram without waiting for another; a repeat of the current call is dropped by setting
      // got back to -1.
      if (got >= 4 && XidOf(datagram.data()) != xid) break;
      got = -1;
    }
  }
}

}  // namespace zttest
