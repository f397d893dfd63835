#include "admin/model/support/reachability.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <rpc/rpc.h>
#include <sys/socket.h>
#include <unistd.h>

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

// A program the portmapper knows at a port that takes connections and never
// answers, so a test of it waits until the listener goes (its queued
// connections are reset then).
class SilentProgram {
 public:
  explicit SilentProgram(u_long program) : program_(program) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    netconfig* config = getnetconfigent("tcp");
    if (!config) return;
    netbuf where{sizeof address, sizeof address, &address};
    registered_ = rpcb_set(program_, 1, config, &where);
    freenetconfigent(config);
  }
  ~SilentProgram() {
    Close();
    if (registered_) rpcb_unset(program_, 1, nullptr);
  }
  SilentProgram(const SilentProgram&) = delete;
  SilentProgram& operator=(const SilentProgram&) = delete;
  bool Registered() const { return registered_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  u_long program_;
  int fd_ = -1;
  bool registered_ = false;
};

// A thread still busy with a test given up on is never handed the next
// test: those answer at once beside it, and once it has ended, tests go on.
TEST_F(ReachabilityTest, ATestGivenUpOnHoldsUpNoOtherTest) {
  SilentProgram silent(RpcProgramNumber(0x2FFFFF01));
  ASSERT_TRUE(silent.Registered());
  EXPECT_EQ(IsServerReachable(kHost, 1, RpcProgramNumber(0x2FFFFF01), 1), 0);
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    EXPECT_EQ(IsServerReachable(kSecondHost, 5, RpcProgramNumber(kLambda), 1), 1) << i;
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000)) << i;
  }
  EXPECT_EQ(PendingReachabilityTests(), 1);
  silent.Close();
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (PendingReachabilityTests() > 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(PendingReachabilityTests(), 0);
  EXPECT_EQ(IsServerReachable(kHost, 5, RpcProgramNumber(kVovor), 1), 1);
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
