// A server that misbehaves on purpose never holds a client: every call ends
// within its time-out however the server answers, the client is usable
// afterwards, and a reply of list flags alone costs no memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <chrono>
#include <future>
#include <memory>

#include "common/rpc/rpc_client.h"
#include "common/xdr/document_records.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/hostile/hostile_peer.h"

namespace {

using Clock = std::chrono::steady_clock;
using zttest::HostilePeer;
using zttest::Hostility;

constexpr u_long kProgram = 0x20000099;
// Used for the calls that are meant to time out; the follow-up calls get longer limits so that a
// slow recovery does not fail them.
constexpr timeval kShort{2, 0};
// Far beyond the short time-out: a call still running then was held.
constexpr auto kBound = std::chrono::seconds(30);

struct ClientDeleter {
  void operator()(RpcClient* client) const { RpcClntDestroy(client); }
};
using Client = std::unique_ptr<RpcClient, ClientDeleter>;

// The socket starts as RPC_ANYSOCK, so the client opens its own. The one second in the UDP case is
// the wait before a request is sent again, not the limit of the call.
Client Connect(const HostilePeer& peer, int type) {
  sockaddr_in address = peer.Address();
  int sock = RPC_ANYSOCK;
  if (type == SOCK_STREAM) return Client(RpcClntTcpCreate(&address, kProgram, 1, &sock, 0, 0));
  return Client(RpcClntUdpCreate(&address, kProgram, 1, timeval{1, 0}, &sock));
}

// The null procedure has neither arguments nor results, so its status speaks for the transport and
// the matching of replies alone.
clnt_stat CallNull(RpcClient* client, timeval timeout) {
  return RpcClntCall(client, NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void),
                     nullptr, timeout);
}

// Runs the call on a thread of its own. One still running after kBound fails
// the test; stopping the peer then ends it, so the test never hangs.
template <typename Call>
clnt_stat Bounded(std::unique_ptr<HostilePeer>& peer, Call call) {
  // The launch policy forces a real thread; a deferred call would not start until get(), and
  // wait_for could not time it.
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(kBound) != std::future_status::ready) {
    ADD_FAILURE() << "the call was still running after " << kBound.count() << " s";
    peer.reset();
  }
  // This waits for the thread to finish, so time points and results written by the call can be
  // read once Bounded has returned.
  return result.get();
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct HostileCase {
  const char* name;
  Hostility hostility;
  // SOCK_STREAM or SOCK_DGRAM, used for the peer and the client alike so that they match.
  int type;
};

// Lets the test framework print the name of a case in place of its raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileServer : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileServer, CallEndsAtItsTimeOutAndTheClientIsUsableAgain) {
  auto peer = std::make_unique<HostilePeer>(GetParam().hostility, GetParam().type);
  Client client = Connect(*peer, GetParam().type);
  ASSERT_NE(client, nullptr);
  const auto start = Clock::now();
  EXPECT_EQ(Bounded(peer, [&] { return CallNull(client.get(), kShort); }), RPC_TIMEDOUT);
  const double took = SecondsSince(start);
  // The lower bound shows that the call used up its two seconds and did not give up at the first
  // wrong answer; the 0.1 s allows for timer inaccuracy.
  EXPECT_GE(took, 1.9);
  EXPECT_LT(took, 12.0) << "the time-out bounds the call as a whole";
  EXPECT_EQ(RpcClntLastStatus(client.get()), RPC_TIMEDOUT);
  EXPECT_EQ(RpcClntErrorText(client.get(), "null"), "null: RPC: Timed out");
  // If Bounded had to stop the peer, there is nothing left to call.
  ASSERT_NE(peer, nullptr);
  // The second call uses the same client, which must not take leftovers of the first exchange for
  // its own reply.
  EXPECT_EQ(Bounded(peer, [&] { return CallNull(client.get(), timeval{10, 0}); }), RPC_SUCCESS);
}

TEST_P(HostileServer, CallsMadeTogetherEndAtTheirTimeOutAndTheClientIsUsableAgain) {
  auto peer = std::make_unique<HostilePeer>(GetParam().hostility, GetParam().type);
  Client client = Connect(*peer, GetParam().type);
  ASSERT_NE(client, nullptr);
  // Three null pointers serve as both arguments and results, since the null procedure has neither.
  void* none[3] = {};
  int answered = -1;
  const auto start = Clock::now();
  EXPECT_EQ(Bounded(peer,
                    [&] {
                      return RpcClntCallMany(client.get(), NULLPROC, ztxdr::Proc(xdr_void), none,
                                             ztxdr::Proc(xdr_void), none, 3, kShort, &answered);
                    }),
            RPC_TIMEDOUT);
  EXPECT_LT(SecondsSince(start), 12.0) << "the time-out bounds the calls as a whole";
  // Wrong or unfinished replies must not be counted as answers.
  EXPECT_EQ(answered, 0);
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(Bounded(peer, [&] { return CallNull(client.get(), timeval{25, 0}); }), RPC_SUCCESS);
}

TEST_P(HostileServer, ThreadWaitingForTheLockGetsItWhenTheHeldCallTimesOut) {
  auto peer = std::make_unique<HostilePeer>(GetParam().hostility, GetParam().type);
  Client client = Connect(*peer, GetParam().type);
  ASSERT_NE(client, nullptr);
  // Each is written on the thread of its call and read after that thread's future has been
  // collected, so no lock is needed.
  Clock::time_point first_end, second_end;
  auto first = std::async(std::launch::async, [&] {
    const clnt_stat status = CallNull(client.get(), kShort);
    first_end = Clock::now();
    return status;
  });
  // Without this wait the second call could take the lock first, and the two expected results
  // would be swapped.
  peer->WaitForCalls(1);  // the first call holds the lock now
  // Its limit is longer than the two seconds the first call can hold the lock, so it still has
  // time for its own exchange.
  const clnt_stat second = Bounded(peer, [&] {
    const clnt_stat status = CallNull(client.get(), timeval{10, 0});
    second_end = Clock::now();
    return status;
  });
  EXPECT_EQ(first.get(), RPC_TIMEDOUT);
  EXPECT_EQ(second, RPC_SUCCESS);
  // Had the second call got past the lock early, it would have ended before the first.
  EXPECT_GE(second_end, first_end);
}

// The deadline watch sleeps until the earliest deadline it knows of: a call
// armed with an earlier one than a call already waiting still ends at its own.
TEST(HostileDrip, AnEarlierDeadlineEndsItsCallWhileALaterOneStillWaits) {
  // Two peers and two clients, so that the calls run side by side and do not wait for one client's
  // lock.
  auto slow = std::make_unique<HostilePeer>(Hostility::kDrip, SOCK_STREAM);
  auto quick = std::make_unique<HostilePeer>(Hostility::kDrip, SOCK_STREAM);
  Client held = Connect(*slow, SOCK_STREAM), bounded = Connect(*quick, SOCK_STREAM);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(bounded, nullptr);
  auto first = std::async(std::launch::async, [&] { return CallNull(held.get(), timeval{25, 0}); });
  // The call with the 25-second limit must be waiting before the short one starts, or the
  // deadlines would be armed in the other order.
  slow->WaitForCalls(1);
  // The drip would complete the reply a little after the short time-out.
  EXPECT_EQ(Bounded(quick, [&] { return CallNull(bounded.get(), kShort); }), RPC_TIMEDOUT);
  // The status does not matter here, but the thread has to end before its client and peer are
  // destroyed.
  first.get();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileServer,
    ::testing::Values(HostileCase{"TcpSlowDrip", Hostility::kDrip, SOCK_STREAM},
                      HostileCase{"TcpWrongTransactionIds", Hostility::kWrongXid, SOCK_STREAM},
                      HostileCase{"UdpWrongTransactionIds", Hostility::kWrongXid, SOCK_DGRAM}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// On Linux ru_maxrss is in kilobytes and is a peak that never falls, so a difference of two
// readings shows the growth past the earlier peak.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(HostileReply, ListFlagsWithoutElementsFailTheCallWithinASmallMultipleOfTheirBytes) {
  // Each flag takes four bytes in XDR, so 10,000,000 of them make 40 MB.
  constexpr uint32_t kFlags = 10'000'000;  // 40 MB on the wire
  auto peer = std::make_unique<HostilePeer>(Hostility::kFlagsOnly, SOCK_STREAM, 1, kFlags);
  Client client = Connect(*peer, SOCK_STREAM);
  ASSERT_NE(client, nullptr);
  const long before = PeakKilobytes();
  // Zeroed because XDR decoding allocates where it finds a null pointer and would otherwise write
  // through a stray one.
  a_get_logl_o answer{};
  EXPECT_EQ(Bounded(peer,
                    [&] {
                      return RpcClntCall(client.get(), 1, ztxdr::Proc(xdr_void), nullptr,
                                         ztxdr::Proc(xdr_a_get_logl_o), &answer, timeval{25, 0});
                    }),
            RPC_CANTDECODERES);
  const long grown = PeakKilobytes() - before;
  EXPECT_EQ(answer.list, nullptr) << "no element arrived, so no node was made";
  // Releases whatever the decoding made before it failed; a null list is fine.
  xdr_free(ztxdr::Proc(xdr_a_get_logl_o), reinterpret_cast<char*>(&answer));
  // The limit of 81,920 kB is about twice the reply. A node for each flag, even at 16 bytes, would
  // come to 160 MB and fail.
  EXPECT_LT(grown, 80 * 1024) << "peak grew by " << grown << " kB for a 40 MB reply";
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(Bounded(peer, [&] { return CallNull(client.get(), timeval{25, 0}); }), RPC_SUCCESS);
}

TEST(HostileReply, AReplyRecordPastItsBoundFailsCallsMadeTogether) {
  auto peer = std::make_unique<HostilePeer>(Hostility::kFlagsOnly, SOCK_STREAM, 1, 10'000'000);
  Client client = Connect(*peer, SOCK_STREAM);
  ASSERT_NE(client, nullptr);
  const long before = PeakKilobytes();
  // Both answers start zeroed for the decoder, and the first must still have a null list after the
  // refusal.
  a_get_logl_o answers[2] = {};
  void* args[2] = {};
  void* results[2] = {&answers[0], &answers[1]};
  int answered = -1;
  EXPECT_EQ(Bounded(peer,
                    [&] {
                      return RpcClntCallMany(client.get(), 1, ztxdr::Proc(xdr_void), args,
                                             ztxdr::Proc(xdr_a_get_logl_o), results, 2, timeval{25, 0}, &answered);
                    }),
            RPC_CANTDECODERES);
  // The very first reply is refused, so not one of the two calls counts as answered.
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(answers[0].list, nullptr);
  EXPECT_LT(PeakKilobytes() - before, 80 * 1024) << "a 40 MB reply is refused at its bound";
  ASSERT_NE(peer, nullptr);
  // The refused reply must not leave bytes behind that the next call would read as its own.
  EXPECT_EQ(Bounded(peer, [&] { return CallNull(client.get(), timeval{25, 0}); }), RPC_SUCCESS);
}

}  // namespace
