// Values the session reads from the server: the block size, the phone book
// block, numbers unique on the server, and the transport of its client.
#include <netinet/in.h>

#include "common/rpc/default_transport.h"
#include "tests/mapi/providers/session_fixture.h"

namespace zttest {
namespace {

// Each test rewrites the fake server's configuration, counters or faults, logs a session in and
// compares what the session then reports. The order matters: a value is set before the login whose
// session is to show it. Block sizes, numbers and the transport are asked of the live session or
// its client, while the default transport is read from process-wide state that a later login
// changes.
TEST_F(SessionTest, BlockSizesAreHeldWithinOneAndTheLargestSize) {
  struct Case {
    const char* value;  // null: no such value at the server
    LONG size;
  };
  const Case cases[] = {{"8192", 1488}, {"", 1488}, {"1000", 1000}, {"abc", 1488}, {"-5", 1488},
                        {"0", 1488},    {"1", 1},   {nullptr, 1488}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "<none>");
    server().WithHost(kHost, [&](HostState& h) {
      h.config.erase("TCPBLKSIZE");
      if (c.value) h.config["TCPBLKSIZE"] = c.value;
    });
    SessionPtr session(Login());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->UDPBlock(), c.size);
    EXPECT_EQ(session->UDPBlock(), c.size);
  }
}

TEST_F(SessionTest, AUdpSessionReadsTheUdpBlockSize) {
  // Both keys are set, and differently, so 512 can only have come from the UDP one; a TCP read
  // would give 1000.
  server().WithHost(kHost, [](HostState& h) {
    h.config["TCPBLKSIZE"] = "1000";
    h.config["UDPBLKSIZE"] = "512";
  });
  HRESULT hr;
  SessionPtr session(Login(&hr, TRUE, 0, FALSE, RPC_PROFILE_TRANSPORT_UDP));
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->UDPBlock(), 512);
}

TEST_F(SessionTest, PhonebookBlocksBelowTwoAreStoredAsTwo) {
  // The text "x" holds no number and ends at 2, just as "0" and "1" do.
  const std::pair<const char*, int32_t> cases[] = {{"0", 2}, {"1", 2}, {"2", 2}, {"40", 40}, {"x", 2}};
  for (const auto& [value, stored] : cases) {
    SCOPED_TRACE(value);
    const char* text = value;  // older clang cannot capture a structured binding
    server().WithHost(kHost, [&](HostState& h) { h.config["PHONEBOOKB"] = text; });
    SessionPtr session(Login());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->m_pShared->lPhonebookBlock, stored);
  }
}

TEST_F(SessionTest, NumbersComeFromTheUserProgramFromVersionTenOnAndFromTheNumberServiceBelow) {
  server().WithHost(kHost, [](HostState& h) {
    // The two counters start far apart, so the number returned tells which source answered.
    h.next_nue_nr = 500;
    h.next_number = 70;
  });
  {
    SessionPtr session(Login());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetNUE(), 500);
  }
  {
    ScopedEnv version("ZT_RPCVERSION", "9");
    SessionPtr session(Login());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetNUE(), 70);
  }
  // One call at each source shows that neither session asked the other source as well.
  EXPECT_EQ(Calls("alpha", 1008), 1);
  EXPECT_EQ(Calls("nue", 2), 1);
  // With the procedure unavailable the number is 0, so callers must take 0 as no number.
  server().SetFault("alpha", 1008, Fault::ProcUnavailable());
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->GetNUE(), 0);
}

TEST_F(SessionTest, TheTransportVariableOverridesTheProfileSetting) {
  {
    ScopedEnv transport("RPCTRANSPORT", "udp");
    HRESULT hr;
    SessionPtr session(Login(&hr, TRUE, 0, FALSE, RPC_PROFILE_TRANSPORT_TCP));
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->m_pClient->udp);
    EXPECT_STREQ(GetDefaultRPCTransport(), "udp");
  }
  // Without it the profile's setting is remembered for the list paging.
  HRESULT hr;
  SessionPtr session(Login(&hr, TRUE, 0, FALSE, RPC_PROFILE_TRANSPORT_UDP));
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->m_pClient->udp);
  EXPECT_STREQ(GetDefaultRPCTransport(), "udp");
  // The UDP session is still open here, yet the default turns to tcp: it follows the latest login,
  // not the open sessions.
  SessionPtr tcp(Login(&hr, TRUE, 0, FALSE, RPC_PROFILE_TRANSPORT_TCP));
  ASSERT_NE(tcp, nullptr);
  EXPECT_FALSE(tcp->m_pClient->udp);
  EXPECT_STREQ(GetDefaultRPCTransport(), "tcp");
}

}  // namespace
}  // namespace zttest
