// Our portmapper query, against the machine's rpcbind (where the test server
// registers) and against the test server's stand-in portmapper, which shows
// the transport and the contents of each query.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <rpc/pmap_clnt.h>

#include <cstdlib>
#include <string>

#include "common/rpc/pmap_getport.h"
#include "common/stubs/program_numbers.h"
#include "tests/server/server_fixture.h"

namespace {

using zttest::kHost;
using zttest::kOfflineHost;

// The port is 0 unless given, so a later check for 0 says something about the query just where the
// query had set a port.
sockaddr_in Address(const char* host, uint16_t port = 0) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, host, &a.sin_addr);
  a.sin_port = htons(port);
  return a;
}

class Portmapper : public zttest::ServerTest {
 protected:
  // The variable belongs to the whole process and would otherwise decide the transport of later
  // tests. TearDown also runs when an assertion ends a test early.
  void TearDown() override { unsetenv("RPCTRANSPORT"); }
};

TEST_F(Portmapper, FindsTheRegisteredPortOverEitherQueryTransport) {
  for (const char* transport : {"tcp", "udp"}) {
    setenv("RPCTRANSPORT", transport, 1);
    // The protocol asked about is independent of the transport that carries the question, so all
    // four combinations are tried.
    for (const u_int protocol : {IPPROTO_TCP, IPPROTO_UDP}) {
      sockaddr_in a = Address(kHost);
      // The server uses the same port number for TCP and UDP, so one value fits both protocols.
      EXPECT_EQ(ztrpc::pmap_getport(&a, RpcProgramNumber(ALPHA_PROGRAM), 1, protocol), server().port())
          << transport << " " << protocol;
      EXPECT_EQ(a.sin_port, 0) << "the address's port is reset";
    }
  }
}

TEST_F(Portmapper, UnregisteredProgramGivesZeroAndProgramNotRegistered) {
  sockaddr_in a = Address(kHost);
  // The number service at an offset nobody registers.
  EXPECT_EQ(ztrpc::pmap_getport(&a, RpcProgramNumber(NUE_PROGRAM) + 1, 1, IPPROTO_UDP), 0);
  // A port of 0 alone does not tell a missing program from a failed query; rpc_createerr does.
  EXPECT_EQ(rpc_createerr.cf_stat, RPC_PROGNOTREGISTERED);
}

// Ours lives beside the library's query of the same name: a program linking
// both still gets the library's own answer from it.
TEST_F(Portmapper, LibrarysOwnQueryOfTheSameNameStillAnswers) {
  for (const u_int protocol : {IPPROTO_TCP, IPPROTO_UDP}) {
    sockaddr_in a = Address(kHost);
    EXPECT_EQ(::pmap_getport(&a, RpcProgramNumber(ALPHA_PROGRAM), 1, protocol), server().port()) << protocol;
    // The address is built again so that nothing the library's query left in it reaches ours.
    a = Address(kHost);
    EXPECT_EQ(ztrpc::pmap_getport(&a, RpcProgramNumber(ALPHA_PROGRAM), 1, protocol), server().port()) << protocol;
  }
}

struct RuleCase {
  const char* name;
  // Null leaves RPCTRANSPORT unset.
  const char* variable;
  // The protocol number over which the query itself is expected to arrive.
  int transport;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class PortmapperRule : public Portmapper, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(PortmapperRule, AsksOverTheTransportTheVariableNames) {
  if (GetParam().variable != nullptr) setenv("RPCTRANSPORT", GetParam().variable, 1);
  // The key is program, version and protocol, and the value is the port to hand out.
  server().WithHost(kHost, [](zttest::HostState& h) { h.portmap[{123456, 3, IPPROTO_TCP}] = 4321; });
  sockaddr_in a = Address(kHost);
  EXPECT_EQ(ztrpc::detail::PmapGetPortAt(&a, server().port(), 123456, 3, IPPROTO_TCP, timeval{5, 0}), 4321);
  const auto queries = server().ReadHost<std::vector<zttest::PortQuery>>(
      kHost, [](zttest::HostState& h) { return h.port_queries; });
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].program, 123456u);
  EXPECT_EQ(queries[0].version, 3u);
  EXPECT_EQ(queries[0].protocol, static_cast<uint32_t>(IPPROTO_TCP));
  // Each case asks about TCP, so a mix-up of the protocol asked about with the transport used
  // would show in the cases that expect UDP.
  EXPECT_EQ(queries[0].transport, GetParam().transport);
}

// The name is matched without regard to case but as a whole: "TCP" selects TCP, while "tcp " with
// its blank falls back to UDP, as does an unset variable.
INSTANTIATE_TEST_SUITE_P(Cases, PortmapperRule,
                         ::testing::Values(RuleCase{"Unset", nullptr, IPPROTO_UDP},
                                           RuleCase{"Tcp", "tcp", IPPROTO_TCP},
                                           RuleCase{"TcpUpper", "TCP", IPPROTO_TCP},
                                           RuleCase{"TcpWithBlank", "tcp ", IPPROTO_UDP},
                                           RuleCase{"Udp", "udp", IPPROTO_UDP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Portmapper, NotRegisteredAnswerSetsProgramNotRegistered) {
  sockaddr_in a = Address(kHost);
  EXPECT_EQ(ztrpc::detail::PmapGetPortAt(&a, server().port(), 999, 1, IPPROTO_UDP, timeval{5, 0}), 0);
  EXPECT_EQ(rpc_createerr.cf_stat, RPC_PROGNOTREGISTERED);
}

TEST_F(Portmapper, SilentPortmapperGivesPortmapperFailureWithTheCallsError) {
  // Procedure 3 of the portmapper protocol is the port query; its reply is dropped, so the
  // one-second limit ends the call.
  server().SetFault("portmapper", 3, zttest::Fault::Drop());
  sockaddr_in a = Address(kHost);
  EXPECT_EQ(ztrpc::detail::PmapGetPortAt(&a, server().port(), 999, 1, IPPROTO_UDP, timeval{1, 0}), 0);
  // The outer status says that the portmapper step failed, and cf_error keeps the reason from the
  // call underneath.
  EXPECT_EQ(rpc_createerr.cf_stat, RPC_PMAPFAILURE);
  EXPECT_EQ(rpc_createerr.cf_error.re_status, RPC_TIMEDOUT);
  EXPECT_NE(RpcCreateErrorText("query").find("Port mapper failure"), std::string::npos);
}

TEST_F(Portmapper, UnreachablePortmapperFailsAndResetsThePort) {
  for (const char* transport : {"udp", "tcp"}) {
    setenv("RPCTRANSPORT", transport, 1);
    sockaddr_in a = Address(kOfflineHost);
    EXPECT_EQ(ztrpc::detail::PmapGetPortAt(&a, server().port(), 999, 1, IPPROTO_UDP, timeval{2, 0}), 0)
        << transport;
    // The exact status is left open, since TCP can already fail while connecting and UDP not until
    // the call.
    EXPECT_NE(rpc_createerr.cf_stat, RPC_SUCCESS);
    EXPECT_EQ(a.sin_port, 0);
  }
}

}  // namespace
