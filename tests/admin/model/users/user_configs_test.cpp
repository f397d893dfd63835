// UserConfigs and UserConfigsView over real RPC: a user's values listed,
// changed and deleted on a user server of the new and of the old database,
// the PIN's name listed without its value, remote users and lifetime.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::testing {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Works by default on the values of anna at the second host. The helpers check the result of each
// COM getter they wrap, so a failing call is reported even where a test looks just at the entries
// it gets back.
class UserConfigsTest : public UsersTest {
 protected:
  void SetUp() override {
    UsersTest::SetUp();
    SeedUser(zttest::kSecondHost, "anna");
  }
  // n values v01.. = "value 1".. of anna.
  static void SeedValues(int n) {
    for (int i = 1; i <= n; ++i) {
      char name[16];
      // The leading zero keeps the names in the order of their numbers when they are sorted as
      // text: v02 comes before v10.
      std::snprintf(name, sizeof name, "v%02d", i);
      SetUserValue(zttest::kSecondHost, "anna", name, "value " + std::to_string(i));
    }
  }
  // Leaves the user in user_, so that a test can ask the same object again or let go of it.
  // Without a user the result is a null collection.
  ComPtr<IUserConfigs> Configs(const std::string& host = zttest::kSecondHost, const std::string& user = "anna") {
    user_ = UserOf(host, user);
    ComPtr<IUserConfigs> configs;
    if (user_) {
      EXPECT_EQ(user_->get_UserConfigs(configs.Put()), S_OK) << TakeError().description;
    }
    return configs;
  }
  static std::pair<std::string, std::string> Entry(IUserConfig* item) {
    Bstr name, value;
    EXPECT_EQ(item->get_Name(name.Out()), S_OK);
    EXPECT_EQ(item->get_Value(value.Out()), S_OK);
    return {name.Text(), value.Text()};
  }
  // Follows a view from either end until it hands out a null item, which marks the end with S_OK
  // and not with an error. The limit of 100 entries keeps a view that does not end from hanging
  // the test.
  static Pairs Walk(IUserConfigsView* view, bool forward) {
    Pairs entries;
    ComPtr<IUserConfig> item;
    EXPECT_EQ(forward ? view->get_GetFirst(item.Put()) : view->get_GetLast(item.Put()), S_OK)
        << TakeError().description;
    while (item && entries.size() < 100) {
      entries.push_back(Entry(item.Get()));
      EXPECT_EQ(forward ? view->get_GetNext(item.Put()) : view->get_GetPrevious(item.Put()), S_OK)
          << TakeError().description;
    }
    return entries;
  }
  static ComPtr<IUserConfigsView> View(IUserConfigs* configs) {
    ComPtr<IUserConfigsView> view;
    EXPECT_EQ(configs->get_CreateView(view.Put()), S_OK) << TakeError().description;
    return view;
  }
  static ComPtr<IUserConfig> Item(IUserConfigs* configs, const char* name) {
    ComPtr<IUserConfig> item;
    EXPECT_EQ(configs->get_Item(Bstr(name), item.Put()), S_OK) << TakeError().description;
    return item;
  }
  // Builds the entries SeedValues stores, both bounds included, counting down when the first is
  // the larger: Numbered(1, 3) gives v01, v02, v03 and Numbered(3, 1) the reverse.
  static Pairs Numbered(int from, int to) {
    Pairs entries;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) {
      char name[16];
      std::snprintf(name, sizeof name, "v%02d", i);
      entries.emplace_back(name, "value " + std::to_string(i));
    }
    return entries;
  }

  // Keeps the user alive beyond Configs(); the lifetime test releases it early to see whether the
  // collection alone is enough.
  ComPtr<IUser> user_;
};

TEST_F(UserConfigsTest, ValuesArePagedBothWaysAndThePinIsListedWithoutItsValue) {
  SeedValues(20);
  SetUserValue(zttest::kSecondHost, "anna", "PINCODE", "1234");
  SeedUser(zttest::kSecondHost, "bob");
  // A walk that did not stop at anna's last value could run on into this one.
  SetUserValue(zttest::kSecondHost, "bob", "aaa", "of another user");
  ComPtr<IUserConfigs> configs = Configs();
  ASSERT_TRUE(configs);
  // The list is in byte order, where upper case precedes lower case, so PINCODE comes before v01.
  // Its value is blank although 1234 is stored.
  Pairs expected{{"PINCODE", ""}};
  for (auto& entry : Numbered(1, 20)) expected.push_back(entry);
  ComPtr<IUserConfigsView> view = View(configs.Get());
  EXPECT_EQ(Walk(view.Get(), true), expected);
  Pairs backward(expected.rbegin(), expected.rend());
  EXPECT_EQ(Walk(view.Get(), false), backward);
  EXPECT_EQ(Calls("alpha", 112, zttest::kSecondHost), 0) << "a new server needs no fall-back";
}

TEST_F(UserConfigsTest, SixteenValuesFillOnePageAndTheSeventeenthMoveEnds) {
  SeedValues(16);
  ComPtr<IUserConfigs> configs = Configs();
  ComPtr<IUserConfigsView> view = View(configs.Get());
  ComPtr<IUserConfig> item;
  ASSERT_EQ(view->get_GetFirst(item.Put()), S_OK);
  // Fifteen moves after the first reach v16, and all of them are served from the page already
  // read, so the log shows a single call of the listing procedure.
  for (int i = 0; i < 15; ++i) ASSERT_EQ(view->get_GetNext(item.Put()), S_OK);
  EXPECT_EQ(Entry(item.Get()).first, "v16");
  EXPECT_EQ(Calls("alpha", 146, zttest::kSecondHost), 1);
  // The move past v16 has to ask the server again, since a full page does not tell whether more
  // values follow. The answer to that second call ends the view.
  EXPECT_EQ(view->get_GetNext(item.Put()), S_OK);
  EXPECT_FALSE(item);
  EXPECT_EQ(Calls("alpha", 146, zttest::kSecondHost), 2);
}

TEST_F(UserConfigsTest, ItemsAreDetachedCopiesUntilAddAndRemoveDeletes) {
  SetUserValue(zttest::kSecondHost, "anna", "MAPICOVER", "7");
  SetUserValue(zttest::kSecondHost, "anna", "PINCODE", "1234");
  ComPtr<IUserConfigs> configs = Configs();
  ASSERT_TRUE(configs);
  EXPECT_EQ(Entry(Item(configs.Get(), "MAPICOVER").Get()), (std::pair<std::string, std::string>{"MAPICOVER", "7"}));
  // A name that is not stored still gives an item, with an empty value, instead of an error or
  // null.
  EXPECT_EQ(Entry(Item(configs.Get(), "NOTHING").Get()), (std::pair<std::string, std::string>{"NOTHING", ""}));
  EXPECT_EQ(Entry(Item(configs.Get(), "PINCODE").Get()).second, "");
  ComPtr<IUserConfig> item;
  EXPECT_EQ(configs->get_Item(Bstr(""), item.Put()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The Key is too short");

  ComPtr<IUserConfigsView> view = View(configs.Get());
  ASSERT_EQ(view->get_GetFirst(item.Put()), S_OK);
  // The change stays in the item. As it is released without Add, the server still holds 7.
  ASSERT_EQ(item->put_Value(Bstr("changed but not added")), S_OK);
  item.Reset();
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "MAPICOVER"), "7");

  item = Item(configs.Get(), "MAPICOVER");
  // The value is longer than the 80 characters the server keeps. It is cut to that length and Add
  // still reports success.
  ASSERT_EQ(item->put_Value(Bstr(std::string(90, 'x'))), S_OK);
  EXPECT_EQ(configs->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "MAPICOVER"), std::string(80, 'x'));
  EXPECT_EQ(configs->Remove(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "MAPICOVER"), "<missing>");
  EXPECT_EQ(configs->Add(nullptr), E_INVALIDARG);
  Bstr name;
  EXPECT_EQ(configs->get_UserName(name.Out()), S_OK);
  EXPECT_EQ(name.Text(), "anna");
}

// A user server of the old database lacks the newer procedures: every
// operation falls back to the older one, which the call log shows, and a
// start key longer than its names fails with the old database's text.
TEST_F(UserConfigsTest, AnOldUserServerIsServedThroughTheOlderProcedures) {
  SeedValues(18);
  // Values are seeded first and the host is then switched to the old database, so the listing
  // below has data but no newer procedure to read it with.
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.old_user_config = true; });
  ComPtr<IUserConfigs> configs = Configs();
  ASSERT_TRUE(configs);
  ComPtr<IUserConfigsView> view = View(configs.Get());
  EXPECT_EQ(Walk(view.Get(), true), Numbered(1, 18));
  // The 18 values take one call for 16, one for the other 2 and one that finds the end. The newer
  // procedure is tried again before each fall-back, so both counts are 3.
  EXPECT_EQ(Calls("alpha", 146, zttest::kSecondHost), 3) << "two pages and the end";
  EXPECT_EQ(Calls("alpha", 112, zttest::kSecondHost), 3);
  ComPtr<IUserConfig> item;
  // Reading from the end starts from a key of \xFF characters, which sorts behind the names. The
  // old database does not take a key of that length, so this direction fails while the forward
  // walk works.
  EXPECT_TRUE(FAILED(view->get_GetLast(item.Put())));
  ErrorReport error = TakeError();
  EXPECT_EQ(error.description.rfind("a_get_usrconf_ll_1 : \xFF\xFF", 0), 0u) << error.description;
  EXPECT_NE(error.description.find(" too long (old db)"), std::string::npos);

  // The log counts from earlier calls on, so the numbers are taken before the single-value
  // operations. Reading, Add and Remove together must then use each of the three older procedures
  // exactly once more.
  const int before[] = {Calls("alpha", 105, zttest::kSecondHost), Calls("alpha", 106, zttest::kSecondHost),
                        Calls("alpha", 107, zttest::kSecondHost)};
  item = Item(configs.Get(), "v03");
  EXPECT_EQ(Entry(item.Get()).second, "value 3");
  ASSERT_EQ(item->put_Value(Bstr("old db")), S_OK);
  EXPECT_EQ(configs->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "v03"), "old db");
  EXPECT_EQ(configs->Remove(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "v03"), "<missing>");
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Calls("alpha", 105 + i, zttest::kSecondHost) - before[i], 1);
}

// Ten characters is what the old database's names hold: such a name pages
// on, and is read, written and deleted, through the older procedures.
TEST_F(UserConfigsTest, AnOldUserServerTakesNamesOfExactlyTenCharacters) {
  Pairs seeded;
  for (int i = 1; i <= 18; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "TENCHARS%02d", i);
    seeded.emplace_back(name, "value " + std::to_string(i));
    SetUserValue(zttest::kSecondHost, "anna", name, seeded.back().second);
  }
  // The sixteenth name closes the first page and becomes the start key of the second, so its
  // length decides whether paging goes on. TENCHARS and two digits make exactly ten characters,
  // the longest the old database takes.
  ASSERT_EQ(seeded[15].first.size(), 10u);
  server().WithHost(zttest::kSecondHost, [](zttest::HostState& h) { h.old_user_config = true; });
  ComPtr<IUserConfigs> configs = Configs();
  ASSERT_TRUE(configs);
  EXPECT_EQ(Walk(View(configs.Get()).Get(), true), seeded) << "the second page starts from a name of ten";
  EXPECT_EQ(Calls("alpha", 112, zttest::kSecondHost), 3);

  ComPtr<IUserConfig> item = Item(configs.Get(), "TENCHARS07");
  EXPECT_EQ(Entry(item.Get()).second, "value 7");
  ASSERT_EQ(item->put_Value(Bstr("old db")), S_OK);
  EXPECT_EQ(configs->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "TENCHARS07"), "old db");
  EXPECT_EQ(configs->Remove(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(UserValue(zttest::kSecondHost, "anna", "TENCHARS07"), "<missing>");
}

TEST_F(UserConfigsTest, TheValuesOfARemoteUserFailCleanly) {
  SeedUserServer("far-away", "rrpc");
  SeedUser("far-away", "dora", "", false);
  // Getting the collection of a remote user still works. The refusal comes with the first
  // operation that would need the values themselves, both from the collection and from its view.
  ComPtr<IUserConfigs> configs = Configs("far-away", "dora");
  ASSERT_TRUE(configs);
  ComPtr<IUserConfig> item;
  EXPECT_EQ(configs->get_Item(Bstr("TSI"), item.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kRemoteRefusal);
  ComPtr<IUserConfigsView> view = View(configs.Get());
  EXPECT_EQ(view->get_GetFirst(item.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kRemoteRefusal);
  EXPECT_FALSE(item);
}

TEST_F(UserConfigsTest, ObjectsMadeOutsideTheirParentRefuse) {
  ComPtr<IUserConfigs> configs;
  // Created directly, the object has no user behind it. It can be made and held, but its
  // operations refuse with a text that names the property to use instead.
  ASSERT_EQ(CoCreateInstance(CLSID_UserConfigs, nullptr, CLSCTX_INPROC_SERVER, IID_IUserConfigs, configs.PutVoid()),
            S_OK);
  ComPtr<IUserConfig> item;
  EXPECT_EQ(configs->get_Item(Bstr("TSI"), item.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "The only way to get a UserConfigs object is the\r\nUser.UserConfigs property");
  // Starting from -1 shows that the 0 below was really written: without a parent GetClient
  // succeeds and gives 0.
  LONG client = -1;
  EXPECT_EQ(configs->GetClient(&client), S_OK);
  EXPECT_EQ(client, 0);
  ComPtr<IUserConfigsView> view;
  ASSERT_EQ(CoCreateInstance(CLSID_UserConfigsView, nullptr, CLSCTX_INPROC_SERVER, IID_IUserConfigsView,
                             view.PutVoid()),
            S_OK);
  EXPECT_EQ(view->get_GetFirst(item.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description,
            "The only way to get a UserConfigsView object is the\r\nUserConfigs.CreateView property");
}

// The user caches its values and the values refer to the user: holding
// either keeps both, releasing both leaves nothing alive.
TEST_F(UserConfigsTest, AUserAndItsValuesKeepEachOtherOnlyWhileHeld) {
  SeedValues(2);
  ComPtr<IUserConfigs> configs = Configs();
  ASSERT_TRUE(configs);
  ComPtr<IUserConfigs> again;
  ASSERT_EQ(user_->get_UserConfigs(again.Put()), S_OK);
  EXPECT_EQ(again.Get(), configs.Get()) << "cached";
  // This second reference has to go as well, or it would keep the collection alive past the final
  // check.
  again.Reset();
  // The test now holds the user only through the collection, and the walk below still has to reach
  // the server for anna's values.
  user_.Reset();
  ComPtr<IUserConfigsView> view = View(configs.Get());
  EXPECT_EQ(Walk(view.Get(), true), Numbered(1, 2)) << "the collection keeps its user";
  view.Reset();
  configs.Reset();
  // The root counts as a live object too. CanUnloadNow gives S_OK once no object is left, so a
  // user and a collection that kept each other alive through their mutual references would show up
  // here.
  root_.Reset();
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace zt::admin::testing
