// The user details dialog's tests: 127.0.0.1 and 127.0.0.2 as user, device
// and printer servers with a scanner, a line that does not scan and a
// printer each; the user anna on the first with her values; a remote user
// server; and the dialog opened as the main window opens it.
#ifndef ZT_TESTS_ADMIN_GUI_USERS_USER_DETAILS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_USERS_USER_DETAILS_FIXTURE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/shell/labels.h"
#include "admin/gui/users/frm_user_details.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/input.h"
#include "tests/admin/gui/details_form_fixture.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"
#include "tests/admin/model/devices/device_seeds.h"
#include "tests/admin/model/servers/servers_fixture.h"
#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::gui::testing {

inline constexpr const char* kUserCaption = "User details";
inline constexpr const char* kRemoteHost = zttest::kOfflineHost;

// The object model's tests' seeds and readers.
struct UserRecordSeeds : zt::admin::testing::UsersTest {
  using UsersTest::LocalRecord;
  using UsersTest::MasterRecord;
  using UsersTest::OnMaster;
  using UsersTest::SeedUser;
  using UsersTest::SeedUserServer;
  using UsersTest::SetUserValue;
  using UsersTest::UserValue;
  // The priorities a save accepts, which a seeded user lacks.
  static void SetPriorities(const std::string& host, const std::string& name, short admin, short send) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin.master.users[{host, name}].AdminPriority = admin; });
    server().WithHost(host, [&](zttest::HostState& h) { h.users.find(name)->second.record.Priority = send; });
  }
  // The bar code as the master stores it: two digits a character, its code
  // less 32.
  static std::string StoredBarcode(const std::string& text) {
    std::string digits;
    for (char c : text) {
      const int code = static_cast<unsigned char>(c) - 32;
      digits += static_cast<char>('0' + code / 10);
      digits += static_cast<char>('0' + code % 10);
    }
    return digits;
  }
  // The user gone from the master and its user server, behind the
  // dialog's back.
  static void DropUser(const std::string& host, const std::string& name) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin.master.users.erase({host, name}); });
    server().WithHost(host, [&](zttest::HostState& h) { h.users.erase(name); });
  }
};
struct UserServerSeeds : zt::admin::testing::ServersTest {
  using ServersTest::SeedRoles;
};
struct UserPrinterSeeds : MainWindowTest {
  using MainWindowTest::SeedPrinter;
};

class UserDetailsTest : public DetailsFormTest {
 protected:
  void SetUp() override {
    DetailsFormTest::SetUp();
    SeedInstallation();
    SeedAnna();
  }

  // Both hosts are user, device and printer servers; each has a scanner,
  // a line that does not scan and a printer.
  static void SeedInstallation() {
    UserServerSeeds::SeedRoles(zttest::kHost, {true, true, true}, "Head office");
    UserServerSeeds::SeedRoles(zttest::kSecondHost, {true, true, true}, "Branch");
    zt::admin::testing::SeedDeviceType(server(), "fax", 1, 1, 0x3fff, 0xffff);
    SeedDevice("scan1", zttest::kHost, "Front scanner", true);
    SeedDevice("line1", zttest::kHost, "First line", false);
    SeedDevice("scan2", zttest::kSecondHost, "Branch scanner", true);
    UserPrinterSeeds::SeedPrinter("lp1", zttest::kHost, "Office printer");
    UserPrinterSeeds::SeedPrinter("lp2", zttest::kSecondHost, "Branch printer");
  }
  static void SeedDevice(const std::string& name, const std::string& host, const std::string& comment, bool scans) {
    zt::admin::testing::SeedDeviceLine(server(), name, name, 1, "fax", host);
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      zttest::SetText(h.admin.master.devices[name].comment, comment);
      h.admin.master.devices[name].device_conf = scans ? 0x10 : 0;
    });
  }
  // anna on the first host: priorities, send values and her PIN 4711.
  static void SeedAnna() {
    UserRecordSeeds::SeedUser(zttest::kHost, "anna", "Anna Berg");
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      zttest::SetText(h.admin.master.users[{zttest::kHost, "anna"}].Barcode, UserRecordSeeds::StoredBarcode("B-17"));
      for (int& document : h.users.find("anna")->second.record.Background) document = 0;
    });
    UserRecordSeeds::SetPriorities(zttest::kHost, "anna", 100, 50);
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"TSI", "+49 30 1"}, {"HEADLINE", "Anna"}, {"CPI", "301"}, {"PINCODE", "4711"}})
      UserRecordSeeds::SetUserValue(zttest::kHost, "anna", name, value);
  }
  // A user server of the "rrpc" net type and its user, known to the
  // master only.
  static void SeedRemoteUser() {
    UserRecordSeeds::SeedUserServer(kRemoteHost, "rrpc");
    UserRecordSeeds::SeedUser(kRemoteHost, "rita", "Rita remote", false);
  }
  static void SetCompatHigh(const std::string& host, int version) {
    server().WithHost(host, [&](zttest::HostState& h) { h.compat_highest = version; });
  }

  static std::vector<ParameterPair> UserRequest(const std::string& name, const std::string& host = zttest::kHost) {
    return {{"UserName", name}, {"HostName", host}};
  }
  static std::vector<ParameterPair> NewUserRequest(const std::string& host = zttest::kHost) {
    return {{"New", ""}, {"HostName", host}};
  }

  std::string Open(const std::vector<ParameterPair>& request, const std::function<void(frmUserDetails&)>& script,
                   const std::function<void()>& expect_start_up = {}) {
    return OpenForm(
        *form_, request, [&](DetailsForm& f) { script(dynamic_cast<frmUserDetails&>(f)); }, expect_start_up);
  }
  std::string OpenUser(const std::string& name, const std::function<void(frmUserDetails&)>& script,
                       const std::string& host = zttest::kHost) {
    return Open(UserRequest(name, host), script);
  }

  // A box of the dialog: the label of the key, titled with its caption.
  void ExpectBox(const std::string& key, int style, int answer = zt::ui::vbOK) {
    Boxes().ExpectBox(Label(key), style, answer, {}, kUserCaption);
  }
  void ExpectText(const std::string& text, int style = zt::ui::vbExclamation) {
    Boxes().ExpectBox(text, style, zt::ui::vbOK, {}, kUserCaption);
  }

  // A field emptied as a person does: all of it selected, then Delete.
  static void Erase(zt::ui::TextBox& box) {
    box.SetFocus();
    box.SelStart(0);
    box.SelLength(zt::ui::Len(box.Text()));
    zt::ui::testing::PressKey(box, zt::ui::VK_DELETE);
  }
  static void Retype(zt::ui::TextBox& box, const std::string& text) {
    Erase(box);
    zt::ui::testing::Type(box, text);
  }
  // The tab clicked as a person clicks it (0-based).
  static void ShowTab(frmUserDetails& f, int tab) { zt::ui::testing::ClickTab(*f.tabDetails, tab + 1); }

  std::unique_ptr<frmUserDetails> form_ = std::make_unique<frmUserDetails>();
};

}  // namespace zt::admin::gui::testing

#endif
