// Users and UsersView over real RPC: the paging view forward and backward in
// blocks of 16 across several user servers, the collection's user-server
// client, hand-over refusals and lifetime.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::testing {
namespace {

// Drives Users, UsersView and User against seeded hosts and checks the outcome mainly by user
// name. The paging tests seed numbered users on kSecondHost, take a view through View and move it
// with Walk or Step, while Blocks counts the fetches those moves cost. The collection tests use
// the plain fixture and check which servers get a client, which calls are refused, how long
// objects keep each other alive and what clearing the user role removes. A view keeps its position
// between calls, so the order of the steps within a test matters.
constexpr const char* kThirdHost = "127.0.0.3";  // only on the master: its users follow kSecondHost's

// Two digits keep text order equal to number order up to 99: u09 sorts before u10, whereas u9
// would sort after it. The buffer fits any 32-bit int, since the letter, a sign, ten digits and
// the terminator take 13 bytes.
std::string Numbered(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "u%02d", i);
  return name;
}

std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> names;
  // Counts down when `from` is the larger: Numbers(3, 1) gives u03, u02, u01. Both ends are
  // included, so equal arguments give one name.
  for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) names.push_back(Numbered(i));
  return names;
}

class UsersViewTest : public UsersTest {
 protected:
  // n users u01.. on kSecondHost, with users of the hosts before and after it.
  void SeedNumbered(int n) {
    // The neighbours' names run against the host order: zz-before sorts after every u name and
    // aa-after before them. Ordering by name alone would therefore put them on the wrong side, and
    // a walk that leaves its host shows a foreign name.
    SeedUser(zttest::kHost, "zz-before");
    for (int i = 1; i <= n; ++i) SeedUser(zttest::kSecondHost, Numbered(i));
    SeedUser(kThirdHost, "aa-after", "", false);
  }
  ComPtr<IUsersView> View(const std::string& host = zttest::kSecondHost) {
    // users_ keeps the latest collection for tests that need it beside the view; another call to
    // View replaces it.
    users_ = UsersOf(host);
    ComPtr<IUsersView> view;
    if (users_) {
      EXPECT_EQ(users_->get_CreateView(view.Put()), S_OK) << TakeError().description;
    }
    return view;
  }
  // The names met by `first` and then `next` until null.
  static std::vector<std::string> Walk(IUsersView* view, HRESULT (IUsersView::*first)(IUser**),
                                       HRESULT (IUsersView::*next)(IUser**)) {
    std::vector<std::string> names;
    ComPtr<IUser> user;
    EXPECT_EQ((view->*first)(user.Put()), S_OK) << TakeError().description;
    // The limit of 100 names ends the loop even if a view never returns null; the comparison with
    // the expected list then fails.
    while (user && names.size() < 100) {
      names.push_back(NameOf(user.Get()));
      EXPECT_EQ((view->*next)(user.Put()), S_OK) << TakeError().description;
    }
    return names;
  }
  static std::string Step(IUsersView* view, HRESULT (IUsersView::*move)(IUser**)) {
    ComPtr<IUser> user;
    EXPECT_EQ((view->*move)(user.Put()), S_OK) << TakeError().description;
    // Turning null into text lets one expectation cover both a name and an end of the walk.
    // Reaching an end still has to return S_OK.
    return user ? NameOf(user.Get()) : std::string("<null>");
  }
  // The count keeps growing during a test, so the cost of a few moves is the difference between
  // two readings.
  static int Blocks() { return Calls("vovor", 85); }

  ComPtr<IUsers> users_;
};

TEST_F(UsersViewTest, FortyUsersArePagedForwardAndBackward) {
  SeedNumbered(40);
  ComPtr<IUsersView> view = View();
  ASSERT_TRUE(view);
  // With blocks of 16, the first fetch brings u01 to u16. A later block starts at the last known
  // name and drops it, which leaves 15 new ones, so this walk crosses boundaries after u16 and
  // after u31.
  EXPECT_EQ(Walk(view.Get(), &IUsersView::get_GetFirst, &IUsersView::get_GetNext), Numbers(1, 40));
  // The view cannot step back from beyond its end; GetFirst or GetLast has to fetch a page again.
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetPrevious), "<null>") << "an end empties the page";
  EXPECT_EQ(Walk(view.Get(), &IUsersView::get_GetLast, &IUsersView::get_GetPrevious), Numbers(40, 1));
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), "<null>");
}

TEST_F(UsersViewTest, APageBoundaryInTheMiddleOfAHostWorksBothWays) {
  SeedNumbered(20);
  ComPtr<IUsersView> view = View();
  ASSERT_TRUE(view);
  const int before = Blocks();
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetFirst), "u01");
  for (int i = 2; i <= 16; ++i) EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), Numbered(i));
  EXPECT_EQ(Blocks() - before, 1) << "names 1 to 16 come in one block";
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), "u17") << "the block from u16 drops u16";
  EXPECT_EQ(Blocks() - before, 2);
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetPrevious), "u16") << "back over the boundary";
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetPrevious), "u15");
  // Turning round at u15, just after crossing back, checks that the names at the boundary are
  // neither repeated nor skipped in the other direction.
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), "u16");
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), "u17");
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), "u18");
}

TEST_F(UsersViewTest, TheUsersOfTheNextHostEndThePage) {
  SeedNumbered(3);
  ComPtr<IUsersView> view = View();
  ASSERT_TRUE(view);
  // Three users do not fill a page, so aa-after of the next host may arrive in the same block. The
  // walk must stop where the host changes, not where the block ends.
  EXPECT_EQ(Walk(view.Get(), &IUsersView::get_GetFirst, &IUsersView::get_GetNext), Numbers(1, 3));
  // The same check from the host before: on the master zz-before is followed by the users of
  // kSecondHost, so the walk ends after one name.
  ComPtr<IUsersView> first_host = View(zttest::kHost);
  EXPECT_EQ(Walk(first_host.Get(), &IUsersView::get_GetFirst, &IUsersView::get_GetNext),
            std::vector<std::string>{"zz-before"});
}

TEST_F(UsersViewTest, AServerWithoutUsersAndAFreshViewGiveNull) {
  ComPtr<IUsersView> view = View();
  ASSERT_TRUE(view);
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), "<null>") << "nothing fetched yet";
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetPrevious), "<null>");
  // Moving a view that has no page must not cost a call, so the absolute count is still zero here.
  EXPECT_EQ(Blocks(), 0);
  // Having no users is a normal result: Step expects S_OK together with the null pointer.
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetFirst), "<null>");
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetLast), "<null>");
}

// A master that answers more entries than a page holds: the surplus is
// dropped and the walk still meets every user once.
TEST_F(UsersViewTest, AnAnswerLongerThanThePageIsBounded) {
  SeedNumbered(40);
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.user_block_size = 40; });
  ComPtr<IUsersView> view = View();
  ASSERT_TRUE(view);
  EXPECT_EQ(Walk(view.Get(), &IUsersView::get_GetFirst, &IUsersView::get_GetNext), Numbers(1, 40));
}

TEST_F(UsersViewTest, AFailedBlockFetchReportsAndEmptiesThePage) {
  SeedNumbered(3);
  ComPtr<IUsersView> view = View();
  ASSERT_TRUE(view);
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetFirst), "u01");
  // The fault is set only after the first page has arrived, so GetNext can still be served from
  // that page while GetLast has to fetch and fails.
  server().SetFault("vovor", 85, zttest::Fault::SystemError());
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), "u02") << "within the page nothing is fetched";
  ComPtr<IUser> user;
  EXPECT_TRUE(FAILED(view->get_GetLast(user.Put())));
  ErrorReport error = TakeError();
  // Searching backward from position 0 makes rfind a prefix test, so the text after the call's
  // name may vary.
  EXPECT_EQ(error.description.rfind("The RPC call failed.\r\no_get_user_llb_1", 0), 0u) << error.description;
  EXPECT_EQ(error.source, "UsersView");
  EXPECT_FALSE(user);
  server().ClearFaults();
  // The fault is cleared first, so this null shows that the failed fetch emptied the page, not
  // that another fetch failed.
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetNext), "<null>");
}

TEST_F(UsersViewTest, ACloneStandsWhereTheViewStandsAndEnumeratesToTheEnd) {
  SeedNumbered(20);
  ComPtr<IUsersView> view = View();
  ASSERT_TRUE(view);
  // One GetFirst and sixteen GetNext calls end on u17, the first new name of the second block, so
  // the clone has to take over a page that is not the first.
  for (int i = 0; i < 17; ++i) Step(view.Get(), i == 0 ? &IUsersView::get_GetFirst : &IUsersView::get_GetNext);
  ComPtr<IUsersView> clone;
  ASSERT_EQ(view->Clone(clone.Put()), S_OK);
  EXPECT_EQ(Step(clone.Get(), &IUsersView::get_GetNext), "u18");
  EXPECT_EQ(Step(view.Get(), &IUsersView::get_GetPrevious), "u16") << "the original did not move";

  ComPtr<IUnknown> unknown;
  // The enumerator comes from the collection, not from the moved view, so it must start at u01
  // wherever the view stands. Twenty users also take it past one block.
  ASSERT_EQ(users_->get__NewEnum(unknown.Put()), S_OK);
  ComPtr<IEnumVARIANT> items;
  ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, items.PutVoid()), S_OK);
  std::vector<std::string> names;
  VARIANT v;
  // With a request for one item the fetched count may be null, as S_OK alone says that an item
  // came; S_FALSE at the end stops the loop.
  while (items->Next(1, &v, nullptr) == S_OK) {
    ComPtr<IUser> user;
    ASSERT_EQ(v.pdispVal->QueryInterface(IID_IUser, user.PutVoid()), S_OK);
    names.push_back(NameOf(user.Get()));
    // Releases the reference that Next handed over; `user` holds its own through QueryInterface.
    VariantClear(&v);
  }
  EXPECT_EQ(names, Numbers(1, 20));
}

TEST_F(UsersViewTest, TheViewNamesItsServer) {
  ComPtr<IUsersView> view = View();
  ASSERT_TRUE(view);
  ComPtr<IServer> item;
  ASSERT_EQ(view->get_Server(item.Put()), S_OK);
  Bstr host;
  EXPECT_EQ(item->get_HostName(host.Out()), S_OK);
  EXPECT_EQ(host.Text(), zttest::kSecondHost);
}

// -------------------------------------------------------------- collection

TEST_F(UsersTest, ALocalServerGivesItsUsersAClientARemoteOrOfflineOneNone) {
  // The two hosts reach the same outcome by different routes: far-away has another net type, while
  // kOfflineHost keeps the default rpc.
  SeedUserServer("far-away", "rrpc");
  SeedUserServer(zttest::kOfflineHost);
  SeedUser(zttest::kSecondHost, "anna");
  // bob and carl are seeded on the master alone, so finding them through Item below shows that the
  // lookup does not need their user server.
  SeedUser("far-away", "bob", "", false);
  SeedUser(zttest::kOfflineHost, "carl", "", false);
  const struct {
    const char* host;
    const char* user;
    bool remote;
  } cases[] = {{zttest::kSecondHost, "anna", false}, {"far-away", "bob", true}, {zttest::kOfflineHost, "carl", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    ComPtr<IUsers> users = UsersOf(c.host);
    ASSERT_TRUE(users);
    // Zero means no client. Starting from a nonzero value, the remote cases pass only if GetClient
    // really writes the zero.
    LONG client = -1;
    EXPECT_EQ(users->GetClient(&client), S_OK);
    EXPECT_EQ(client == 0, c.remote);
    ComPtr<IUser> user = UserItem(users.Get(), c.user);
    ASSERT_TRUE(user);
    EXPECT_EQ(Long(user.Get(), &IUser::get_IsRemote), c.remote ? 1 : 0);
    EXPECT_EQ(Long(user.Get(), &IUser::get_IsNew), FALSE);
  }
}

TEST_F(UsersTest, ItemNeedsAKeyAndAddNeedsAUser) {
  ComPtr<IUsers> users = UsersOf(zttest::kSecondHost);
  ASSERT_TRUE(users);
  ComPtr<IUser> user;
  EXPECT_EQ(users->get_Item(Bstr(""), user.Put()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The Key is too short");
  EXPECT_EQ(users->Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(users->Remove(nullptr), E_INVALIDARG);
}

// DISPID 4 is a getter of each: CreateView, GetPrevious, UserName.
TEST_F(UsersTest, ObjectsMadeOutsideTheirParentRefuseWithTheirMessage) {
  ExpectRefusalOfDirectObject(CLSID_Users, 4, "The only way to get a Users object is the\r\nServer.Users property");
  ExpectRefusalOfDirectObject(CLSID_UsersView, 4,
                              "The only way to get a UsersView object is the\r\nUsers.CreateView property");
  ExpectRefusalOfDirectObject(CLSID_User, 4, "The only way to get a User object is the\r\nUsers.Item property");
}

TEST_F(UsersTest, AUserMadeOutsideItsCollectionCannotBeDeleted) {
  ComPtr<IUser> user;
  // Creation itself succeeds for a User without a parent; the refusal comes when the object is
  // used.
  ASSERT_EQ(CoCreateInstance(CLSID_User, nullptr, CLSCTX_INPROC_SERVER, IID_IUser, user.PutVoid()), S_OK);
  EXPECT_EQ(user->Delete(nullptr, nullptr), E_ACCESSDENIED) << "not new before Load";
  EXPECT_EQ(TakeError().description, "Object of class User must be connected.");
}

TEST_F(UsersTest, TheCollectionKeepsItsServerAliveAndBothGoTogether) {
  SeedUser(zttest::kSecondHost, "anna");
  {
    ComPtr<IUsers> users = UsersOf(zttest::kSecondHost);  // the server item is released
    ASSERT_TRUE(users);
    ComPtr<IServer> item;
    ASSERT_EQ(users->get_Server(item.Put()), S_OK);
    Bstr host;
    EXPECT_EQ(item->get_HostName(host.Out()), S_OK);
    EXPECT_EQ(host.Text(), zttest::kSecondHost);
    ComPtr<IUser> user = UserItem(users.Get(), "anna");
    ComPtr<IUsersView> view;
    ASSERT_EQ(users->get_CreateView(view.Put()), S_OK);
    // From here the block holds only the user and the view, so HostName has to work through
    // references the user keeps itself.
    users.Reset();
    item.Reset();
    ASSERT_TRUE(user);
    EXPECT_EQ(Text(user.Get(), &IUser::get_HostName), zttest::kSecondHost) << "the user keeps its server";
  }
  // The block has already released the user and the view, so root_ is the last object the test
  // holds. A reference cycle between collection and server would keep the count up and give
  // S_FALSE.
  root_.Reset();
  EXPECT_EQ(CanUnloadNow(), S_OK) << "nothing is left alive";
}

// Clearing the user role of a server removes its users on the master and on
// the user server before the role goes.
TEST_F(UsersTest, ClearingTheUserRoleRemovesTheServersUsers) {
  SeedUser(zttest::kSecondHost, "anna");
  SeedUser(zttest::kSecondHost, "bob");
  ComPtr<IServer> item = ServerItem(zttest::kSecondHost);
  ASSERT_TRUE(item);
  ASSERT_EQ(item->put_IsUserServer(FALSE), S_OK);
  ComPtr<IServers> servers;
  ASSERT_EQ(root_->get_Servers(servers.Put()), S_OK);
  // Add is given an item whose host the master already knows, with the role now cleared; the
  // removals are expected after this call.
  EXPECT_EQ(servers->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_FALSE(OnMaster(zttest::kSecondHost, "anna"));
  EXPECT_FALSE(OnMaster(zttest::kSecondHost, "bob"));
  // SeedUser put anna in both places, so her absence from the master alone would not prove that
  // her account on the user server went too.
  EXPECT_FALSE(OnUserServer(zttest::kSecondHost, "anna"));
}

}  // namespace
}  // namespace zt::admin::testing
