/*
 * Encodes a batch of calls into one buffer, then runs a single poll loop that writes the buffer
 * and reads replies until each call has its answer or the deadline passes. Received bytes go
 * through RecordReader, which joins fragments into records; a record's xid less first_xid is the
 * index of its call. Errors start as RPC_TIMEDOUT, so a call that nothing else settles reports a
 * time-out. Each exit goes through finish, which counts the leading successes and frees the later
 * results.
 */
#include "common/rpc/stream_calls.h"

#include <arpa/inet.h>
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

// Top bit of a record mark; the other 31 bits are the fragment's length, so 0x80000010 is a last
// fragment of 16 bytes.
constexpr u_int32_t kLastFragment = 0x80000000u;
// Room for one encoded call; the runtime's arguments are small records.
constexpr size_t kCallRoom = 64 * 1024;

// The reply records as they arrive, fragments joined.
class RecordReader {
 public:
  void Take(const char* data, size_t length) { pending_.insert(pending_.end(), data, data + length); }
  // The next whole record into *record; 0 none yet, 1 one, -1 too long.
  int Next(std::vector<char>* record) {
    for (;;) {
      // at_ moves only over bytes already present, so this unsigned subtraction cannot wrap.
      if (pending_.size() - at_ < 4) return Keep();
      u_int32_t mark;
      std::memcpy(&mark, pending_.data() + at_, 4);
      mark = ntohl(mark);
      const u_int32_t length = mark & ~kLastFragment;
      // Judged from the mark, before the fragment is waited for. Fragments already joined count
      // too: 10 MiB held and a mark of 7 MiB give -1.
      if (record_.size() + length > kMaxReplyRecord) return -1;
      if (pending_.size() - at_ - 4 < length) return Keep();
      record_.insert(record_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(at_ + 4),
                     pending_.begin() + static_cast<std::ptrdiff_t>(at_ + 4 + length));
      at_ += 4 + length;
      if (mark & kLastFragment) {
        record->swap(record_);
        record_.clear();
        return 1;
      }
    }
  }
  bool Empty() const { return pending_.size() == at_ && record_.empty(); }

 private:
  // Drops the bytes taken, so that only a fragment not yet whole is kept.
  int Keep() {
    // Erasing here, not after each fragment, moves the remaining bytes once per run of Next calls.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at_));
    at_ = 0;
    return 0;
  }

  std::vector<char> pending_;
  size_t at_ = 0;
  std::vector<char> record_;
};

rpc_err ErrorOf(clnt_stat status, int error_number = 0) {
  rpc_err error{};
  error.re_status = status;
  error.re_errno = error_number;
  return error;
}

}  // namespace

StreamCallsOutcome StreamCalls(CLIENT* clnt, u_int32_t first_xid, u_long procedure, xdrproc_t encode_args,
                               void* const args[], xdrproc_t decode_result, void* const results[], int count,
                               timeval total) {
  StreamCallsOutcome outcome;
  // A negative count is taken as zero; the loops then do nothing.
  const auto n = static_cast<size_t>(std::max(count, 0));
  std::vector<rpc_err> errors(n, ErrorOf(RPC_TIMEDOUT));
  std::vector<bool> replied(n, false);
  auto finish = [&](bool in_step) {
    size_t first = 0;
    while (first < n && errors[first].re_status == RPC_SUCCESS) ++first;
    // Results behind the first failure go even if their own calls succeeded: when 0, 1 and 3
    // succeed and 2 fails, answered is 2 and result 3 is freed.
    for (size_t i = first; i < n; ++i)
      if (replied[i]) xdr_free(decode_result, static_cast<char*>(results[i]));
    outcome.answered = static_cast<int>(first);
    outcome.in_step = in_step;
    if (first < n) {
      outcome.error = errors[first];
      outcome.status = errors[first].re_status;
    }
    return outcome;
  };
  // The calls still waiting fail with the error, the connection out of step.
  auto fail_waiting = [&](const rpc_err& failed) {
    for (size_t i = 0; i < n; ++i)
      if (!replied[i]) errors[i] = failed;
    return finish(false);
  };
  int fd = -1;
  if (!clnt_control(clnt, CLGET_FD, reinterpret_cast<char*>(&fd))) {
    std::fill(errors.begin(), errors.end(), ErrorOf(RPC_FAILED));
    return finish(true);
  }

  // Every call as one record of one fragment.
  std::vector<char> out, call(kCallRoom);
  for (size_t i = 0; i < n; ++i) {
    const u_int length = EncodeCall(clnt, first_xid + static_cast<u_int32_t>(i), procedure, encode_args, args[i], &call);
    if (length == 0) {  // nothing is sent
      // One call that cannot be encoded fails the whole batch; the connection is untouched and
      // stays in step.
      std::fill(errors.begin(), errors.end(), ErrorOf(RPC_CANTENCODEARGS));
      return finish(true);
    }
    // The mark counts the body without its own four bytes: a call of 100 bytes gets 0x80000064.
    const u_int32_t mark = htonl(kLastFragment | length);
    out.insert(out.end(), reinterpret_cast<const char*>(&mark), reinterpret_cast<const char*>(&mark) + 4);
    out.insert(out.end(), call.begin(), call.begin() + length);
  }

  // Sends and reads at once, so that neither side's buffers can fill up
  // while the other waits.
  const auto deadline = Clock::now() + std::chrono::seconds(total.tv_sec) + std::chrono::microseconds(total.tv_usec);
  RecordReader reader;
  std::vector<char> record;
  size_t sent = 0, answers = 0;
  char in[16 * 1024];
  while (answers < n) {
    const auto now = Clock::now();
    if (now >= deadline) return finish(false);
    // POLLOUT is asked for only while bytes remain; a writable socket would otherwise end each
    // poll at once and spin the loop.
    pollfd wait{fd, static_cast<short>(POLLIN | (sent < out.size() ? POLLOUT : 0)), 0};
    // Rounded up, since 0.4 ms cut to 0 would make poll return at once until the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    const int ready = poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
    if (ready < 0 && errno != EINTR) return fail_waiting(ErrorOf(RPC_CANTRECV, errno));
    if (ready <= 0) continue;
    if ((wait.revents & POLLOUT) && sent < out.size()) {
      // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. A partial send is
      // normal; the next turn goes on from sent.
      const ssize_t put = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
        return fail_waiting(ErrorOf(RPC_CANTSEND, errno));
      if (put > 0) sent += static_cast<size_t>(put);
    }
    // Errors and hang-ups also go on to recv, which yields the error number, or 0 at the end of
    // the stream.
    if (!(wait.revents & (POLLIN | POLLERR | POLLHUP))) continue;
    const ssize_t got = recv(fd, in, sizeof in, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (got <= 0) return fail_waiting(ErrorOf(RPC_CANTRECV, got < 0 ? errno : 0));
    reader.Take(in, static_cast<size_t>(got));
    for (int whole; (whole = reader.Next(&record)) != 0;) {
      if (whole < 0) return fail_waiting(ErrorOf(RPC_CANTDECODERES));
      // A reply of another transaction is passed over, as libtirpc does.
      u_int32_t xid = 0;
      if (record.size() < 4) continue;
      std::memcpy(&xid, record.data(), 4);
      // Unsigned arithmetic survives a wrap of the ids: with first_xid 0xFFFFFFFE, xid 1 gives
      // index 3. An id below the range becomes a huge index and is skipped, as is a second reply
      // to the same call.
      const u_int32_t i = ntohl(xid) - first_xid;
      if (i >= n || replied[i]) continue;
      // Set before decoding, so that finish also frees what a failed decode left behind.
      replied[i] = true;
      ++answers;
      DecodeReply(clnt, record.data(), static_cast<u_int>(record.size()), decode_result, results[i], &errors[i]);
    }
  }
  return finish(sent == out.size() && reader.Empty());
}
