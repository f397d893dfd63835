// Members and MembersView over real RPC: members of several user servers
// added, listed as users and removed; members whose server or user is gone
// are left out.
#include <string>
#include <utility>
#include <vector>

#include "admin/model/interfaces/member_interfaces.h"
#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::testing {
namespace {

// Each test starts with the group "sales" saved and without members, anna on the second host and
// carl on the first. group_ and members_ are both held, so a test can drop one and watch the
// other.
class MembersTest : public UsersTest {
 protected:
  // The order matters: a new group refuses get_Members, so it has to be added before the members
  // are fetched.
  void SetUp() override {
    UsersTest::SetUp();
    SeedUser(zttest::kSecondHost, "anna");
    SeedUser(zttest::kHost, "carl");
    ComPtr<IGroups> groups = GroupsOf(root_.Get());
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->get_Item(Bstr("sales"), group_.Put()), S_OK);
    ASSERT_EQ(groups->Add(group_.Get()), S_OK) << TakeError().description;
    ASSERT_EQ(group_->get_Members(members_.Put()), S_OK) << TakeError().description;
  }
  // Gives the master's raw records as group/host/user in stored order, including those whose user
  // or server no longer exists. Listed leaves such records out, so comparing the two shows what
  // was filtered.
  static std::vector<std::string> Stored() {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [](zttest::HostState& h) {
      std::vector<std::string> members;
      for (const ts_o_groupl& m : h.admin.master.members)
        members.push_back(zttest::Text(m.group) + "/" + zttest::Text(m.host) + "/" + zttest::Text(m.user));
      return members;
    });
  }
  // Walks a fresh view on each call, so it reflects the master's present state. The walk ends at a
  // null user; if no view could be made, the failure is recorded and the list is empty.
  std::vector<std::string> Listed() {
    ComPtr<IMembersView> view;
    EXPECT_EQ(members_->get_CreateView(view.Put()), S_OK) << TakeError().description;
    std::vector<std::string> names;
    if (!view) return names;
    ComPtr<IUser> user;
    EXPECT_EQ(view->get_GetFirst(user.Put()), S_OK);
    while (user) {
      names.push_back(NameOf(user.Get()) + "@" + Text(user.Get(), &IUser::get_HostName));
      EXPECT_EQ(view->get_GetNext(user.Put()), S_OK);
    }
    return names;
  }

  ComPtr<IGroup> group_;
  ComPtr<IMembers> members_;
};

TEST_F(MembersTest, UsersOfSeveralServersAreAddedListedAndRemoved) {
  ASSERT_EQ(members_->Add(UserOf(zttest::kSecondHost, "anna").Get()), S_OK) << TakeError().description;
  ASSERT_EQ(members_->Add(UserOf(zttest::kHost, "carl").Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Stored(), (std::vector<std::string>{"sales/127.0.0.2/anna", "sales/127.0.0.1/carl"}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"anna@127.0.0.2", "carl@127.0.0.1"}));
  ComPtr<IUser> anna = UserOf(zttest::kSecondHost, "anna");
  ASSERT_EQ(members_->Remove(anna.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Stored(), (std::vector<std::string>{"sales/127.0.0.1/carl"}));
}

// The master's answer is not looked at: removing a user who is no member
// sends the request all the same, and a master that refuses a member it
// already holds does not fail a re-add.
TEST_F(MembersTest, TheMastersAnswerToAddAndRemoveIsNotExamined) {
  ComPtr<IUser> anna = UserOf(zttest::kSecondHost, "anna");
  ASSERT_EQ(members_->Add(anna.Get()), S_OK) << TakeError().description;
  // Refuses only the next Add, standing in for a master that already holds the member. The client
  // still reports S_OK, and the single record below is the one from the first Add.
  server().SetFault("vovor", 35, zttest::Fault::Refuse(0).Times(1));
  EXPECT_EQ(members_->Add(anna.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Stored(), std::vector<std::string>{"sales/127.0.0.2/anna"});
  ASSERT_EQ(members_->Remove(anna.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(members_->Remove(anna.Get()), S_OK) << TakeError().description;
  EXPECT_FALSE(TakeError().present);
  EXPECT_EQ(Stored(), std::vector<std::string>{});
  // The refused Add counts too, which shows that the client sent it rather than finding the
  // duplicate itself. Both counts are taken before the failing Remove below adds another call.
  EXPECT_EQ(Calls("vovor", 35), 2);
  EXPECT_EQ(Calls("vovor", 37), 2) << "the second Remove was sent as well";
  // Only a call that gets no answer fails.
  server().SetFault("vovor", 37, zttest::Fault::SystemError().Times(1));
  const HRESULT hr = members_->Remove(anna.Get());
  EXPECT_EQ(hr & static_cast<HRESULT>(0x81000000u), static_cast<HRESULT>(0x81000000u)) << std::hex << hr;
  EXPECT_EQ(TakeError().description.rfind("The RPC call failed.\r\no_del_groupl_1", 0), 0u);
}

// A member record can outlive what it points to. Bob's user record is erased and dora's host is
// unknown, so four records list as two users. Erasing the first server then drops carl as well,
// leaving anna alone.
TEST_F(MembersTest, MembersWhoseServerOrUserIsGoneAreLeftOut) {
  SeedUser(zttest::kSecondHost, "bob");
  for (const char* name : {"anna", "bob"})
    ASSERT_EQ(members_->Add(UserOf(zttest::kSecondHost, name).Get()), S_OK) << TakeError().description;
  ASSERT_EQ(members_->Add(UserOf(zttest::kHost, "carl").Get()), S_OK);
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    h.admin.master.users.erase({zttest::kSecondHost, "bob"});
    ts_o_groupl ghost{};
    zttest::SetText(ghost.group, "sales");
    zttest::SetText(ghost.host, "gone-host");
    zttest::SetText(ghost.user, "dora");
    h.admin.master.members.push_back(ghost);
  });
  EXPECT_EQ(Listed(), (std::vector<std::string>{"anna@127.0.0.2", "carl@127.0.0.1"}));
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.user_servers.erase(zttest::kHost); });
  EXPECT_EQ(Listed(), (std::vector<std::string>{"anna@127.0.0.2"}));
}

// Null and a user who was not saved are refused with different texts, and the empty store shows
// that neither left a record.
TEST_F(MembersTest, AMemberMustBeAnExistingUser) {
  EXPECT_EQ(members_->Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "You must give a user here");
  EXPECT_EQ(members_->Add(UserOf(zttest::kSecondHost, "nobody").Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "You must give a existing user here");
  EXPECT_EQ(Stored(), std::vector<std::string>{});
}

TEST_F(MembersTest, AFailedListReportsTheProcedure) {
  // Without Times the fault is not limited to one call, unlike in the tests above.
  server().SetFault("vovor", 36, zttest::Fault::SystemError());
  ComPtr<IMembersView> view;
  EXPECT_TRUE(FAILED(members_->get_CreateView(view.Put())));
  EXPECT_NE(TakeError().description.find("o_get_groupl_ll_1"), std::string::npos);
}

// Members hold their group, so listing works after the client lets go of it. A group also caches
// its Members, and if each kept the other alive, neither would be freed; the final CanUnloadNow
// would then not answer S_OK.
TEST_F(MembersTest, TheMembersKeepTheirGroupAndBothGoTogether) {
  ASSERT_EQ(members_->Add(UserOf(zttest::kHost, "carl").Get()), S_OK);
  group_.Reset();
  EXPECT_EQ(Listed(), std::vector<std::string>{"carl@127.0.0.1"}) << "the group lives on";
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(members_->get__NewEnum(unknown.Put()), S_OK);
  // The enumerator must go as well, since any object still alive would keep the module loaded.
  unknown.Reset();
  members_.Reset();
  root_.Reset();
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

// Creation by class id succeeds; it is the first move that refuses, because no collection has
// filled the view.
TEST_F(MembersTest, AViewMadeOutsideItsCollectionRefuses) {
  ComPtr<IMembersView> view;
  ASSERT_EQ(CoCreateInstance(CLSID_MembersView, nullptr, CLSCTX_INPROC_SERVER, IID_IMembersView, view.PutVoid()),
            S_OK);
  ComPtr<IUser> user;
  EXPECT_EQ(view->get_GetFirst(user.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "The only way to get a MembersView object is the\r\nMembers.CreateView property");
}

}  // namespace
}  // namespace zt::admin::testing
