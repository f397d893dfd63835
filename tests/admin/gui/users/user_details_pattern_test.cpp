// The details forms' shared cases on the user details.
#include "admin/gui/users/frm_user_details.h"
#include "tests/admin/gui/details_pattern_cases.h"
#include "tests/admin/gui/users/user_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

// Returns the data and callbacks that the shared cases run on. The callbacks get a plain
// DetailsForm and cast it by reference, so a form of another class throws instead of yielding
// null.
DetailsPatternRow UserRow() {
  DetailsPatternRow row;
  row.name = "UserDetails";
  row.caption = kUserCaption;
  row.make = [] { return std::make_unique<frmUserDetails>(); };
  row.seed = [] {
    UserRecordSeeds::SeedUserServer(zttest::kHost);
    UserRecordSeeds::SeedUser(zttest::kHost, "anna", "Anna Berg");
    UserRecordSeeds::SetPriorities(zttest::kHost, "anna", 1, 1);
  };
  row.existing_key = "anna";
  row.free_key = "neo";
  row.existing_request = {{"UserName", "anna"}, {"HostName", zttest::kHost}};
  row.new_request = {{"New", ""}, {"HostName", zttest::kHost}};
  row.empty_key_message = "Field 'User Name' cannot be empty.";
  row.exist_label = "UserExist";
  row.not_exist_label = "UserNotExist";
  row.change = [](DetailsForm& f) { zt::ui::testing::Type(*dynamic_cast<frmUserDetails&>(f).edtComment, "!"); };
  // Selects the whole comment and presses Delete, so the text goes the way a person would remove
  // it. The emptied field is what the message in validation_message complains about.
  row.break_validation = [](DetailsForm& f) {
    zt::ui::TextBox& comment = *dynamic_cast<frmUserDetails&>(f).edtComment;
    comment.SetFocus();
    comment.SelStart(0);
    comment.SelLength(zt::ui::Len(comment.Text()));
    zt::ui::testing::PressKey(comment, zt::ui::VK_DELETE);
  };
  row.validation_message = "Field 'Description' cannot be empty.";
  row.stored = [](const std::string& key) {
    if (!UserRecordSeeds::OnMaster(zttest::kHost, key)) return std::string("<none>");
    return zttest::Text(UserRecordSeeds::MasterRecord(zttest::kHost, key).Comment);
  };
  row.remove = [](const std::string& key) { UserRecordSeeds::DropUser(zttest::kHost, key); };
  // Program and procedure name the call that stores a user, the same pair the other user details
  // tests count to see whether a save wrote.
  row.write_program = "vovor";
  row.write_procedure = 3;
  row.write_failure_text = "The RPC call failed.\r\no_put_user_1: RPC: Remote system error (81002733).";
  row.write_failure_source = "User";
  return row;
}

INSTANTIATE_TEST_SUITE_P(UserDetails, DetailsPatternTest, ::testing::Values(UserRow()), DetailsPatternRowName);

}  // namespace
}  // namespace zt::admin::gui::testing
