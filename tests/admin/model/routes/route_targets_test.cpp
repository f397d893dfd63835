// A route's targets over real RPC: a user of either user server, a group
// and a poll server; those the master no longer knows are forgotten, while a
// failure to ask leaves the target as it was.
#include <string>

#include "tests/admin/model/routes/routes_fixture.h"

namespace zt::admin::testing {
namespace {

// Checks how a route's user, group and poll server travel between the COM objects and the master's
// route table. SetUp puts the user "anna" and the group "sales" into the test server's state, then
// logs on, which fills the root_ and routes_ that the tests share. A test gets a route with Item,
// sets a target through a putref call, saves it with routes_->Add and reads the raw record back
// with Stored. Erasing the target from the master's state, or dropping one call, before the next
// getter tells a target that is gone from one that could not be asked for.
class RouteTargetsTest : public RoutesTest {
 protected:
  void SetUp() override {
    RoutesTest::SetUp();
    SeedUser(zttest::kSecondHost, "anna");
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      ts_o_group g{};
      zttest::SetText(g.name, "sales");
      h.admin.master.groups["sales"] = g;
    });
    // A test that needs another level calls LogOnAt again, which replaces both root_ and routes_.
    LogOnAt(7);
  }
  // An unknown name must give S_OK here too: NewTargetsAreRefused needs an item for "nogroup" to
  // hand to putref_Group.
  ComPtr<IGroup> GroupItem(const std::string& name) {
    ComPtr<IGroup> group;
    EXPECT_EQ(GroupsOf(root_.Get())->get_Item(Bstr(name), group.Put()), S_OK) << TakeError().description;
    return group;
  }
};

TEST_F(RouteTargetsTest, AUserOfAnotherServerIsStoredAndHandedBack) {
  ComPtr<IRoute> route = Item("to-anna");
  ASSERT_EQ(route->putref_User(UserOf(zttest::kSecondHost, "anna").Get()), S_OK) << TakeError().description;
  ASSERT_EQ(routes_->Add(route.Get()), S_OK) << TakeError().description;
  // Host and name together identify the user, so both must be in the record; the master's users
  // are keyed by that pair.
  EXPECT_EQ(zttest::Text(Stored("to-anna").user_host), zttest::kSecondHost);
  EXPECT_EQ(zttest::Text(Stored("to-anna").user_name), "anna");

  // Item asks the master again, so the user below is found from the stored host and name, not from
  // the object set above.
  route = Item("to-anna");
  ComPtr<IUser> user;
  ASSERT_EQ(route->get_User(user.Put()), S_OK) << TakeError().description;
  ASSERT_TRUE(user);
  EXPECT_EQ(NameOf(user.Get()), "anna");
  EXPECT_EQ(Text(user.Get(), &IUser::get_HostName), zttest::kSecondHost);

  // Null takes the target away, and having no user is then S_OK with a null pointer, not an error.
  ASSERT_EQ(route->putref_User(nullptr), S_OK);
  ASSERT_EQ(route->get_User(user.Put()), S_OK);
  EXPECT_FALSE(user);
}

TEST_F(RouteTargetsTest, AUserTargetReachesTheMasterInItsOwnFieldsInEveryLayout) {
  // Level 4 uses the unversioned calls, 6 sends kind 0 and 7 sends kind 1.
  for (int level : {4, 6, 7}) {
    SCOPED_TRACE("level " + std::to_string(level));
    LogOnAt(level);
    // A name for each level keeps a record from an earlier round from passing the checks of a
    // later one.
    const std::string name = "anna-" + std::to_string(level);
    ComPtr<IRoute> route = Item(name);
    ASSERT_EQ(route->putref_User(UserOf(zttest::kSecondHost, "anna").Get()), S_OK) << TakeError().description;
    ASSERT_EQ(routes_->Add(route.Get()), S_OK) << TakeError().description;
    const ts_a_route_v1 stored = Stored(name);
    EXPECT_EQ(zttest::Text(stored.user_host), zttest::kSecondHost);
    EXPECT_EQ(zttest::Text(stored.user_name), "anna");
    EXPECT_EQ(zttest::Text(stored.group_name), "");
  }
}

TEST_F(RouteTargetsTest, ADeletedUserIsForgottenAndTheRouteStoredWithout) {
  SeedRoute("to-anna", "", "", zttest::kSecondHost, "anna", "sales");
  // Only the user goes; the route's record still names anna.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.users.erase({zttest::kSecondHost, "anna"}); });
  ComPtr<IRoute> route = Item("to-anna");
  ComPtr<IUser> user;
  EXPECT_EQ(route->get_User(user.Put()), S_OK) << TakeError().description;
  EXPECT_FALSE(user);
  // Saving writes the forgotten target back as empty, host as well as name.
  ASSERT_EQ(routes_->Add(route.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(zttest::Text(Stored("to-anna").user_name), "");
  EXPECT_EQ(zttest::Text(Stored("to-anna").user_host), "");
  EXPECT_EQ(zttest::Text(Stored("to-anna").group_name), "sales") << "the group is a target of its own";
}

TEST_F(RouteTargetsTest, AFailureToAskKeepsTheUserAndTheGroup) {
  SeedRoute("to-anna", "", "", zttest::kSecondHost, "anna", "sales");
  ComPtr<IRoute> route = Item("to-anna");
  // The fault hits one call only, so the second get_User below reaches the master.
  server().SetFault("vovor", 4, zttest::Fault::Drop().Times(1));  // o_get_user_1
  ComPtr<IUser> user;
  EXPECT_NE(route->get_User(user.Put()), S_OK);
  EXPECT_FALSE(user);
  TakeError();
  server().SetFault("vovor", 32, zttest::Fault::Drop().Times(1));  // o_get_group_1
  ComPtr<IGroup> group;
  EXPECT_NE(route->get_Group(group.Put()), S_OK);
  EXPECT_FALSE(group);
  TakeError();

  // The same route object is asked again without a new Item, so the answer can only come from the
  // target it kept.
  ASSERT_EQ(route->get_User(user.Put()), S_OK) << TakeError().description;
  ASSERT_TRUE(user) << "the user was kept";
  EXPECT_EQ(NameOf(user.Get()), "anna");
  ASSERT_EQ(route->get_Group(group.Put()), S_OK) << TakeError().description;
  ASSERT_TRUE(group) << "the group was kept";

  // Once logged off, the getters must fail: S_OK with null would read as a route without targets.
  ASSERT_EQ(root_->LogOff(), S_OK);
  EXPECT_EQ(route->get_User(user.Put()), E_ACCESSDENIED);
  EXPECT_EQ(route->get_Group(group.Put()), E_ACCESSDENIED);
  TakeError();
}

TEST_F(RouteTargetsTest, AGroupIsStoredHandedBackAndForgottenWhenDeleted) {
  ComPtr<IRoute> route = Item("to-sales");
  ComPtr<IGroup> group;
  ASSERT_EQ(route->get_Group(group.Put()), S_OK) << "no group yet";
  EXPECT_FALSE(group);
  ASSERT_EQ(route->putref_Group(GroupItem("sales").Get()), S_OK) << TakeError().description;
  ASSERT_EQ(routes_->Add(route.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(zttest::Text(Stored("to-sales").group_name), "sales");
  route = Item("to-sales");
  ASSERT_EQ(route->get_Group(group.Put()), S_OK);
  ASSERT_TRUE(group);
  Bstr name;
  ASSERT_EQ(group->get_GroupName(name.Out()), S_OK);
  EXPECT_EQ(name.Text(), "sales");

  // The route handed this group out a moment ago, so the null below shows that get_Group asks
  // again and does not return a remembered group.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.groups.erase("sales"); });
  ASSERT_EQ(route->get_Group(group.Put()), S_OK);
  EXPECT_FALSE(group);
  ASSERT_EQ(routes_->Add(route.Get()), S_OK);
  EXPECT_EQ(zttest::Text(Stored("to-sales").group_name), "");
}

TEST_F(RouteTargetsTest, NewTargetsAreRefused) {
  ComPtr<IRoute> route = Item("target");
  EXPECT_EQ(route->putref_User(UserOf(zttest::kSecondHost, "nobody").Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "You must give a existing user here");
  EXPECT_EQ(route->putref_Group(GroupItem("nogroup").Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "You must give a existing group here");
  // An unknown server gets E_ACCESSDENIED, where an unknown user or group gets E_INVALIDARG.
  EXPECT_EQ(route->putref_PollServer(ServerItem("127.0.0.9").Get()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You must give a existing user server here");
}

TEST_F(RouteTargetsTest, APollServerMustBeAUserServerAndIsForgottenWhenItIsNoLonger) {
  // The host is entered as a device server only, so the refusal below is about its role, not about
  // a host the master has never heard of.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    ts_o_theta t{};
    zttest::SetText(t.host, "127.0.0.3");
    h.admin.master.device_servers["127.0.0.3"] = t;
  });
  ComPtr<IRoute> route = Item("poll");
  EXPECT_EQ(route->putref_PollServer(ServerItem("127.0.0.3").Get()), E_ACCESSDENIED) << "a device server only";
  EXPECT_EQ(TakeError().description, "You must give a existing user server here");
  ASSERT_EQ(route->putref_PollServer(ServerItem(zttest::kSecondHost).Get()), S_OK) << TakeError().description;
  ComPtr<IServer> poll;
  ASSERT_EQ(route->get_PollServer(poll.Put()), S_OK);
  ASSERT_TRUE(poll);
  Bstr host;
  ASSERT_EQ(poll->get_HostName(host.Out()), S_OK);
  EXPECT_EQ(host.Text(), zttest::kSecondHost);

  // Losing the user server role is enough for the route to drop the server, and the next Add
  // stores the field empty.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.user_servers.erase(zttest::kSecondHost); });
  ASSERT_EQ(route->get_PollServer(poll.Put()), S_OK);
  EXPECT_FALSE(poll);
  ASSERT_EQ(routes_->Add(route.Get()), S_OK);
  EXPECT_EQ(zttest::Text(Stored("poll").poll_server), "");
}

}  // namespace
}  // namespace zt::admin::testing
