// The root's copy users: stored on the master as "user@host", found again
// through the servers and their users.
#include <string>

#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::testing {
namespace {

// One of the root's two copy user properties with its config key and refusal text. The member
// pointers let each test run the same steps on both.
struct CopyUserCase {
  const char* name;
  const char* config;
  HRESULT (IAdministrator::*get)(IUser**);
  HRESULT (IAdministrator::*put)(IUser*);
  const char* refusal;
};

const CopyUserCase kCases[] = {
    {"SendCopyUser", "SEND_CP", &IAdministrator::get_SendCopyUser, &IAdministrator::putref_SendCopyUser,
     "You must give a existing user as send copy user"},
    {"ReceiveCopyUser", "REC_CP", &IAdministrator::get_ReceiveCopyUser, &IAdministrator::putref_ReceiveCopyUser,
     "You must give a existing user as receive copy user"},
};

// Seeds anna on the second host, while the settings are read and written at the first, so finding
// her from a setting has to cross hosts.
class CopyUsersTest : public UsersTest {
 protected:
  void SetUp() override {
    UsersTest::SetUp();
    SeedUser(zttest::kSecondHost, "anna");
  }
  // A missing key comes back as a marker text, so that a key never written can be told from one
  // stored empty.
  static std::string Config(const char* name) {
    return server().ReadHost<std::string>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.config.find(name);
      return it == h.config.end() ? std::string("<missing>") : it->second;
    });
  }
  static void SetConfig(const char* name, const std::string& value) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.config[name] = value; });
  }
};

TEST_F(CopyUsersTest, AUserOfAnotherServerIsStoredAndReadBack) {
  for (const CopyUserCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ComPtr<IUser> anna = UserOf(zttest::kSecondHost, "anna");
    ASSERT_EQ((root_.Get()->*c.put)(anna.Get()), S_OK) << TakeError().description;
    EXPECT_EQ(Config(c.config), "anna@127.0.0.2");
    ComPtr<IUser> found;
    ASSERT_EQ((root_.Get()->*c.get)(found.Put()), S_OK) << TakeError().description;
    ASSERT_TRUE(found);
    EXPECT_EQ(NameOf(found.Get()), "anna");
    EXPECT_EQ(Text(found.Get(), &IUser::get_HostName), zttest::kSecondHost);
  }
}

TEST_F(CopyUsersTest, NothingStoresAnEmptyValueAndReadsNull) {
  for (const CopyUserCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ((root_.Get()->*c.put)(nullptr), S_OK) << TakeError().description;
    EXPECT_EQ(Config(c.config), "") << "written, not deleted";
    ComPtr<IUser> found;
    EXPECT_EQ((root_.Get()->*c.get)(found.Put()), S_OK);
    EXPECT_FALSE(found);
  }
}

TEST_F(CopyUsersTest, AValueThatNamesNoKnownUserReadsNull) {
  // In turn: no host part, a user the server does not have, a host that is no known user server,
  // and an empty user name. A stale setting like these is no error, so the getter succeeds and
  // gives null.
  const char* values[] = {"anna", "nobody@127.0.0.2", "anna@unknown-host", "@127.0.0.2"};
  for (const CopyUserCase& c : kCases) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(c.name) + " " + value);
      SetConfig(c.config, value);
      ComPtr<IUser> found;
      EXPECT_EQ((root_.Get()->*c.get)(found.Put()), S_OK) << TakeError().description;
      EXPECT_FALSE(found);
    }
  }
}

TEST_F(CopyUsersTest, ANewUserIsRefusedAndARootNotLoggedOnReadsNull) {
  for (const CopyUserCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // UserOf also gives an object for a name that is stored nowhere. The setter has to refuse it
    // before touching the config, which is why the key is still missing afterwards.
    ComPtr<IUser> nobody = UserOf(zttest::kSecondHost, "nobody");
    EXPECT_EQ((root_.Get()->*c.put)(nobody.Get()), E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, c.refusal);
    EXPECT_EQ(Config(c.config), "<missing>");
    // The setting now names a real user, so the null below can come from the missing logon alone.
    SetConfig(c.config, "anna@127.0.0.2");
    ComPtr<IAdministrator> idle = NewRoot();
    ComPtr<IUser> found;
    EXPECT_EQ((idle.Get()->*c.get)(found.Put()), S_OK);
    EXPECT_FALSE(found);
  }
}

// A failure to ask is not a missing user: an RPC error is returned.
TEST_F(CopyUsersTest, AnRpcFailureOnTheWayIsReturned) {
  SetConfig("SEND_CP", "anna@127.0.0.2");
  // Makes the master's user lookup fail, the call the error text names. The setting itself is
  // readable and well formed, so without the fault anna would be found.
  server().SetFault("vovor", 4, zttest::Fault::SystemError());
  ComPtr<IUser> found;
  EXPECT_TRUE(FAILED(root_->get_SendCopyUser(found.Put())));
  EXPECT_NE(TakeError().description.find("o_get_user_1"), std::string::npos);
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace zt::admin::testing
