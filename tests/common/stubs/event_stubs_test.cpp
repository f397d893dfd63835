// The event, mail-user, gateway-user, notice-board and reply-address stubs
// against the test server, and the event datagrams a subscription asks for.
#include "common/stubs/event_stubs.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stubs/alpha_stubs.h"
#include "common/xdr/document_records.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/alpha_families.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::Set;
using zttest::ClientPtr;
using zttest::HostState;
using zttest::kHost;

class EventStubs : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    server().WithHost(kHost, [](HostState& h) { h.AddUser("ANNA", "pw"); });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }

  // Returns the login that a subscription has to carry, or 0 with a recorded failure when the call
  // gets no answer.
  int32_t LogOn() {
    a_login_i in{};
    Set(in.user, "ANNA");
    Set(in.password, "pw");
    a_login_o* out = a_login_1(&in, client_.get());
    EXPECT_NE(out, nullptr);
    return out == nullptr ? 0 : out->login;
  }

  ClientPtr client_;
};

// A UDP socket on loopback that waits for one event datagram.
class EventSocket {
 public:
  EventSocket() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address has port 0, so the kernel picks a free one here. It is known only after the
    // bind, which is why getsockname follows and fills address_ for ip() and port().
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof address_;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length);
  }
  ~EventSocket() { close(fd_); }

  // As the client's event socket holds them.
  int32_t ip() const { return static_cast<int32_t>(address_.sin_addr.s_addr); }
  // Port and address stay in network byte order. The cast keeps the 16 bits, so a high port may
  // look negative as a short.
  short port() const { return static_cast<short>(address_.sin_port); }

  // Waits for one datagram and decodes it into event. A timeout, a poll or socket error, an empty
  // datagram and one that does not decode all give false.
  bool Receive(a_event* event, int timeout_ms = 2000) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) != 1) return false;
    char buffer[256];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    XDR x;
    // The stream is limited to the n bytes received, so a datagram that is too short fails to
    // decode instead of reading leftover buffer contents.
    xdrmem_create(&x, buffer, static_cast<u_int>(n), XDR_DECODE);
    const bool ok = xdr_a_event(&x, event);
    xdr_destroy(&x);
    return ok;
  }

 private:
  int fd_ = -1;
  sockaddr_in address_{};
};

TEST_P(EventStubs, SubscriptionReceivesTheEventsItsFilterTakes) {
  // The socket has to be bound before the request is filled, because the subscription names its
  // address and port as the target.
  EventSocket socket;
  a_subscribe_i in{};
  in.login = LogOn();
  in.ip = socket.ip();
  in.port = socket.port();
  in.short1 = 1;
  // The filter has two parts, the kind of event and the pot: a document change in the received pot
  // passes, the same change in the send pot does not.
  in.filter.kind = AEST_DOC_CHANGE;
  in.filter.u.doc.pot = A_POT_RECEIVED;
  short* status = a_subscribe_1(&in, client_.get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(*status, 0);

  ts_a_event other{};
  other.kind = AEST_DOC_CHANGE;
  other.ts_a_event_u.doc.pot = A_POT_SENT;
  other.ts_a_event_u.doc.faxid = 1;
  ts_a_event wanted{};
  wanted.kind = AEST_DOC_CHANGE;
  wanted.ts_a_event_u.doc.pot = A_POT_RECEIVED;
  wanted.ts_a_event_u.doc.faxid = 42;
  // The event for the send pot goes to nobody and the other to one subscriber. The numbers 1 and
  // 42 tell them apart, so receiving 42 proves the right one arrived.
  EXPECT_EQ(server().ReadHost<int>(kHost, [&](HostState& h) { return zttest::SendEvent(h, other); }), 0);
  EXPECT_EQ(server().ReadHost<int>(kHost, [&](HostState& h) { return zttest::SendEvent(h, wanted); }), 1);
  a_event event{};
  ASSERT_TRUE(socket.Receive(&event));
  EXPECT_EQ(event.kind, AEST_DOC_CHANGE);
  EXPECT_EQ(event.u.doc.faxid, 42);

  // The subscription is cancelled by repeating its login, address, port and filter. The event that
  // reached one subscriber before then reaches none.
  a_unsubscribe_i off{};
  off.login = in.login;
  off.ip = in.ip;
  off.port = in.port;
  off.filter = in.filter;
  status = a_unsubscribe_1(&off, client_.get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(server().ReadHost<int>(kHost, [&](HostState& h) { return zttest::SendEvent(h, wanted); }), 0);
}

TEST_P(EventStubs, SubscriptionNeedsALogon) {
  a_subscribe_i in{};
  // This test never logs on. The call still gets through, and the refusal is in the status.
  in.login = 999;
  short* status = a_subscribe_1(&in, client_.get());
  ASSERT_NE(status, nullptr);
  EXPECT_NE(*status, 0);
}

TEST_P(EventStubs, MailUserLinesAreFoundByExtensionAndRemovedByAddress) {
  // The record stored here has the type that the lookup returns. It is found by its extension but
  // deleted by its mail address, so the two stubs take different keys.
  a_get_muser_line_o line{};
  Set(line.mail, "anna@example.org");
  Set(line.extension, "EXT7");
  bool_t* ok = a_put_muser_1(&line, client_.get());
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(*ok);
  a_userid extension{};
  Set(extension, "EXT7");
  a_get_muser_line_o* found = a_get_muser_line_1(&extension, client_.get());
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->mail, "anna@example.org");
  a_del_muser_i gone{};
  Set(gone.mail, "anna@example.org");
  ok = a_del_muser_1(&gone, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(*ok);
  // After the deletion the lookup still answers, with an empty mail field, so a non-null pointer
  // does not mean a line was found.
  found = a_get_muser_line_1(&extension, client_.get());
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->mail, "");
}

struct LookupCase {
  const char* name;
  int32_t version;
  int32_t answer_version;  // of the gateway user in the answer
};

// A separate suite on the same fixture, instantiated by itself at the end.
class GatewayLookup : public EventStubs {};

TEST_P(GatewayLookup, EveryLookupVersionFindsTheUserByItsKey) {
  a_put_gwuser_i user{};
  user.version = 1;
  Set(user.u.v1.type, "SMTP");
  Set(user.u.v1.mail, "anna@example.org");
  Set(user.u.v1.extension, "12345678901234567890");
  user.u.v1.number = 3;
  short* status = a_put_gwuser_1(&user, client_.get());
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(*status, 0);

  // Request version and answer version are numbered separately: requests 0 and 3 look up by mail,
  // 1 and 2 by extension, and the successful answers are in record version 0 for request 0 and
  // version 1 for 2 and 3.
  const LookupCase cases[] = {{"by mail", 0, 0}, {"by short extension", 1, 0}, {"by extension", 2, 1}, {"by mail, newer", 3, 1}};
  for (const LookupCase& c : cases) {
    a_get_gwuser_i in{};
    in.version = c.version;
    switch (c.version) {
      case 0:
        Set(in.u.v0.type, "SMTP");
        Set(in.u.v0.mail, "anna@example.org");
        break;
      case 1:
        Set(in.u.v1.type, "SMTP");
        // These are the first ten of the stored twenty digits. The key has to match as a whole,
        // not as a prefix, so this lookup ends with status 25.
        Set(in.u.v1.extension, "1234567890");
        break;
      case 2:
        Set(in.u.v2.type, "SMTP");
        Set(in.u.v2.extension, "12345678901234567890");
        break;
      default:
        Set(in.u.v3.type, "SMTP");
        Set(in.u.v3.mail, "anna@example.org");
        break;
    }
    a_get_gwuser_o* out = a_get_gwuser_1(&in, client_.get());
    ASSERT_NE(out, nullptr) << c.name;
    const std::string expected = c.version == 1 ? "" : "anna@example.org";
    if (c.version == 1) {
      EXPECT_EQ(out->status, 25) << "a 10-character key names another user";
      continue;
    }
    EXPECT_EQ(out->status, 0) << c.name;
    EXPECT_EQ(out->user.version, c.answer_version) << c.name;
    // The two record versions keep the mail field in different arms of u, so the arm is chosen by
    // the version the answer should have.
    EXPECT_STREQ(c.answer_version == 0 ? out->user.u.v0.mail : out->user.u.v1.mail, expected.c_str()) << c.name;
  }
}

TEST_P(EventStubs, GatewayUserListAndDeletion) {
  // Stored as b, a, c. The list below starts at b@x, includes it and is sorted by mail, so it
  // gives b@x and c@x and leaves out a@x.
  for (const char* mail : {"b@x", "a@x", "c@x"}) {
    a_put_gwuser_i user{};
    Set(user.u.v0.type, "SMTP");
    Set(user.u.v0.mail, mail);
    Set(user.u.v0.extension, "E");
    short* status = a_put_gwuser_1(&user, client_.get());
    ASSERT_NE(status, nullptr);
  }
  a_get_gwuser_ll_i in{};
  Set(in.u.v0.type, "SMTP");
  Set(in.u.v0.start_mail, "b@x");
  in.u.v0.count = 10;
  a_get_gwuser_ll_o* out = a_get_gwuser_ll_1(&in, client_.get());
  ASSERT_NE(out, nullptr);
  std::vector<std::string> mails;
  for (const a_gwuser_node* n = out->list; n != nullptr; n = n->next) mails.emplace_back(n->user.u.v0.mail);
  EXPECT_EQ(mails, (std::vector<std::string>{"b@x", "c@x"}));
  xdr_free(ztxdr::Proc(xdr_a_get_gwuser_ll_o), reinterpret_cast<char*>(out));
  a_del_gwuser_i gone{};
  Set(gone.u.v0.type, "SMTP");
  Set(gone.u.v0.mail, "a@x");
  short* status = a_del_gwuser_1(&gone, client_.get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(*status, 0);
  // The same deletion again: the entry is gone, so the status changes from 0 to 25.
  status = a_del_gwuser_1(&gone, client_.get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(*status, 25);
}

TEST_P(EventStubs, NoticeBoardKeepsEntriesPerColour) {
  for (const char* text : {"erste", "zweite"}) {
    a_put_board_i in{};
    in.colour = 2;
    Set(in.user, "ANNA");
    Set(in.text, text);
    bool_t* ok = a_put_board_1(&in, client_.get());
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(*ok);
  }
  // The whole board of one colour comes in the order of posting, the oldest entry first.
  short colour = 2;
  a_boardl* board = a_get_board_1(&colour, client_.get());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->count, 2);
  ASSERT_NE(board->list, nullptr);
  EXPECT_STREQ(board->list->text, "erste");
  xdr_free(ztxdr::Proc(xdr_a_boardl), reinterpret_cast<char*>(board));
  a_get_boardl_i last{};
  last.colour = 2;
  // Asks for the last entry alone, so "erste" drops out and "zweite" is left.
  last.value = 1;
  a_get_boardl_o* newest = a_get_boardl_1(&last, client_.get());
  ASSERT_NE(newest, nullptr);
  ASSERT_EQ(newest->count, 1);
  EXPECT_STREQ(newest->list->text, "zweite");
  xdr_free(ztxdr::Proc(xdr_a_get_boardl_o), reinterpret_cast<char*>(newest));
}

TEST_P(EventStubs, ReplyAddressAppliesOnlyWhereOneIsStored) {
  server().WithHost(kHost, [](HostState& h) {
    // The key joins the kind, the number, the user and the host, and the request below has to
    // match in all four to get the stored address.
    h.store.reply_addresses[{6, "+4917011", "ANNA", kHost}] = {"+4989999", "", false};
  });
  a_get_reply_addr_i in{};
  in.u.v0.short1 = 6;
  Set(in.u.v0.text, "+4917011");
  Set(in.u.v0.id, "ANNA");
  Set(in.u.v0.host, kHost);
  a_get_reply_addr_o* out = a_get_reply_addr_1(&in, client_.get());
  ASSERT_NE(out, nullptr);
  EXPECT_FALSE(out->entry.u.v0.flag);
  EXPECT_STREQ(out->entry.u.v0.key.text, "+4989999");
  // Nothing is stored for this number, so the answer returns it unchanged with the flag set. A
  // cleared flag, as above, means the text is a stored reply address.
  Set(in.u.v0.text, "+4917022");
  out = a_get_reply_addr_1(&in, client_.get());
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->entry.u.v0.flag);
  EXPECT_STREQ(out->entry.u.v0.key.text, "+4917022");
}

INSTANTIATE_TEST_SUITE_P(Transports, EventStubs, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });
// GatewayLookup inherits the fixture but not its instantiation, so its test would not run without
// this line.
INSTANTIATE_TEST_SUITE_P(Transports, GatewayLookup, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
