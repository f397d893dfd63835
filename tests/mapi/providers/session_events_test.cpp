// Server events: the subscription over the session's event socket, the
// datagrams the server sends there passed on as notifications, and the
// datagrams that are not the server's or do not decode.
#include <arpa/inet.h>

#include <cstring>

#include "tests/mapi/providers/session_fixture.h"
#include "tests/server/alpha_families.h"

namespace zttest {
namespace {

constexpr uint32_t kSubscribeProc = 114, kUnsubscribeProc = 115;

ts_a_event DocEvent(short pot, int32_t faxid) {
  ts_a_event event{};
  event.kind = AEST_DOC_CHANGE;
  event.ts_a_event_u.doc.pot = pot;
  event.ts_a_event_u.doc.faxid = faxid;
  return event;
}

class SessionEventsTest : public SessionTest {
 protected:
  // The subscriber's address and port as the server holds them.
  static std::pair<uint32_t, uint16_t> Subscriber() {
    return server().ReadHost<std::pair<uint32_t, uint16_t>>(kHost, [](HostState& h) {
      const Subscription& s = h.store.subscriptions.at(0);
      return std::make_pair(s.ip, s.port);
    });
  }

  static int Send(const ts_a_event& event) {
    return server().ReadHost<int>(kHost, [&](HostState& h) { return SendEvent(h, event); });
  }
};

TEST_F(SessionEventsTest, SubscribedEventsArriveAsNotificationsOfTheEventKey) {
  RecordingSink& sink = NewSink();
  Subscribe(&sink, {"zentraEVENT"});
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(session->SubscribeDocChange(1, 42), S_OK);
  EXPECT_EQ(Calls("alpha", kSubscribeProc), 1);
  const auto [ip, port] = Subscriber();
  EXPECT_EQ(ntohl(ip), 0x7F000001u);  // the address that reaches the server
  EXPECT_EQ(Send(DocEvent(1, 42)), 1);
  const std::vector<HeardEvent> heard = sink.WaitFor(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].event, static_cast<ULONG>(AEST_DOC_CHANGE));
  ASSERT_EQ(heard[0].parameters.size(), 16u);
  a_event event;
  std::memcpy(&event, heard[0].parameters.data(), sizeof event);
  EXPECT_EQ(event.kind, AEST_DOC_CHANGE);
  EXPECT_EQ(event.u.doc.pot, 1);
  EXPECT_EQ(event.u.doc.faxid, 42);

  ASSERT_EQ(session->UnsubscribeDocChange(1, 42), S_OK);
  EXPECT_EQ(Calls("alpha", kUnsubscribeProc), 1);
  EXPECT_EQ(Send(DocEvent(1, 42)), 0);
}

TEST_F(SessionEventsTest, DatagramsFromElsewhereOrThatDoNotDecodeAreDropped) {
  RecordingSink& sink = NewSink();
  Subscribe(&sink, {"zentraEVENT"});
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(session->SubscribeTopfChange(2), S_OK);
  const auto [ip, port] = Subscriber();
  // A well-formed event, sent from another loopback address.
  uint8_t datagram[1024] = {};
  datagram[3] = AEST_BOARD_CHANGE;
  datagram[7] = 5;
  ASSERT_TRUE(SendDatagram(kSecondHost, ip, port, datagram, 8));
  // From the server's address: one that does not decode (a kind of none),
  // then the full 1024 bytes, which do.
  uint8_t bad[8] = {0, 0, 0, 9, 0, 0, 0, 0};
  ASSERT_TRUE(SendDatagram(kHost, ip, port, bad, sizeof bad));
  ASSERT_TRUE(SendDatagram(kHost, ip, port, datagram, sizeof datagram));
  const std::vector<HeardEvent> heard = sink.WaitFor(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].event, static_cast<ULONG>(AEST_BOARD_CHANGE));
  a_event event;
  std::memcpy(&event, heard[0].parameters.data(), sizeof event);
  EXPECT_EQ(event.u.colour, 5);
  host_.Hub().Flush();
  EXPECT_EQ(sink.Heard().size(), 1u);
}

TEST_F(SessionEventsTest, BelowVersionTenThereIsNoSocketAndSubscriptionsAskNothing) {
  ScopedEnv version("ZT_RPCVERSION", "9");
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->SubscribeTopfChange(1), S_OK);
  EXPECT_EQ(session->SubscribeBoardChange(3), S_OK);
  EXPECT_EQ(session->UnsubscribeTopfChange(1), S_OK);
  EXPECT_EQ(Calls("alpha", kSubscribeProc), 0);
  EXPECT_EQ(Calls("alpha", kUnsubscribeProc), 0);
}

TEST_F(SessionEventsTest, AFailedSubscriptionIsANetworkError) {
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  server().SetFault("alpha", kSubscribeProc, Fault::ProcUnavailable());
  EXPECT_EQ(session->SubscribeBoardChange(3), MAPI_E_NETWORK_ERROR);
}

TEST(EventModule, AReceiveWaitsWholeSecondsAndAnEmptyOneFindsNothing) {
  ZTEVHANDLE* ev = nullptr;
  ASSERT_EQ(ZTEVInit(&ev, "127.0.0.1"), S_OK);
  EXPECT_EQ(ev->ulAddress, 0x7F000001u);
  EXPECT_NE(ev->usPort, 0);
  a_event event{};
  EXPECT_EQ(ZTEVReceive(ev, &event, 999), MAPI_E_NOT_FOUND);  // no wait at all
  EXPECT_EQ(ZTEVReceive(nullptr, &event, 0), MAPI_E_NOT_FOUND);
  EXPECT_EQ(ZTEVSubscribe(ev, nullptr, 1, nullptr), S_OK);  // no filter: nothing to ask
  EXPECT_EQ(ZTEVClose(ev), 0);
  EXPECT_EQ(ZTEVClose(nullptr), 0);
}

}  // namespace
}  // namespace zttest
