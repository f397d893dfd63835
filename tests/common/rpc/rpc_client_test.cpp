// Client handles over real RPC to the test server: creation by host name
// and by address, the call routine and its lock, failures.
#include "common/rpc/rpc_client.h"

#include <arpa/inet.h>
#include <signal.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/stubs/program_numbers.h"
#include "common/xdr/xdr_conventions.h"
#include "platform/base/debug_output.h"
#include "tests/server/server_fixture.h"

namespace {

using zttest::ClientPtr;
using zttest::Fault;
using zttest::kHost;
using zttest::kOfflineHost;
using zttest::kSecondHost;

constexpr timeval kTimeout{25, 0};

clnt_stat CallNull(RpcClient* client, timeval timeout = kTimeout) {
  return RpcClntCall(client, NULLPROC, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_void), nullptr, timeout);
}

clnt_stat NextNumber(RpcClient* client, int32_t* number, timeval timeout = kTimeout) {
  return RpcClntCall(client, 2, ztxdr::Proc(xdr_void), nullptr, ztxdr::Proc(xdr_int32_t), number, timeout);
}

class RpcClientTest : public zttest::ServerTest {};

struct TransportCase {
  const char* name;
  const char* transport;
  int protocol;
};

void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }

class ClientByHostName : public RpcClientTest, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(ClientByHostName, ReachesTheProgramOverItsTransport) {
  ClientPtr client(Connect(GetParam().transport, NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  int32_t number = 0;
  ASSERT_EQ(NextNumber(client.get(), &number), RPC_SUCCESS);
  EXPECT_EQ(number, 1);
  const auto calls =
      server().ReadHost<std::vector<zttest::CallRecord>>(kHost, [](zttest::HostState& h) { return h.calls; });
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].program, "nue");
  EXPECT_EQ(calls[0].protocol, GetParam().protocol);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientByHostName,
                         ::testing::Values(TransportCase{"Tcp", "tcp", IPPROTO_TCP},
                                           TransportCase{"Udp", "udp", IPPROTO_UDP},
                                           TransportCase{"TcpUpper", "TCP", IPPROTO_TCP},
                                           TransportCase{"UdpUpper", "UDP", IPPROTO_UDP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RpcClientTest, EachHostKeepsItsOwnState) {
  ClientPtr first(Connect("tcp", NUE_PROGRAM, kHost));
  ClientPtr second(Connect("udp", NUE_PROGRAM, kSecondHost));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  server().WithHost(kSecondHost, [](zttest::HostState& h) { h.next_number = 500; });
  int32_t a = 0;
  int32_t b = 0;
  ASSERT_EQ(NextNumber(first.get(), &a), RPC_SUCCESS);
  ASSERT_EQ(NextNumber(second.get(), &b), RPC_SUCCESS);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 500);
}

TEST_F(RpcClientTest, AddressWithPortSkipsThePortmapper) {
  // The stand-in portmapper is registered nowhere; only its port reaches it.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, kHost, &a.sin_addr);
  a.sin_port = htons(server().port());
  int sock = RPC_ANYSOCK;
  ClientPtr tcp(RpcClntTcpCreate(&a, 100000, 2, &sock, 0, 0));
  ASSERT_NE(tcp, nullptr);
  EXPECT_EQ(CallNull(tcp.get()), RPC_SUCCESS);
  sock = RPC_ANYSOCK;
  ClientPtr udp(RpcClntUdpCreate(&a, 100000, 2, timeval{5, 0}, &sock));
  ASSERT_NE(udp, nullptr);
  EXPECT_EQ(CallNull(udp.get()), RPC_SUCCESS);
}

TEST_F(RpcClientTest, AddressWithoutPortAsksThePortmapperAndStoresThePort) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, kHost, &a.sin_addr);
  int sock = RPC_ANYSOCK;
  ClientPtr client(RpcClntTcpCreate(&a, RpcProgramNumber(ALPHA_PROGRAM), 1, &sock, 0, 0));
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(ntohs(a.sin_port), server().port());
}

TEST_F(RpcClientTest, UnregisteredProgramFailsWithProgramNotRegistered) {
  for (const char* transport : {"tcp", "udp"}) {
    EXPECT_EQ(RpcClntCreate(kHost, RpcProgramNumber(ALPHA_PROGRAM) + 1, 1, transport), nullptr);
    EXPECT_EQ(rpc_createerr.cf_stat, RPC_PROGNOTREGISTERED) << transport;
    EXPECT_NE(RpcCreateErrorText("alpha").find("Program not registered"), std::string::npos);
  }
}

TEST_F(RpcClientTest, BadHostOrTransportNameFailsCreation) {
  EXPECT_EQ(RpcClntCreate("no-such-host.invalid", RpcProgramNumber(ALPHA_PROGRAM), 1, "tcp"), nullptr);
  EXPECT_EQ(rpc_createerr.cf_stat, RPC_UNKNOWNHOST);
  EXPECT_EQ(RpcClntCreate(kHost, RpcProgramNumber(ALPHA_PROGRAM), 1, "sctp"), nullptr);
  EXPECT_EQ(rpc_createerr.cf_stat, RPC_UNKNOWNPROTO);
}

TEST_F(RpcClientTest, OfflineHostFailsTcpCreation) {
  // rpcbind answers at every loopback address; nothing listens at this one.
  EXPECT_EQ(RpcClntCreate(kOfflineHost, RpcProgramNumber(ALPHA_PROGRAM), 1, "tcp"), nullptr);
  EXPECT_NE(rpc_createerr.cf_stat, RPC_SUCCESS);
}

TEST_F(RpcClientTest, NullClientFailsAtOnceAndSendsNothing) {
  int32_t number = 0;
  EXPECT_EQ(NextNumber(nullptr, &number), RPC_FAILED);
  EXPECT_EQ(RpcClntLastStatus(nullptr), RPC_FAILED);
  EXPECT_EQ(RpcClntErrorText(nullptr, "n_get_nr_1"), "n_get_nr_1: RPC: Failed (unspecified error)");
  EXPECT_EQ(Calls("nue", 2), 0);
  RpcClntDestroy(nullptr);
}

TEST_F(RpcClientTest, FailedCallIsTracedAsAWarningUnderTheProcedureName) {
  ClientPtr client(Connect("tcp", NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  server().SetFault("nue", 2, Fault::ProcUnavailable());
  int32_t number = 0;
  ASSERT_EQ(NextNumber(client.get(), &number), RPC_PROCUNAVAIL);
  DebugOutputStartCapture();
  RpcTraceCallFailure(client.get(), "n_get_nr_1");
  RpcTraceCallFailure(nullptr, "a_login_1");
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_NE(trace.find(std::string(" W[rpc_client.cpp:")), std::string::npos) << trace;
  EXPECT_NE(trace.find(std::string("] n_get_nr_1: ") + clnt_sperrno(RPC_PROCUNAVAIL) + "\n"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find("] a_login_1: RPC: Failed (unspecified error)\n"), std::string::npos) << trace;
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Both ends live in this process: neither the client nor the server may keep
// a socket of a connection that has ended.
TEST_F(RpcClientTest, EndedConnectionsLeaveNoSocketBehind) {
  for (const char* transport : {"tcp", "udp"}) {
    ClientPtr warm(Connect(transport, NUE_PROGRAM));
    warm.reset();
    const int before = OpenDescriptors();
    for (int i = 0; i < 50; ++i) {
      ClientPtr client(Connect(transport, NUE_PROGRAM));
      ASSERT_NE(client, nullptr);
      int32_t number = 0;
      ASSERT_EQ(NextNumber(client.get(), &number), RPC_SUCCESS);
    }
    // The server notices a closed connection on its next turn.
    for (int wait = 0; wait < 100 && OpenDescriptors() > before; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_LE(OpenDescriptors(), before) << transport;
  }
}

struct FaultCase {
  const char* name;
  Fault fault;
  const char* transport;
  clnt_stat status;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class CallFault : public RpcClientTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CallFault, FailsTheCallWithItsStatusAndTheHandleStaysUsable) {
  ClientPtr client(Connect(GetParam().transport, NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  server().SetFault("nue", 2, GetParam().fault.Times(1));
  int32_t number = 0;
  EXPECT_EQ(NextNumber(client.get(), &number, timeval{2, 0}), GetParam().status);
  EXPECT_EQ(RpcClntLastStatus(client.get()), GetParam().status);
  const std::string expected = std::string("n_get_nr_1: ") + clnt_sperrno(GetParam().status);
  EXPECT_EQ(RpcClntErrorText(client.get(), "n_get_nr_1").rfind(expected, 0), 0u);
  // A dropped connection fails the next call on the same handle once more
  // (without ending the process by a broken pipe); UDP carries on.
  if (GetParam().fault.kind == Fault::Kind::Drop && std::string(GetParam().transport) == "tcp") {
    EXPECT_NE(NextNumber(client.get(), &number), RPC_SUCCESS);
    client.reset(Connect("tcp", NUE_PROGRAM));
    ASSERT_NE(client, nullptr);
  }
  EXPECT_EQ(NextNumber(client.get(), &number), RPC_SUCCESS);
}

// A client made to reconnect when broken: the dropped call fails with its
// own status, which stays the last one until the next call; that call goes
// over a new connection, each time the server drops one.
TEST_F(RpcClientTest, AClientThatReconnectsWhenBrokenIsServedAfterEachDrop) {
  ClientPtr client(Connect("tcp", NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  RpcClntReconnectWhenBroken(client.get());
  int32_t number = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    server().SetFault("nue", 2, Fault::Drop().Times(1));
    EXPECT_EQ(NextNumber(client.get(), &number), RPC_CANTRECV);
    EXPECT_EQ(RpcClntLastStatus(client.get()), RPC_CANTRECV);
    EXPECT_EQ(NextNumber(client.get(), &number), RPC_SUCCESS);
    EXPECT_EQ(NextNumber(client.get(), &number), RPC_SUCCESS);
  }
}

// A write into a connection the server closed raises SIGPIPE on the calling
// thread: it never reaches the process's handler and the failed call
// consumes it, so none is left pending.
TEST_F(RpcClientTest, ABrokenPipeReachesNoHandlerAndStaysNotPending) {
  static std::atomic<int> handled{0};
  struct sigaction counting{}, saved{};
  counting.sa_handler = [](int) { ++handled; };
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGPIPE, &counting, &saved), 0);
  std::thread([&] {
    ClientPtr client(Connect("tcp", NUE_PROGRAM));
    ASSERT_NE(client, nullptr);
    server().SetFault("nue", 2, Fault::Drop().Times(1));
    int32_t number = 0;
    EXPECT_NE(NextNumber(client.get(), &number), RPC_SUCCESS);
    // Big enough that the write meets the closed connection.
    for (int i = 0; i < 3; ++i) EXPECT_NE(NextNumber(client.get(), &number), RPC_SUCCESS);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
  }).join();
  EXPECT_EQ(handled, 0);
  sigaction(SIGPIPE, &saved, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallFault,
    ::testing::Values(FaultCase{"ProcUnavailableTcp", Fault::ProcUnavailable(), "tcp", RPC_PROCUNAVAIL},
                      FaultCase{"ProcUnavailableUdp", Fault::ProcUnavailable(), "udp", RPC_PROCUNAVAIL},
                      FaultCase{"VersionMismatch", Fault::VersionMismatch(), "tcp", RPC_PROGVERSMISMATCH},
                      FaultCase{"SystemError", Fault::SystemError(), "udp", RPC_SYSTEMERROR},
                      FaultCase{"ShortReply", Fault::RawReply({0, 0}), "tcp", RPC_CANTDECODERES},
                      FaultCase{"DroppedConnection", Fault::Drop(), "tcp", RPC_CANTRECV},
                      FaultCase{"SilentServerTimesOut", Fault::Drop(), "udp", RPC_TIMEDOUT},
                      FaultCase{"LateReplyTimesOut", Fault::Delay(3000), "tcp", RPC_TIMEDOUT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RpcClientTest, LateReplyWithinTheTimeoutSucceeds) {
  ClientPtr client(Connect("udp", NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  server().SetFault("nue", 2, Fault::Delay(300));
  int32_t number = 0;
  EXPECT_EQ(NextNumber(client.get(), &number), RPC_SUCCESS);
  EXPECT_EQ(number, 1);
}

// The lock is held from the request to the reply: another thread that takes
// the handle's lock while a slow call runs gets it only after the reply.
TEST_F(RpcClientTest, LockIsHeldForTheWholeCall) {
  ClientPtr client(Connect("tcp", NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  constexpr int kDelayMs = 400;
  server().SetFault("nue", 2, Fault::Delay(kDelayMs));
  std::thread caller([&] {
    int32_t number = 0;
    EXPECT_EQ(NextNumber(client.get(), &number), RPC_SUCCESS);
  });
  while (Calls("nue", 2) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto asked = std::chrono::steady_clock::now();
  RpcLockEnter(client->lock);
  const auto got = std::chrono::steady_clock::now();
  RpcLockLeave(client->lock);
  caller.join();
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(got - asked).count(), kDelayMs / 2);
}

// Another thread asks for the handle's last error while calls time out and
// the handle's connection is replaced: it reads the outcome of a finished
// call, never the connection being replaced (AddressSanitizer watches).
TEST_F(RpcClientTest, TheLastErrorIsReadSafelyWhileTheConnectionIsReplaced) {
  ClientPtr client(Connect("tcp", NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  server().SetFault("nue", 2, Fault::Delay(200));
  std::atomic<bool> done{false};
  std::thread caller([&] {
    for (int i = 0; i < 8; ++i) {
      int32_t number = 0;
      EXPECT_EQ(NextNumber(client.get(), &number, timeval{0, 20000}), RPC_TIMEDOUT);
    }
    done = true;
  });
  long reads = 0;
  while (!done) {
    const clnt_stat status = RpcClntLastStatus(client.get());
    EXPECT_TRUE(status == RPC_SUCCESS || status == RPC_TIMEDOUT) << status;
    const std::string text = RpcClntErrorText(client.get(), "nue");
    EXPECT_EQ(text.rfind("nue: RPC: ", 0), 0u) << text;
    ++reads;
  }
  caller.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(RpcClntLastStatus(client.get()), RPC_TIMEDOUT);
  EXPECT_EQ(RpcClntErrorText(client.get(), "nue"), "nue: RPC: Timed out");
}

struct SharedCase {
  const char* name;
  const char* transport;
};

void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }

class SharedHandle : public RpcClientTest, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedHandle, ThreadsNeverMixTheirRepliesUp) {
  ClientPtr client(Connect(GetParam().transport, NUE_PROGRAM));
  ASSERT_NE(client, nullptr);
  constexpr int kThreads = 4;
  constexpr int kCalls = 50;
  std::vector<std::vector<int32_t>> numbers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        int32_t number = 0;
        if (NextNumber(client.get(), &number) == RPC_SUCCESS) numbers[t].push_back(number);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<int32_t> all;
  for (const auto& list : numbers) {
    EXPECT_EQ(list.size(), static_cast<std::size_t>(kCalls));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    all.insert(list.begin(), list.end());
  }
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kCalls));
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedHandle,
                         ::testing::Values(SharedCase{"Tcp", "tcp"}, SharedCase{"Udp", "udp"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ZENTRARPCOFFSET is read once per process, so each value is tried in a child
// process with a server of its own at the child's own offset. The client asks
// for the base that the variable's offset carries to the served number, so
// only an offset read as expected reaches the server; a change after the
// first client moves nothing.
struct OffsetCase {
  const char* name;
  const char* value;  // null: unset
  int32_t offset;
  const char* later;  // set after the first client
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class OffsetOverRpc : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetOverRpc, VariableMovesTheNumberTheClientReaches) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const OffsetCase c = GetParam();
  EXPECT_EXIT(
      {
        RpcInit();
        std::string error;
        auto server = zttest::TestServer::Start(zttest::ServerOptions{{kHost}, zttest::ProcessOffset()}, &error);
        if (server == nullptr) std::exit(2);
        if (c.value != nullptr) {
          setenv("ZENTRARPCOFFSET", c.value, 1);
        } else {
          unsetenv("ZENTRARPCOFFSET");
        }
        const uint32_t base = static_cast<uint32_t>(ALPHA_PROGRAM) + static_cast<uint32_t>(zttest::ProcessOffset()) -
                              static_cast<uint32_t>(c.offset);
        bool reached = true;
        for (const char* transport : {"tcp", "udp", "tcp"}) {
          RpcClient* client = RpcClntCreate(kHost, RpcProgramNumber(base), 1, transport);
          reached = reached && client != nullptr && CallNull(client) == RPC_SUCCESS;
          RpcClntDestroy(client);
          setenv("ZENTRARPCOFFSET", c.later, 1);
        }
        server.reset();
        RpcCleanup();
        std::exit(reached ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, OffsetOverRpc,
                         ::testing::Values(OffsetCase{"Unset", nullptr, 0, "100"},
                                           OffsetCase{"Hundred", "100", 100, "-5"},
                                           OffsetCase{"MinusFive", "-5", -5, "abc"},
                                           OffsetCase{"NotANumber", "abc", 0, "100"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
