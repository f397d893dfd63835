/*
 * Sends one encoded call as a datagram and waits for its reply, resending the same bytes whenever
 * the interval runs out before the deadline. Each turn of the outer loop in UdpCall is one send;
 * the inner loop polls until the resend time and passes over datagrams that fail the checks on
 * length, sender and xid. The first that passes goes to DecodeReply, whose status is returned; the
 * other exits fill the error record through Fail.
 */
#include "common/rpc/udp_call.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "common/rpc/call_message.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kMaxRetransmit{30000};

milliseconds ToMillis(timeval t) {
  return milliseconds{static_cast<long long>(t.tv_sec) * 1000 + t.tv_usec / 1000};
}

clnt_stat Fail(rpc_err* error, clnt_stat status, int error_number = 0) {
  std::memset(error, 0, sizeof *error);
  error->re_status = status;
  error->re_errno = error_number;
  return status;
}

// For IPv4 only port and address count, because the padding of sockaddr_in may differ between
// equal addresses. Other families must match byte for byte.
bool SameAddress(const sockaddr_storage& a, socklen_t alength, const netbuf& b) {
  if (alength != b.len || a.ss_family != AF_INET || b.len < sizeof(sockaddr_in)) {
    return alength == b.len && std::memcmp(&a, b.buf, alength) == 0;
  }
  const auto* x = reinterpret_cast<const sockaddr_in*>(&a);
  const auto* y = static_cast<const sockaddr_in*>(b.buf);
  return x->sin_port == y->sin_port && x->sin_addr.s_addr == y->sin_addr.s_addr;
}

// Discards queued socket errors without blocking, until none is left or 16 are read, so a steady
// flow of them cannot hold the caller.
void DrainErrors(int fd) {
  char data[256];
  char control[256];
  for (int i = 0; i < 16; ++i) {
    iovec part{data, sizeof data};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    // Set again on each turn, as recvmsg overwrites it with the length it used.
    message.msg_controllen = sizeof control;
    if (recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return;
  }
}

}  // namespace

clnt_stat UdpCall(CLIENT* clnt, u_int32_t xid, u_int sendsize, u_int recvsize, u_long procedure,
                  xdrproc_t encode_args, void* args, xdrproc_t decode_result, void* result,
                  timeval total, rpc_err* error) {
  int fd = -1;
  netbuf server{};
  timeval retry{};
  if (!clnt_control(clnt, CLGET_FD, reinterpret_cast<char*>(&fd)) ||
      !clnt_control(clnt, CLGET_SVC_ADDR, reinterpret_cast<char*>(&server)) ||
      !clnt_control(clnt, CLGET_RETRY_TIMEOUT, reinterpret_cast<char*>(&retry))) {
    return Fail(error, RPC_FAILED);
  }
  std::vector<char> out(sendsize);
  // Encoded once: all sends carry the same xid, so a late reply to an earlier send still counts.
  const u_int outlength = EncodeCall(clnt, xid, procedure, encode_args, args, &out);
  if (outlength == 0) return Fail(error, RPC_CANTENCODEARGS);
  std::vector<char> in(recvsize);

  const auto deadline = Clock::now() + ToMillis(total);
  // At least 1 ms, since a zero interval would stay zero when doubled and resend without pause.
  milliseconds interval = std::max(ToMillis(retry), milliseconds{1});
  for (;;) {
    if (sendto(fd, out.data(), outlength, 0, static_cast<const sockaddr*>(server.buf),
               server.len) != static_cast<ssize_t>(outlength)) {
      return Fail(error, RPC_CANTSEND, errno);
    }
    if (total.tv_sec == 0 && total.tv_usec == 0) return Fail(error, RPC_TIMEDOUT);
    const auto resend = std::min(Clock::now() + interval, deadline);
    for (;;) {
      const auto now = Clock::now();
      // Tested before the resend time, so that when both fall together the call ends instead of
      // sending again.
      if (now >= deadline) return Fail(error, RPC_TIMEDOUT);
      if (now >= resend) break;
      pollfd wait{fd, POLLIN, 0};
      const auto left = std::chrono::ceil<milliseconds>(resend - now);
      const int ready = poll(&wait, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno != EINTR) return Fail(error, RPC_CANTRECV, errno);
      if (ready <= 0) continue;
      sockaddr_storage from{};
      socklen_t fromlength = sizeof from;
      // Poll can announce a datagram that is then dropped; a blocking read would wait past the
      // deadline.
      const ssize_t got = recvfrom(fd, in.data(), in.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &fromlength);
      if (got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        // An ICMP error of an earlier send, say nobody listening at the port;
        // its queued report goes, so that the next call does not see it.
        const int failure = errno;
        // The error number is saved beforehand because recvmsg in here changes errno.
        DrainErrors(fd);
        return Fail(error, RPC_CANTRECV, failure);
      }
      // Only the reply of this transaction, from the server, ends the wait.
      u_int32_t replyxid = 0;
      // Skipping a datagram leaves resend and deadline as they are, so foreign traffic cannot
      // prolong the wait.
      if (got < static_cast<ssize_t>(sizeof replyxid) || !SameAddress(from, fromlength, server)) {
        continue;
      }
      std::memcpy(&replyxid, in.data(), sizeof replyxid);
      if (ntohl(replyxid) != xid) continue;
      return DecodeReply(clnt, in.data(), static_cast<u_int>(got), decode_result, result, error);
    }
    // A retry interval of 5 s gives waits of 5, 10, 20, 30 and 30 s, the last cut at the deadline.
    interval = std::min(interval * 2, kMaxRetransmit);
  }
}
