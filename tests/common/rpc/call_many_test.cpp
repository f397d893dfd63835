// Calls made together (RpcClntCallMany) over real RPC to the test server:
// each call gets its own answer, a failure part-way gives the calls before
// it and the failure's status, and the handle goes on afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/rpc/rpc_client.h"
#include "common/stubs/program_numbers.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/server/server_fixture.h"

namespace {

using zttest::ClientPtr;
using zttest::Fault;

// The limit is for one RpcClntCall or for one RpcClntCallMany as a whole, not for each call within
// it.
constexpr timeval kTimeout{25, 0};
constexpr u_long kNextNumber = 2;  // the number service hands out 1, 2, 3, ...

// The parameter is the transport name that Connect takes.
class CallManyTest : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {};

// `count` numbers asked at once: the status, the answered calls and their numbers.
struct Numbers {
  clnt_stat status;
  // Calls answered in sequence from the first one; entries of numbers beyond this count are not
  // results.
  int answered;
  std::vector<int32_t> numbers;
};

Numbers AskNumbers(RpcClient* client, int count, timeval timeout = kTimeout) {
  // The -1 cannot pass for an answer count, so a missing write to answered shows up in the tests.
  Numbers out{RPC_FAILED, -1, std::vector<int32_t>(static_cast<size_t>(count))};
  std::vector<void*> args(static_cast<size_t>(count), nullptr), results;
  // The results point straight into out.numbers, so the vector must keep its size until the calls
  // have returned.
  for (int32_t& number : out.numbers) results.push_back(&number);
  out.status = RpcClntCallMany(client, kNextNumber, ztxdr::Proc(xdr_void), args.data(), ztxdr::Proc(xdr_int32_t),
                               results.data(), count, timeout, &out.answered);
  return out;
}

// One ordinary call on the same handle, drawing from the same counter as AskNumbers. A failure is
// reported here, and the number then stays as it was.
int32_t NextNumber(RpcClient* client) {
  int32_t number = 0;
  EXPECT_EQ(RpcClntCall(client, kNextNumber, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_int32_t), &number,
                        kTimeout),
            RPC_SUCCESS);
  return number;
}

TEST_P(CallManyTest, EachCallGetsItsOwnAnswerAndTheHandleGoesOn) {
  ClientPtr client(Connect(GetParam(), NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  // Zero calls must succeed without drawing a number, and 300 make a long run of requests and
  // replies.
  for (const int count : {0, 1, 2, 300}) {
    // The single call takes a number first, so the batch has to begin one above it. In the first
    // round the call gets 1, first is 2, the empty batch takes nothing, and the check after it
    // gets 2 again.
    const int32_t first = NextNumber(client.get()) + 1;
    const Numbers got = AskNumbers(client.get(), count);
    EXPECT_EQ(got.status, RPC_SUCCESS) << count;
    EXPECT_EQ(got.answered, count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(got.numbers[i], first + i) << "call " << i << " of " << count;
    // A reply left unread or a number drawn too often would shift this value.
    EXPECT_EQ(NextNumber(client.get()), first + count) << "the connection is in step after " << count;
  }
  EXPECT_EQ(RpcClntLastStatus(client.get()), RPC_SUCCESS);
}

TEST_P(CallManyTest, AFailurePartWayGivesTheCallsBeforeItAndItsStatus) {
  ClientPtr client(Connect(GetParam(), NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  // The fourth of the eight calls fails, and just once, so the handle can be used again
  // afterwards.
  server().SetFault("nue", kNextNumber, Fault::ProcUnavailable().After(3).Times(1));
  const Numbers got = AskNumbers(client.get(), 8);
  EXPECT_EQ(got.status, RPC_PROCUNAVAIL);
  EXPECT_EQ(got.answered, 3);
  // The three answers before the failure are kept, with the numbers 1 to 3.
  EXPECT_EQ(got.numbers[0], 1);
  EXPECT_EQ(got.numbers[2], 3);
  EXPECT_EQ(RpcClntLastStatus(client.get()), RPC_PROCUNAVAIL);
  EXPECT_EQ(RpcClntErrorText(client.get(), "n_get_nr_1"), std::string("n_get_nr_1: ") + clnt_sperrno(RPC_PROCUNAVAIL));
  // The exact number is left open because calls sent after the failed one may have drawn numbers
  // too.
  EXPECT_GT(NextNumber(client.get()), 3) << "the handle goes on";
}

TEST_P(CallManyTest, ASilentServerEndsTheCallsAtTheirTimeOutAsAWhole) {
  ClientPtr client(Connect(GetParam(), NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  // The first call is answered, and the second is held for three seconds, well past the one-second
  // limit.
  server().SetFault("nue", kNextNumber, Fault::Delay(3000).After(1).Times(1));
  const auto start = std::chrono::steady_clock::now();
  const Numbers got = AskNumbers(client.get(), 4, timeval{1, 0});
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(got.status, RPC_TIMEDOUT);
  EXPECT_EQ(got.answered, 1);
  // The bound lies below the three-second delay, so waiting for the late reply would fail the
  // test, as would a fresh second for each of the three open calls.
  EXPECT_LT(took, 2.9) << "one time-out bounds all the calls";
  EXPECT_GT(NextNumber(client.get()), 1) << "a new connection replaces the one left with replies unread";
}

TEST_P(CallManyTest, ANullClientFailsAtOnceAndTheTestHookFailsTheCalls) {
  // A null client gives a status and no crash, and needs no server.
  EXPECT_EQ(AskNumbers(nullptr, 3).status, RPC_FAILED);
  ClientPtr client(Connect(GetParam(), NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  RpcClntFailNextCall(client.get(), 10093);
  const Numbers got = AskNumbers(client.get(), 3);
  EXPECT_EQ(got.status, RPC_CANTSEND);
  EXPECT_EQ(got.answered, 0);
  // The counter still stands at its first number, so none of the three calls reached the server.
  EXPECT_EQ(NextNumber(client.get()), 1) << "nothing was sent";
}

INSTANTIATE_TEST_SUITE_P(Transports, CallManyTest, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
