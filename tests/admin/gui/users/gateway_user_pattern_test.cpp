// The details forms' shared cases on the gateway user dialog.
#include "admin/gui/users/frm_gateway_user.h"
#include "tests/admin/gui/details_pattern_cases.h"
#include "tests/admin/gui/users/gateway_user_fixture.h"

namespace zt::admin::gui::testing {
namespace {

// Describes the gateway user dialog to the shared cases of the details forms. The row holds the
// texts and requests to use and the callbacks that make the form, seed, change, read back and
// remove a gateway user; DetailsPatternTest, instantiated below with this one row, does the rest.
DetailsPatternRow GatewayUserRow() {
  DetailsPatternRow row;
  row.name = "GatewayUser";
  row.caption = "Gateway User";
  row.make = [] { return std::make_unique<frmGatewayUser>(); };
  row.seed = [] { GatewaySeeds::SeedGatewayUser("SMTP", "a@b", "100"); };
  row.existing_key = "a@b";
  // The seed stores a@b alone, so a new entry under this key meets no existing one.
  row.free_key = "c@d";
  row.existing_request = GatewayUserRequest("a@b");
  row.new_request = NewGatewayUserRequest();
  row.empty_key_message = "Field 'Mail address' cannot be empty.";
  row.exist_label = "GtwUsrExist";
  row.not_exist_label = "GtwUsrNotExist";
  // The cast to a reference throws if the shared case passes a form of another class.
  row.change = [](DetailsForm& f) { zt::ui::testing::Type(*dynamic_cast<frmGatewayUser&>(f).edtExtension, "9"); };
  row.stored = [](const std::string& key) { return GatewaySeeds::StoredExtension("SMTP", key); };
  row.remove = [](const std::string& key) { GatewaySeeds::RemoveGatewayUser("SMTP", key); };
  row.write_program = "vovor";
  row.write_procedure = kPutGatewayUser;
  row.write_failure_text = "The RPC call failed.\r\no_put_gwuser_1: RPC: Remote system error (81002733).";
  row.write_failure_source = "GatewayUser";
  return row;
}

INSTANTIATE_TEST_SUITE_P(GatewayUser, DetailsPatternTest, ::testing::Values(GatewayUserRow()),
                         DetailsPatternRowName);

}  // namespace
}  // namespace zt::admin::gui::testing
