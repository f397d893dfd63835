// The users tests' fixture: a logged-on root whose master knows 127.0.0.1
// and 127.0.0.2 as user servers, users seeded on the master and on their
// user servers, and the ways in through Servers.Item and Server.Users.
#ifndef ZT_TESTS_ADMIN_MODEL_USERS_USERS_FIXTURE_H
#define ZT_TESTS_ADMIN_MODEL_USERS_USERS_FIXTURE_H

#include <string>
#include <vector>

#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {

// Seeds the test server's hosts directly and then reaches the same data through the COM objects,
// so a test can compare what the model returns with what the hosts hold. SetUp registers two
// hosts, logs on and keeps the root in root_; ServerItem, UsersOf and UserOf then go down from
// that root one level at a time. The static helpers bypass the model: the master's tables sit in
// the state of zttest::kHost, while a user server's own users sit in the state of that server's
// host. Failed calls are recorded without stopping the test, so callers check the pointer they
// get.
inline constexpr const char* kRemoteRefusal = "Property/Method not allowed for remote users";

class UsersTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    SeedUserServer(zttest::kHost);
    SeedUserServer(zttest::kSecondHost);
    root_ = LoggedOnRoot();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use root_ without
    // checking it.
    ASSERT_TRUE(root_);
  }

  // The host as a user server on the master, with the given net type.
  static void SeedUserServer(const std::string& host, const std::string& net_type = "rpc") {
    // The record goes into kHost's state whichever host is seeded; `host` is only the key and a
    // field of the record. Seeding a host again replaces its record.
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_alpha r{};
      zttest::SetText(r.host, host);
      zttest::SetText(r.net_type, net_type);
      h.admin.master.user_servers[host] = r;
    });
  }

  // A user on the master and, when `local`, on its user server.
  static void SeedUser(const std::string& host, const std::string& name, const std::string& comment = "",
                       bool local = true) {
    // The map key repeats the record's HostName and UserName, so both have to come from the same
    // arguments.
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_user_rec r{};
      zttest::SetText(r.HostName, host);
      zttest::SetText(r.UserName, name);
      zttest::SetText(r.Comment, comment);
      h.admin.master.users[{host, name}] = r;
    });
    // The password follows from the name: anna gets pw-anna.
    if (local) server().WithHost(host, [&](zttest::HostState& h) { h.AddUser(name, "pw-" + name); });
  }

  static ts_o_user_rec MasterRecord(const std::string& host, const std::string& name) {
    return server().ReadHost<ts_o_user_rec>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.users.find({host, name});
      // An absent user gives an empty record, not a failure; use OnMaster to tell absent from
      // blank.
      return it == h.admin.master.users.end() ? ts_o_user_rec{} : it->second;
    });
  }
  static bool OnMaster(const std::string& host, const std::string& name) {
    return server().ReadHost<bool>(zttest::kHost,
                                   [&](zttest::HostState& h) { return h.admin.master.users.count({host, name}) > 0; });
  }
  static ts_a_user_rec LocalRecord(const std::string& host, const std::string& name) {
    return server().ReadHost<ts_a_user_rec>(host, [&](zttest::HostState& h) {
      auto it = h.users.find(name);
      // As in MasterRecord, absence looks like an empty record here, and OnUserServer tells the
      // two apart.
      return it == h.users.end() ? ts_a_user_rec{} : it->second.record;
    });
  }
  static bool OnUserServer(const std::string& host, const std::string& name) {
    return server().ReadHost<bool>(host, [&](zttest::HostState& h) { return h.users.count(name) > 0; });
  }
  static void SetUserValue(const std::string& host, const std::string& user, const std::string& name,
                           const std::string& value) {
    server().WithHost(host, [&](zttest::HostState& h) { h.user_config[user][name] = value; });
  }
  static std::string UserValue(const std::string& host, const std::string& user, const std::string& name) {
    return server().ReadHost<std::string>(host, [&](zttest::HostState& h) {
      // A user without any values gets an empty map here and so reads as <missing>, just like a
      // value that was not set.
      const auto& values = h.user_config[user];
      auto it = values.find(name);
      return it == values.end() ? std::string("<missing>") : it->second;
    });
  }

  ComPtr<IServer> ServerItem(const std::string& host) {
    ComPtr<IServers> servers;
    EXPECT_EQ(root_->get_Servers(servers.Put()), S_OK) << TakeError().description;
    ComPtr<IServer> item;
    // EXPECT_EQ does not leave the function, so the pointer is tested before a call goes through
    // it.
    if (servers) {
      EXPECT_EQ(servers->get_Item(Bstr(host), item.Put()), S_OK) << TakeError().description;
    }
    return item;
  }
  ComPtr<IUsers> UsersOf(const std::string& host) {
    ComPtr<IServer> item = ServerItem(host);
    ComPtr<IUsers> users;
    if (item) {
      EXPECT_EQ(item->get_Users(users.Put()), S_OK) << TakeError().description;
    }
    return users;
  }
  static ComPtr<IUser> UserItem(IUsers* users, const std::string& name) {
    ComPtr<IUser> user;
    EXPECT_EQ(users->get_Item(Bstr(name), user.Put()), S_OK) << TakeError().description;
    return user;
  }
  ComPtr<IUser> UserOf(const std::string& host, const std::string& name) {
    ComPtr<IUsers> users = UsersOf(host);
    // UserItem calls through its argument at once, so a failed UsersOf must stop here.
    return users ? UserItem(users.Get(), name) : ComPtr<IUser>();
  }

  static std::string NameOf(IUser* user) {
    Bstr name;
    EXPECT_EQ(user->get_UserName(name.Out()), S_OK);
    return name.Text();
  }
  static LONG Long(IUser* user, HRESULT (IUser::*get)(LONG*)) {
    // The start value is neither 0 nor 1, so a getter that returns S_OK without writing does not
    // pass for a flag.
    LONG value = -1;
    EXPECT_EQ((user->*get)(&value), S_OK) << TakeError().description;
    return value;
  }
  static std::string Text(IUser* user, HRESULT (IUser::*get)(BSTR*)) {
    Bstr value;
    EXPECT_EQ((user->*get)(value.Out()), S_OK) << TakeError().description;
    return value.Text();
  }

  // Holds the logged-on root for the whole test; a test that checks unloading must reset it first.
  ComPtr<IAdministrator> root_;
};

}  // namespace zt::admin::testing

#endif
