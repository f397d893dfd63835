// User records over real RPC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stubs/alpha_stubs.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::Set;
using zttest::ClientPtr;
using zttest::HostState;
using zttest::kHost;

// Writes user records through the stubs and reads them back, and checks the user list, the
// substitute check and deletion. Each test starts with the same four users on the server, created
// directly in the host's state, and a client over the transport given by the parameter. Tests then
// work through that client, going to the server's state directly only to prepare substitutes or to
// confirm a deletion.
class UserTest : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      // The users are added out of name order, so the list test shows that the answer is sorted.
      for (const char* name : {"CARL", "ANNA", "BERT", "DORA"}) h.AddUser(name, "pw");
    });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }

  ClientPtr client_;
};

TEST_P(UserTest, UserRecordRoundTripsWithEightBitText) {
  a_user_rec rec{};
  Set(rec.UserName, "ANNA");
  Set(rec.Printer, "LP1");
  rec.Resolution = 5;
  for (int i = 0; i < 10; ++i) rec.Background[i] = 100 + i;
  rec.Priority = 2;
  rec.NotifyFlags = A_NOTIFY_MAIL_RECEIVED | A_NOTIFY_VOICE_FAILED;
  rec.UserValue1 = -1;
  // The literal is split because a hex escape takes every hex digit that follows: written in one
  // piece, \xdf and e would be read as the single escape \xdfe.
  Set(rec.UserText, "Gr\xfc\xdf" "e");
  Set(rec.MailAddress, "anna@example.org");
  Set(rec.PhoneSignalNumber, "0891234");
  bool_t* stored = a_put_user_1(&rec, client_.get());
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(*stored);

  a_userid name = "ANNA";
  a_user_rec* got = a_get_user_1(&name, client_.get());
  ASSERT_NE(got, nullptr);
  // Compares whole records, including the unused tail of each text field. This works because rec
  // starts zeroed, so the tails must come back as zeros too.
  EXPECT_EQ(std::memcmp(got, &rec, sizeof rec), 0);
}

TEST_P(UserTest, MasterRecordRoundTripsAndUnknownUserIsEmpty) {
  o_user_rec rec{};
  Set(rec.HostName, kHost);
  Set(rec.UserName, "BERT");
  Set(rec.Comment, "Buchhaltung");
  Set(rec.Substitute, "ANNA");
  rec.KeepCopy = TRUE;
  Set(rec.Barcode, "0907");
  rec.AdminPriority = 4;
  bool_t* stored = a_put_o_user_1(&rec, client_.get());
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(*stored);

  a_get_o_user_i key{};
  Set(key.host, kHost);
  Set(key.user, "BERT");
  o_user_rec* got = a_get_o_user_1(&key, client_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::memcmp(got, &rec, sizeof rec), 0);

  Set(key.user, "NOBODY");
  got = a_get_o_user_1(&key, client_.get());
  ASSERT_NE(got, nullptr);
  // An unknown user is no failed call: the answer is a record with an empty name.
  EXPECT_STREQ(got->UserName, "");
}

std::vector<std::string> Names(const a_get_system_userlist_o& list) {
  std::vector<std::string> names;
  for (const o_user_node* n = list.list; n != nullptr; n = n->next) names.emplace_back(n->user.UserName);
  return names;
}

TEST_P(UserTest, SystemUserListInNameOrderWholeAndInBlocks) {
  // The procedure takes no argument, hence the null pointer.
  a_get_system_userlist_o* all = a_get_system_userlist_1(nullptr, client_.get());
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->count, 4);
  EXPECT_EQ(Names(*all), (std::vector<std::string>{"ANNA", "BERT", "CARL", "DORA"}));
  xdr_free(ztxdr::Proc(xdr_a_get_system_userlist_o), reinterpret_cast<char*>(all));

  a_get_system_userlist_llb_i block{};
  Set(block.start_user, "BERT");
  Set(block.host, kHost);
  // The start user counts as part of the block, so two from BERT are BERT and CARL.
  block.count = 2;
  a_get_system_userlist_llb_o* forward = a_get_system_userlist_llb_1(&block, client_.get());
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(Names(*forward), (std::vector<std::string>{"BERT", "CARL"}));
  xdr_free(ztxdr::Proc(xdr_a_get_system_userlist_llb_o), reinterpret_cast<char*>(forward));
}

TEST_P(UserTest, SubstituteThatClosesACycleIsRefused) {
  // Sets up the chain BERT to CARL to ANNA.
  server().WithHost(kHost, [](HostState& h) {
    Set(h.users["BERT"].master.Substitute, "CARL");
    Set(h.users["CARL"].master.Substitute, "ANNA");
  });
  struct Case {
    const char* user;
    const char* substitute;
    bool accepted;
  } const cases[] = {{"ANNA", "BERT", false}, {"ANNA", "ANNA", false}, {"DORA", "BERT", true}, {"ANNA", "DORA", true}};
  for (const Case& c : cases) {
    a_check_cycle_i in{};
    Set(in.user, c.user);
    Set(in.substitute_host, kHost);
    Set(in.substitute_user, c.substitute);
    bool_t* ok = a_check_cycle_1(&in, client_.get());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(*ok != 0, c.accepted) << c.user << " <- " << c.substitute;
  }
}

TEST_P(UserTest, DeletedUserIsGone) {
  a_userid name = "DORA";
  bool_t* deleted = a_del_user_1(&name, client_.get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_TRUE(*deleted);
  // Asks the server's state rather than the stub, so the check does not depend on another
  // procedure.
  EXPECT_FALSE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.users.count("DORA") > 0; }));
}

INSTANTIATE_TEST_SUITE_P(Transports, UserTest, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
