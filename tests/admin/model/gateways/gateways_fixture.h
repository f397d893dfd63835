// Gateway addresses and gateway users through the object model's
// interfaces, over real RPC to the test server's master.
#ifndef ZT_TESTS_ADMIN_MODEL_GATEWAYS_GATEWAYS_FIXTURE_H
#define ZT_TESTS_ADMIN_MODEL_GATEWAYS_GATEWAYS_FIXTURE_H

#include <string>
#include <utility>

#include "admin/model/interfaces/gateway_interfaces.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {

// Each test starts logged on as root at level 8, with root_ and addresses_ filled. A test needing
// another level calls LogOnAtLevel again, which replaces both together, so the addresses belong to
// the new log-on.
class GatewaysTest : public ModelTest {
 protected:
  // Logs on to a master of the given level (7 and up: the newer records).
  void LogOnAtLevel(int32_t level) {
    // The level goes into the host before the log-on, so the new session meets a master of that
    // level from its first call.
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.compat_highest = level; });
    root_ = LoggedOnRoot();
    ASSERT_TRUE(root_);
    ASSERT_EQ(root_->get_GatewayAddresses(addresses_.Put()), S_OK) << TakeError().description;
  }
  void SetUp() override {
    ModelTest::SetUp();
    LogOnAtLevel(8);
  }

  ComPtr<IGatewayAddress> Address(const char* type) {
    ComPtr<IGatewayAddress> address;
    EXPECT_EQ(addresses_->get_Item(Bstr(type), address.Put()), S_OK);
    return address;
  }
  ComPtr<IGatewayUsers> UsersOf(const char* type) {
    ComPtr<IGatewayUsers> users;
    EXPECT_EQ(Address(type)->get_GatewayUsers(users.Put()), S_OK);
    return users;
  }
  static std::string TypeOf(IGatewayAddress* address) {
    Bstr type;
    EXPECT_EQ(address->get_Address(type.Out()), S_OK);
    return type.Text();
  }
  static std::string MailOf(IGatewayUser* user) {
    Bstr mail;
    EXPECT_EQ(user->get_MailAddress(mail.Out()), S_OK);
    return mail.Text();
  }
  static std::string ExtensionOf(IGatewayUser* user) {
    Bstr ext;
    EXPECT_EQ(user->get_MatchExtension(ext.Out()), S_OK);
    return ext.Text();
  }
  // Starting at -1, which is neither TRUE nor FALSE, keeps a getter that leaves its argument
  // untouched from passing as either answer.
  static LONG IsNew(IGatewayUser* user) {
    LONG is_new = -1;
    EXPECT_EQ(user->get_IsNew(&is_new), S_OK);
    return is_new;
  }
  // Writes straight into the host's store, without the object model. The key is the pair of type
  // and mail, so seeding the same pair twice replaces the first entry.
  static void SeedGatewayUser(const std::string& type, const std::string& mail, const std::string& extension) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      h.store.gateway_users[{type, mail}] = zttest::GatewayUser{extension, 7};
    });
  }
  static std::string StoredExtension(const std::string& type, const std::string& mail) {
    return server().ReadHost<std::string>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.store.gateway_users.find({type, mail});
      return it == h.store.gateway_users.end() ? std::string("<none>") : it->second.extension;
    });
  }

  ComPtr<IAdministrator> root_;
  ComPtr<IGatewayAddresses> addresses_;
};

}  // namespace zt::admin::testing

#endif
