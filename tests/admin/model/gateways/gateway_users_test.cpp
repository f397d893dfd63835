// GatewayUsers, GatewayUser and GatewayUsersView over the master's gateway
// user procedures, at an old and a new compatibility level.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/admin/model/gateways/gateways_fixture.h"

namespace zt::admin::testing {
namespace {

// Number of the list procedure in the vovor program, used to count how many blocks a view fetches.
constexpr uint32_t kGetList = 111;

// The parameter is the compatibility level. Each test runs once for every level, and the level
// decides which kind of record, and so which extension width, is in use.
class GatewayUsersTest : public GatewaysTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    GatewaysTest::SetUp();
    // Level 8 keeps the session that GatewaysTest::SetUp leaves; the others log on again at their
    // own level.
    if (GetParam() != 8) LogOnAtLevel(GetParam());
  }
  ComPtr<IGatewayUser> Item(IGatewayUsers* users, const std::string& mail) {
    ComPtr<IGatewayUser> user;
    EXPECT_EQ(users->get_Item(Bstr(mail), user.Put()), S_OK) << TakeError().description;
    return user;
  }
  static std::string Mail(int i) {
    char mail[32];
    std::snprintf(mail, sizeof mail, "user%02d@example.org", i);
    return mail;
  }
  // Mail addresses handed out by moves of the view, until one gives null.
  static std::vector<int> Walk(IGatewayUsersView* view, HRESULT (IGatewayUsersView::*first)(IGatewayUser**),
                               HRESULT (IGatewayUsersView::*next)(IGatewayUser**)) {
    std::vector<int> seen;
    ComPtr<IGatewayUser> user;
    HRESULT hr = (view->*first)(user.Put());
    // Stops on a failure as well as on the null at the end. The check after the loop tells them
    // apart, so a broken walk does not pass for a short list.
    while (SUCCEEDED(hr) && user) {
      seen.push_back(std::stoi(MailOf(user.Get()).substr(4, 2)));
      hr = (view->*next)(user.Put());
    }
    EXPECT_EQ(hr, S_OK);
    return seen;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    // Both ends are included and the direction follows from them: Range(40, 1) counts down from 40
    // to 1.
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) r.push_back(i);
    return r;
  }
};

TEST_P(GatewayUsersTest, AnUnknownMailAddressIsANewEntryUntilAdded) {
  ComPtr<IGatewayUsers> users = UsersOf("SMTP");
  ComPtr<IGatewayUser> user = Item(users.Get(), "jo@example.org");
  EXPECT_EQ(IsNew(user.Get()), TRUE);
  EXPECT_EQ(MailOf(user.Get()), "jo@example.org");
  EXPECT_EQ(ExtensionOf(user.Get()), "");
  ASSERT_EQ(user->put_MatchExtension(Bstr("123456789012345678901234")), S_OK);
  // The newer records carry 20 characters, the older 10.
  const std::string kept = GetParam() >= 7 ? "12345678901234567890" : "1234567890";
  EXPECT_EQ(ExtensionOf(user.Get()), kept);
  ASSERT_EQ(users->Add(user.Get()), S_OK) << TakeError().description;
  // Add changes the state of the very object passed in; it need not be fetched again.
  EXPECT_EQ(IsNew(user.Get()), FALSE);
  EXPECT_EQ(StoredExtension("SMTP", "jo@example.org"), kept);
  // Entries are stored per address type, so the same mail address under SAP stays unknown.
  EXPECT_EQ(StoredExtension("SAP", "jo@example.org"), "<none>");

  // A fresh collection is used so that the values come from the master and not from the object
  // just added.
  ComPtr<IGatewayUser> again = Item(UsersOf("SMTP").Get(), "jo@example.org");
  EXPECT_EQ(IsNew(again.Get()), FALSE);
  EXPECT_EQ(ExtensionOf(again.Get()), kept);
  ASSERT_EQ(users->Remove(again.Get()), S_OK);
  EXPECT_EQ(IsNew(again.Get()), TRUE);
  EXPECT_EQ(StoredExtension("SMTP", "jo@example.org"), "<none>");
}

TEST_P(GatewayUsersTest, AnEntryKeepsTheWidthOfTheKindTheMasterSent) {
  SeedGatewayUser("NOTES", "ann@example.org", "4711");
  ComPtr<IGatewayUser> user = Item(UsersOf("NOTES").Get(), "ann@example.org");
  EXPECT_EQ(ExtensionOf(user.Get()), "4711");
  ASSERT_EQ(user->put_MatchExtension(Bstr(std::string(25, '9'))), S_OK);
  EXPECT_EQ(ExtensionOf(user.Get()).size(), GetParam() >= 7 ? 20u : 10u);
  // A null BSTR counts as an empty string and clears the extension.
  ASSERT_EQ(user->put_MatchExtension(nullptr), S_OK);
  EXPECT_EQ(ExtensionOf(user.Get()), "");
}

TEST_P(GatewayUsersTest, RemovingANeverSavedEntryStillAsksTheMaster) {
  ComPtr<IGatewayUsers> users = UsersOf("SAP");
  ComPtr<IGatewayUser> user = Item(users.Get(), "nobody@example.org");
  const int before = Calls("vovor", 98);
  EXPECT_EQ(users->Remove(user.Get()), E_FAIL);
  // Exactly one more delete call: the refusal comes from the master, and Remove does not decide by
  // itself from the entry being new.
  EXPECT_EQ(Calls("vovor", 98), before + 1);
  EXPECT_EQ(TakeError().description.rfind("o_del_gwuser_1: ", 0), 0u);
  // These two are refused as bad arguments: a missing user, and a lookup without a mail address.
  EXPECT_EQ(users->Add(nullptr), E_INVALIDARG);
  ComPtr<IGatewayUser> empty;
  EXPECT_EQ(users->get_Item(Bstr(""), empty.Put()), E_INVALIDARG);
}

TEST_P(GatewayUsersTest, AServerStatusOtherThanFoundOrMissingFailsTheLookup) {
  server().SetFault("vovor", 112, zttest::Fault::Refuse(3));
  ComPtr<IGatewayUser> user;
  EXPECT_EQ(UsersOf("SMTP")->get_Item(Bstr("jo@example.org"), user.Put()), E_FAIL);
  EXPECT_FALSE(user);
  const std::string text = TakeError().description;
  EXPECT_EQ(text.rfind("o_get_gwuser_1: ", 0), 0u) << text;
  // The message must say something after the procedure name, but the wording of the status is left
  // open.
  EXPECT_GT(text.size(), std::string("o_get_gwuser_1: ").size());
}

TEST_P(GatewayUsersTest, FortyUsersPageForwardInBlocksOfSixteen) {
  for (int i = 1; i <= 40; ++i) SeedGatewayUser("SMTP", Mail(i), std::to_string(i));
  // A user of another type, which must not turn up in the SMTP walk.
  SeedGatewayUser("SAP", "other@example.org", "1");
  ComPtr<IGatewayUsersView> view;
  ASSERT_EQ(UsersOf("SMTP")->get_CreateView(view.Put()), S_OK);
  const int before = Calls("vovor", kGetList);
  // The blocks hold 1 to 16, 16 to 31 and 31 to 40. Each later block starts with the entry already
  // shown, which has to be dropped or it would appear twice.
  EXPECT_EQ(Walk(view.Get(), &IGatewayUsersView::get_GetFirst, &IGatewayUsersView::get_GetNext), Range(1, 40));
  // From the empty key, then from entries 16 and 31 (each dropped), then
  // from entry 40, which finds nothing more.
  EXPECT_EQ(Calls("vovor", kGetList), before + 4);
  ComPtr<IGatewayUser> user;
  EXPECT_EQ(view->get_GetNext(user.Put()), S_OK);
  EXPECT_FALSE(user);
  // Once GetNext has run off the end the view has no current entry, so GetPrevious gives null too,
  // and neither call asks the master again.
  EXPECT_EQ(view->get_GetPrevious(user.Put()), S_OK);
  EXPECT_FALSE(user);
  EXPECT_EQ(Calls("vovor", kGetList), before + 4);
}

TEST_P(GatewayUsersTest, FortyUsersPageBackwardToTheFirst) {
  for (int i = 1; i <= 40; ++i) SeedGatewayUser("SMTP", Mail(i), std::to_string(i));
  ComPtr<IGatewayUsersView> view;
  ASSERT_EQ(UsersOf("SMTP")->get_CreateView(view.Put()), S_OK);
  EXPECT_EQ(Walk(view.Get(), &IGatewayUsersView::get_GetLast, &IGatewayUsersView::get_GetPrevious), Range(40, 1));
}

TEST_P(GatewayUsersTest, ACloneContinuesFromTheSameEntry) {
  for (int i = 1; i <= 20; ++i) SeedGatewayUser("SMTP", Mail(i), "x");
  ComPtr<IGatewayUsersView> view;
  ASSERT_EQ(UsersOf("SMTP")->get_CreateView(view.Put()), S_OK);
  ComPtr<IGatewayUser> user;
  ASSERT_EQ(view->get_GetFirst(user.Put()), S_OK);
  // GetFirst and fifteen moves reach entry 16, the last of the first block, so the clone's next
  // move has to fetch a block of its own from the copied position.
  for (int i = 0; i < 15; ++i) ASSERT_EQ(view->get_GetNext(user.Put()), S_OK);
  EXPECT_EQ(MailOf(user.Get()), Mail(16));
  ComPtr<IGatewayUsersView> copy;
  ASSERT_EQ(view->Clone(copy.Put()), S_OK);
  ASSERT_EQ(copy->get_GetNext(user.Put()), S_OK);
  EXPECT_EQ(MailOf(user.Get()), Mail(17));
  // The clone's move to 17 has not touched the original, which still stands on 16 and steps back
  // to 15.
  ASSERT_EQ(view->get_GetPrevious(user.Put()), S_OK);
  EXPECT_EQ(MailOf(user.Get()), Mail(15));
}

TEST_P(GatewayUsersTest, AnAddressWithoutUsersGivesAnEmptyView) {
  // One user exists under another type, so the empty view comes from the choice of type and not
  // from an empty store.
  SeedGatewayUser("SMTP", Mail(1), "x");
  ComPtr<IGatewayUsersView> view;
  ASSERT_EQ(UsersOf("EXCHANGE")->get_CreateView(view.Put()), S_OK);
  ComPtr<IGatewayUser> user;
  EXPECT_EQ(view->get_GetFirst(user.Put()), S_OK);
  EXPECT_FALSE(user);
  EXPECT_EQ(view->get_GetLast(user.Put()), S_OK);
  EXPECT_FALSE(user);
}

INSTANTIATE_TEST_SUITE_P(Levels, GatewayUsersTest, ::testing::Values(6, 7, 8),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           // Names the runs Level6, Level7 and Level8; GoogleTest allows only
                           // letters, digits and underscores here.
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace zt::admin::testing
