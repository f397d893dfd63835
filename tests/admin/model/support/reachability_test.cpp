#include "admin/model/support/reachability.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/rpc/rpc_program.h"
#include "common/xdr/xdr_conventions.h"
#include "tests/admin/model/support/support_fixture.h"

namespace zttest {
namespace {

using Clock = std::chrono::steady_clock;
using zt::admin::IsServerReachable;
using zt::admin::PendingReachabilityTests;
using zt::admin::ReachServer;

class ReachabilityTest : public SupportTest {};

TEST_F(ReachabilityTest, LiveProgramsAnswerAndOfflineHostsDoNotWithinTheTimeOut) {
  struct Case {
    const char* host;
    u_long base;
    int reached;
  } cases[] = {
      {kHost, kVovor, 1},
      {kSecondHost, kLambda, 1},
      {kHost, kTheta, 1},
      {kOfflineHost, kVovor, 0},
      {"no-such-host.invalid", kLambda, 0},
      {kHost, 0x2FFFFFFF, 0},  // not registered anywhere
  };
  for (const Case& c : cases) {
    const auto start = Clock::now();
    EXPECT_EQ(IsServerReachable(c.host, 5, RpcProgramNumber(c.base), 1), c.reached) << c.host << " " << c.base;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(6)) << c.host;
  }
}

TEST_F(ReachabilityTest, HostNamesAreCutToTheirField) {
  // 40 characters: only the first 35 are tried, which name no host.
  std::string name = std::string(kHost) + std::string(31, ' ');
  EXPECT_EQ(IsServerReachable(name.c_str(), 2, RpcProgramNumber(kVovor), 1), 0);
  EXPECT_EQ(IsServerReachable(nullptr, 2, RpcProgramNumber(kVovor), 1), 0);
}

TEST_F(ReachabilityTest, AGivenUpTestEndsOnItsOwnAndFreesItsBlock) {
  // The null call answers late, so the caller gives up first (after one
  // second); the thread still runs to its end.
  server().SetFault("vovor", NULLPROC, Fault::Delay(2500));
  const auto start = Clock::now();
  EXPECT_EQ(IsServerReachable(kHost, 1, RpcProgramNumber(kVovor), 1), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(PendingReachabilityTests(), 1);
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (PendingReachabilityTests() > 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(PendingReachabilityTests(), 0);
}

// The test's connection is handed on only when it answered in time; the
// caller's calls then go over it.
TEST_F(ReachabilityTest, AnAnsweringTestHandsItsConnectionOn) {
  RpcClient* client = nullptr;
  ASSERT_EQ(ReachServer(kHost, 5, RpcProgramNumber(kVovor), 1, &client), 1);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(RpcClntCall(client, NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void), nullptr,
                        timeval{5, 0}),
            RPC_SUCCESS);
  EXPECT_EQ(Calls("vovor", NULLPROC), 2);
  RpcClntDestroy(client);

  struct Case {
    const char* host;
    int reached;
    Fault fault;
  } cases[] = {
      {kOfflineHost, 0, Fault::Delay(0)},
      {kHost, 1, Fault::SystemError()},  // made, but its call failed
      {kHost, 0, Fault::Delay(2500)},    // given up on: the thread keeps it
  };
  for (const Case& c : cases) {
    server().ClearFaults();
    server().SetFault("vovor", NULLPROC, c.fault);
    client = reinterpret_cast<RpcClient*>(1);
    EXPECT_EQ(ReachServer(c.host, 1, RpcProgramNumber(kVovor), 1, &client), c.reached) << c.host;
    EXPECT_EQ(client, nullptr) << c.host;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (PendingReachabilityTests() > 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(PendingReachabilityTests(), 0);
}

TEST_F(ReachabilityTest, ManyTestsAtOnceStayApart) {
  std::vector<std::thread> callers;
  std::atomic<int> reached{0};
  for (int i = 0; i < 8; ++i) {
    callers.emplace_back([&, i] {
      const char* host = i % 2 ? kOfflineHost : kHost;
      reached += IsServerReachable(host, i % 3 == 0 ? 0 : 5, RpcProgramNumber(kLambda), 1);
    });
  }
  for (std::thread& t : callers) t.join();
  EXPECT_LE(reached.load(), 4);
  EXPECT_GE(reached.load(), 2) << "the live calls that waited were answered";
}

}  // namespace
}  // namespace zttest
