// The transport rules: the portmapper query's transport and the default
// transport name of the connector's clients.
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstdlib>
#include <string>

#include "common/rpc/default_transport.h"
#include "common/rpc/pmap_getport.h"
#include "platform/base/debug_output.h"

namespace {

// Checks two choices that depend on RPCTRANSPORT: the protocol of the portmapper query and the
// name of the default transport. Each table case sets or clears the variable, asks for the choice
// and removes the variable in TearDown. The default name also depends on a profile setting, which
// lives outside the fixtures, so the case without one needs a process of its own.
void SetTransport(const char* value) {
  if (value != nullptr) {
    setenv("RPCTRANSPORT", value, 1);
  } else {
    unsetenv("RPCTRANSPORT");
  }
}

struct ProtocolCase {
  const char* name;
  const char* value;
  int protocol;
};

void PrintTo(const ProtocolCase& c, std::ostream* os) { *os << c.name; }

class PortmapperTransport : public ::testing::TestWithParam<ProtocolCase> {
 protected:
  // The environment belongs to the whole process; a value left here would reach later tests.
  void TearDown() override { unsetenv("RPCTRANSPORT"); }
};

TEST_P(PortmapperTransport, IsTcpOnlyForTcpInAnyCase) {
  SetTransport(GetParam().value);
  EXPECT_EQ(ztrpc::PortmapperProtocol(), GetParam().protocol);
}

// The whole value must match, whatever its case: "Tcp" selects TCP, while "tcp " with its trailing
// blank falls back to UDP, just as an unset variable does.
INSTANTIATE_TEST_SUITE_P(Cases, PortmapperTransport,
                         ::testing::Values(ProtocolCase{"Unset", nullptr, IPPROTO_UDP},
                                           ProtocolCase{"Lower", "tcp", IPPROTO_TCP},
                                           ProtocolCase{"Upper", "TCP", IPPROTO_TCP},
                                           ProtocolCase{"Mixed", "Tcp", IPPROTO_TCP},
                                           ProtocolCase{"TrailingBlank", "tcp ", IPPROTO_UDP},
                                           ProtocolCase{"Udp", "udp", IPPROTO_UDP},
                                           ProtocolCase{"Empty", "", IPPROTO_UDP}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DefaultCase {
  const char* name;
  const char* variable;  // RPCTRANSPORT; null: unset
  int setting;           // the profile's last choice
  const char* expected;
};

void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class DefaultTransport : public ::testing::TestWithParam<DefaultCase> {
 protected:
  // Runs after a failed expectation too, so the capture started in the test body ends either way.
  // The profile setting is not reset; each case sets its own.
  void TearDown() override {
    unsetenv("RPCTRANSPORT");
    DebugOutputStopCapture();
  }
};

TEST_P(DefaultTransport, PrefersTheVariableThenTheProfileAndTracesTheName) {
  SetTransport(GetParam().variable);
  RpcSetProfileTransport(GetParam().setting);
  // Capture starts after the setup, so the trace line found below comes from the call to
  // GetDefaultRPCTransport.
  DebugOutputStartCapture();
  EXPECT_STREQ(GetDefaultRPCTransport(), GetParam().expected);
  EXPECT_NE(DebugOutputTakeCaptured().find(std::string("!! rpctransport = ") + GetParam().expected + "\n"),
            std::string::npos);
}

// The first two cases give variable and profile opposite choices to show which one wins. "TcP"
// must come back with its case unchanged, unlike in the portmapper rule, where only a protocol
// number results.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultTransport,
                         ::testing::Values(DefaultCase{"VariableAsItStands", "TcP", RPC_PROFILE_TRANSPORT_UDP, "TcP"},
                                           DefaultCase{"VariableAnyValue", "udp", RPC_PROFILE_TRANSPORT_TCP, "udp"},
                                           DefaultCase{"ProfileUdp", nullptr, RPC_PROFILE_TRANSPORT_UDP, "udp"},
                                           DefaultCase{"ProfileTcp", nullptr, RPC_PROFILE_TRANSPORT_TCP, "tcp"},
                                           DefaultCase{"ProfileOther", nullptr, 7, "tcp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultTransportDeathTest, IsTcpBeforeTheProfileChoseOne) {
  // A newly started child has not seen the profile settings that the cases above make in this
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("RPCTRANSPORT");
        std::exit(std::string(GetDefaultRPCTransport()) == "tcp" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
