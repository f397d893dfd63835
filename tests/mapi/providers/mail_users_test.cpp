// The mail-user lines of a gateway logon on servers of both generations,
// over real RPC, with what the server stored read on its side.
#include <gtest/gtest.h>

#include <string>

#include "mapi/providers/mail_users.h"
#include "tests/mapi/providers/session_fixture.h"

namespace zttest {
namespace {

// Procedures of the user program.
constexpr uint32_t kGetMailLine = 96, kPutMailLine = 97, kDeleteMailLine = 98;
constexpr uint32_t kPutGatewayUser = 120, kDeleteGatewayUser = 121, kGetGatewayUser = 134;

constexpr const char* kGateway = "NOTES";

// What a server keeps for one address: its line and key.
struct Kept {
  std::string line;
  std::string key;
  bool operator==(const Kept&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Kept& k) { return out << '"' << k.line << "\" key \"" << k.key << '"'; }

class MailUsersTest : public SessionTest {
 protected:
  // A session on a server of the interface version, with no lines, calls
  // or faults from before.
  SessionPtr OnVersion(int version) {
    server().ClearFaults();
    server().WithHost(kHost, [&](HostState& h) {
      h.compat_highest = version;
      h.store.mail_users.clear();
      h.store.gateway_users.clear();
      h.calls.clear();
    });
    HRESULT hr = S_OK;
    SessionPtr session(Login(&hr));
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(session->GetAlphaVersion(), version);
    return session;
  }
  // Every line the server keeps, in the form of its generation: below 10 the
  // mail-user table's lines; from 10 on "type|line" of the gateway users.
  static std::vector<Kept> KeptLines() {
    return server().ReadHost<std::vector<Kept>>(kHost, [](HostState& h) {
      std::vector<Kept> kept;
      for (const auto& [mail, line] : h.store.mail_users) kept.push_back({mail, Text(line.extension)});
      for (const auto& [key, user] : h.store.gateway_users) kept.push_back({key.first + "|" + key.second, user.extension});
      return kept;
    });
  }
  static int Calls(uint32_t procedure) {
    return server().ReadHost<int>(kHost, [&](HostState& h) { return h.CallCount("alpha", procedure); });
  }
  static std::string Read(CSession* session, const char* key) {
    char line[kMailUserLineSize] = "untouched";
    EXPECT_EQ(GetMailUser(session, kGateway, line, key), S_OK);
    return line;
  }
};

TEST_F(MailUsersTest, TheLineIsStoredInTheFormOfTheServersGeneration) {
  struct Case {
    int version;
    const char* line;
    const char* key;
    Kept stored;
    int keyLookups;  // calls of the generation's lookup
  };
  const Case table[] = {
      // The gateway's own prefix is kept (below 10) or taken into the type field.
      {9, "NOTES:anna@bau", "", {"NOTES:anna@bau", ""}, 0},
      {10, "NOTES:anna@bau", "", {"NOTES|anna@bau", ""}, 0},
      {13, "NOTES:anna@bau", "", {"NOTES|anna@bau", ""}, 0},
      // Another type's line gets the gateway's prefix, or stays as it is beside the type.
      {9, "SMTP:anna@bau.de", "K1", {"NOTES:SMTP:anna@bau.de", "K1"}, 1},
      {10, "SMTP:anna@bau.de", "K1", {"NOTES|SMTP:anna@bau.de", "K1"}, 1},
      // Keys of 15 characters: 10 below 13, whole from 13 on.
      {9, "anna", "ABCDEFGHIJKLMNO", {"NOTES:anna", "ABCDEFGHIJ"}, 1},
      {10, "anna", "ABCDEFGHIJKLMNO", {"NOTES|anna", "ABCDEFGHIJ"}, 1},
      {13, "anna", "ABCDEFGHIJKLMNO", {"NOTES|anna", "ABCDEFGHIJKLMNO"}, 1},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " line " << c.line << " key " << c.key);
    SessionPtr session = OnVersion(c.version);
    EXPECT_EQ(PutMailUser(session.get(), kGateway, c.line, c.key), S_OK);
    EXPECT_EQ(KeptLines(), std::vector<Kept>{c.stored});
    EXPECT_EQ(Calls(c.version < 10 ? kGetMailLine : kGetGatewayUser), c.keyLookups);
    EXPECT_EQ(Calls(c.version < 10 ? kPutMailLine : kPutGatewayUser), 1);
  }
}

TEST_F(MailUsersTest, BothGenerationsReadWholeLinesAndEmptyOnesForKeysWithoutALine) {
  for (int version : {9, 10, 13}) {
    SCOPED_TRACE(version);
    SessionPtr session = OnVersion(version);
    EXPECT_EQ(Read(session.get(), "NOBODY"), "");
    ASSERT_EQ(PutMailUser(session.get(), kGateway, "anna@bau", "K1"), S_OK);
    ASSERT_EQ(PutMailUser(session.get(), kGateway, "NOTES:bert@bau", "K2"), S_OK);
    EXPECT_EQ(Read(session.get(), "K1"), "NOTES:anna@bau");
    EXPECT_EQ(Read(session.get(), "K2"), "NOTES:bert@bau");
  }
}

TEST_F(MailUsersTest, APutReplacesTheKeysLineAndTheAddresssOlderLines) {
  for (int version : {9, 10, 13}) {
    SCOPED_TRACE(version);
    SessionPtr session = OnVersion(version);
    ASSERT_EQ(PutMailUser(session.get(), kGateway, "anna@bau", "K1"), S_OK);
    ASSERT_EQ(PutMailUser(session.get(), kGateway, "NOTES:bert@bau", "K1"), S_OK);  // the key's new line
    ASSERT_EQ(PutMailUser(session.get(), kGateway, "NOTES:bert@bau", "K2"), S_OK);  // the address's new key
    const std::string bert = version < 10 ? "NOTES:bert@bau" : "NOTES|bert@bau";
    EXPECT_EQ(KeptLines(), (std::vector<Kept>{{bert, "K2"}}));
    EXPECT_EQ(Read(session.get(), "K1"), "");
  }
}

TEST_F(MailUsersTest, AFailingDeletionFailsThePutOnBothGenerationsAndNothingIsPut) {
  struct Case {
    int version;
    uint32_t deletion;
    int after;  // deletions that pass first
    uint32_t put;
  };
  const Case table[] = {{9, kDeleteMailLine, 0, kPutMailLine},
                        {9, kDeleteMailLine, 1, kPutMailLine},
                        {10, kDeleteGatewayUser, 0, kPutGatewayUser},
                        {13, kDeleteGatewayUser, 0, kPutGatewayUser},
                        {13, kDeleteGatewayUser, 1, kPutGatewayUser}};
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " after " << c.after);
    SessionPtr session = OnVersion(c.version);
    server().SetFault("alpha", c.deletion, Fault::Drop().After(c.after).Times(1));
    EXPECT_EQ(PutMailUser(session.get(), kGateway, "anna@bau", ""), MAPI_E_NETWORK_ERROR);
    EXPECT_EQ(Calls(c.put), 0);
    EXPECT_TRUE(KeptLines().empty());
  }
}

TEST_F(MailUsersTest, ALineTheServerRefusesGivesMinusOne) {
  for (int version : {9, 10, 13}) {
    SCOPED_TRACE(version);
    SessionPtr session = OnVersion(version);
    server().SetFault("alpha", version < 10 ? kPutMailLine : kPutGatewayUser, Fault::Refuse(5));
    EXPECT_EQ(PutMailUser(session.get(), kGateway, "anna@bau", "K1"), static_cast<HRESULT>(-1));
    EXPECT_TRUE(KeptLines().empty());
  }
}

TEST_F(MailUsersTest, AServerThatCannotBeReachedGivesNetworkErrors) {
  for (int version : {9, 10}) {
    SCOPED_TRACE(version);
    SessionPtr session = OnVersion(version);
    server().SetFault("alpha", version < 10 ? kGetMailLine : kGetGatewayUser, Fault::Drop());
    char line[kMailUserLineSize] = "untouched";
    EXPECT_EQ(GetMailUser(session.get(), kGateway, line, "K1"), MAPI_E_NETWORK_ERROR);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(PutMailUser(session.get(), kGateway, "anna@bau", "K1"), MAPI_E_NETWORK_ERROR);
  }
}

TEST(HasKeyPrefixTest, TheTypeMustBeFollowedByAColonAndCaseCounts) {
  struct Case {
    const char* line;
    const char* type;
    BOOL prefixed;
  };
  const Case table[] = {{"NOTES:anna", "NOTES", TRUE},   {"NOTES", "NOTES", FALSE},
                        {"NOTESX:anna", "NOTES", FALSE}, {"notes:anna", "NOTES", FALSE},
                        {"NOT:anna", "NOTES", FALSE},    {"", "NOTES", FALSE}};
  for (const Case& c : table) EXPECT_EQ(HasKeyPrefix(c.line, c.type), c.prefixed) << c.line << " / " << c.type;
}

}  // namespace
}  // namespace zttest
