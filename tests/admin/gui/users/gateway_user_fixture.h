// The gateway user dialog's tests: gateway users of the master's SMTP
// gateway address, seeded and read back as the object model's tests do.
#ifndef ZT_TESTS_ADMIN_GUI_USERS_GATEWAY_USER_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_USERS_GATEWAY_USER_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "admin/gui/shell/globals.h"
#include "tests/admin/model/gateways/gateways_fixture.h"

namespace zt::admin::gui::testing {

struct GatewaySeeds : zt::admin::testing::GatewaysTest {
  using GatewaysTest::SeedGatewayUser;
  using GatewaysTest::StoredExtension;
  static void RemoveGatewayUser(const std::string& type, const std::string& mail) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.store.gateway_users.erase({type, mail}); });
  }
};

// The master's procedure that stores a gateway user.
inline constexpr std::uint32_t kPutGatewayUser = 97;

// The main window's requests for a gateway user of the SMTP address.
inline std::vector<ParameterPair> GatewayUserRequest(const std::string& mail) {
  return {{"GatewayUser", mail}, {"GatewayAddress", "SMTP"}};
}
inline std::vector<ParameterPair> NewGatewayUserRequest() { return {{"New", ""}, {"GatewayAddress", "SMTP"}}; }

}  // namespace zt::admin::gui::testing

#endif
