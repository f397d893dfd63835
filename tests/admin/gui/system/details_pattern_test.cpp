// The details forms' shared cases on the server and device details dialogs.
#include "admin/gui/system/frm_device_details.h"
#include "admin/gui/system/frm_server_details.h"
#include "tests/admin/gui/details_pattern_cases.h"
#include "tests/admin/gui/system/device_details_fixture.h"
#include "tests/admin/gui/system/server_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

// The master's procedure that stores a user server's record.
constexpr std::uint32_t kPutUserServer = 19;

// The row is built while GoogleTest registers its parameterized tests, before any fixture exists,
// so whatever touches forms or the test server waits in a lambda. The lambdas capture nothing and
// can run at any later time.
DetailsPatternRow ServerRow() {
  DetailsPatternRow row;
  row.name = "ServerDetails";
  row.caption = "Server Details";
  row.make = [] { return std::make_unique<frmServerDetails>(); };
  row.seed = [] {
    // The printer role is needed besides the user role: the failure text expected below reports it
    // as written before the user server's record fails.
    ServerSeeds::SeedRoles(kServerHost, Roles{true, false, true}, "second floor");
    ServerSeeds::SetValue(kServerHost, "DISPATCH", "20");
  };
  row.existing_key = kServerHost;
  row.free_key = "127.0.0.3";
  row.existing_request = {{"HostName", kServerHost}};
  row.new_request = {{"New", ""}};
  row.empty_key_message = "Field 'Host name' cannot be empty.";
  row.exist_label = "ServerExist";
  row.not_exist_label = "ServerNotExist";
  row.change = [](DetailsForm& f) { zt::ui::testing::Type(*dynamic_cast<frmServerDetails&>(f).edtComment, "!"); };
  row.break_validation = [](DetailsForm& f) {
    zt::ui::TextBox& comment = *dynamic_cast<frmServerDetails&>(f).edtComment;
    comment.SetFocus();
    // Delete takes out the selection, so the whole text is selected first; with only the caret
    // set, one character would go and the description would not be empty.
    comment.SelStart(0);
    comment.SelLength(static_cast<int>(comment.Text().size()));
    zt::ui::testing::PressKey(comment, zt::ui::VK_DELETE);
  };
  row.validation_message = "Field 'Description' cannot be empty.";
  row.stored = [](const std::string& key) -> std::string {
    const Roles roles = ServerSeeds::StoredRoles(key);
    // A server is known by its roles here, so holding none means not stored. The seeded server
    // reads "user printer second floor": each role held adds its word and a blank, a missing one
    // adds nothing, and the comment comes last.
    if (roles == Roles{}) return "<none>";
    return std::string(roles.user ? "user " : "") + (roles.device ? "device " : "") +
           (roles.printer ? "printer " : "") + zttest::Text(ServerSeeds::StoredUserServer(key).comment);
  };
  row.remove = [](const std::string& key) { ServerPartSeeds::DropServer(key); };
  row.write_program = "vovor";
  row.write_procedure = kPutUserServer;
  // The printer role is written before the user role.
  row.write_failure_text =
      "The RPC call failed.\r\no_put_alpha_1: RPC: Remote system error\r\nDone before this: the printer server role "
      "was written. (81002733).";
  row.write_failure_source = "Server";
  return row;
}

INSTANTIATE_TEST_SUITE_P(ServerDetails, DetailsPatternTest, ::testing::Values(ServerRow()), DetailsPatternRowName);

// The master's procedure that stores a device.
constexpr std::uint32_t kPutDevice = 102;

DetailsPatternRow DeviceRow() {
  DetailsPatternRow row;
  row.name = "DeviceDetails";
  row.caption = "Device details";
  row.make = [] { return std::make_unique<frmDeviceDetails>(); };
  row.seed = [] {
    DeviceSeeds::SeedRoles(kDeviceHost, {true, true, false});
    // Fax, receive and send, tone dialling: nothing a new device must fill in.
    DeviceSeeds::SeedType("fax1", 1, 1, 0x3 | 0x80 | 0x100, 0x8);
    // The second name is the device that the record belongs to and 1 is its line; the type must be
    // the one seeded above.
    DeviceSeeds::SeedDevice("fax-a", "fax-a", 1, "fax1");
    // The dialog refuses an empty description, as the validation message below shows, so the
    // device starts with one and can be saved.
    DeviceSeeds::EditStored("fax-a", [](ts_a_faxl_v1& d) { zttest::SetText(d.comment, "first"); });
  };
  row.existing_key = "fax-a";
  row.free_key = "fax-b";
  row.existing_request = {{"DeviceName", "fax-a"}, {"HostName", kDeviceHost}};
  row.new_request = {{"New", ""}, {"HostName", kDeviceHost}};
  row.empty_key_message = "Field 'Device Name' cannot be empty.";
  row.exist_label = "DeviceAlreadyExist";
  row.not_exist_label = "DeviceNotExist";
  row.change = [](DetailsForm& f) { zt::ui::testing::Type(*dynamic_cast<frmDeviceDetails&>(f).edtComment, "!"); };
  row.break_validation = [](DetailsForm& f) {
    auto& device = dynamic_cast<frmDeviceDetails&>(f);
    Retype(device, 0, *device.edtComment, "");
  };
  row.validation_message = "Field 'Description' cannot be empty.";
  row.expect_store = [](zt::ui::testing::ScriptedResponder& boxes) {
    // Storing a device asks about a restart in a modal form. The answer has to be scripted before
    // the save, and cmdSave lets the save go on.
    boxes.ExpectModal("frmAskRestartDevice", [](zt::ui::Form& question) {
      zt::ui::testing::Click(*dynamic_cast<frmAskRestartDevice&>(question).cmdSave);
    });
  };
  row.stored = [](const std::string& key) -> std::string {
    ts_a_faxl_v1 record{};
    return DeviceSeeds::Stored(key, &record) ? std::string(record.comment) : "<none>";
  };
  row.remove = [](const std::string& key) { DeviceSeeds::Remove(key); };
  row.write_program = "vovor";
  row.write_procedure = kPutDevice;
  row.write_failure_text = "The RPC call failed.\r\no_put_faxl_new_1: RPC: Remote system error (81002733).";
  row.write_failure_source = "Device";
  return row;
}

INSTANTIATE_TEST_SUITE_P(DeviceDetails, DetailsPatternTest, ::testing::Values(DeviceRow()), DetailsPatternRowName);

}  // namespace
}  // namespace zt::admin::gui::testing
