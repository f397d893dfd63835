// The paste tests' installation: two local user servers that are also
// printer and device servers, a remote user server, device types of one,
// four and thirty lines, and the window driven by keys and clicks.
#ifndef ZT_TESTS_ADMIN_GUI_MAINWND_PASTE_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_MAINWND_PASTE_FIXTURE_H

#include <string>
#include <vector>

#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/messages.h"
#include "platform/ui/testing/input.h"
#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"
#include "tests/admin/model/gateways/gateways_fixture.h"
#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::gui::testing {

inline constexpr const char* kLocal = zttest::kHost;
inline constexpr const char* kOther = zttest::kSecondHost;
inline constexpr const char* kRemote = "far-away";

// The model tests' seeds of users and gateway users.
struct UserSeeds : zt::admin::testing::UsersTest {
  using UsersTest::MasterRecord;
  using UsersTest::OnMaster;
  using UsersTest::OnUserServer;
  using UsersTest::SeedUser;
};
struct GatewaySeeds : zt::admin::testing::GatewaysTest {
  using GatewaysTest::SeedGatewayUser;
  using GatewaysTest::StoredExtension;
};

class PasteTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SeedServer(kLocal, Roles{true, true, true});
    SeedServer(kOther, Roles{true, true, true});
    ServerRoleSeeds::SeedRoles(kRemote, Roles{true, false, false}, "", "rrpc");
    SeedType("fax1", 1, 1);
    SeedType("box4", 1, 4);
    SeedType("isdn", 1, 30);
  }

  static void SeedType(const std::string& name, short min_lines, short max_lines, int device_caps = 0x1d3,
                       int line_caps = 0x1b) {
    zt::admin::testing::SeedDeviceType(server(), name, min_lines, max_lines, device_caps, line_caps);
  }
  static void SeedLine(const std::string& name, const std::string& box, short line, const std::string& type,
                       const std::string& host) {
    zt::admin::testing::SeedDeviceLine(server(), name, box, line, type, host);
  }
  static bool StoredLine(const std::string& name, ts_a_faxl_v1* out = nullptr) {
    return zt::admin::testing::StoredDeviceLine(server(), name, out);
  }
  // A user on the master and, on a local server, on its user server.
  static void SeedUser(const std::string& host, const std::string& name, const std::string& comment = "") {
    UserSeeds::SeedUser(host, name, comment, host != kRemote);
  }
  static bool OnMaster(const std::string& host, const std::string& name) { return UserSeeds::OnMaster(host, name); }
  static std::string MasterComment(const std::string& host, const std::string& name) {
    return OnMaster(host, name) ? zttest::Text(UserSeeds::MasterRecord(host, name).Comment) : "<none>";
  }
  static bool OnUserServer(const std::string& host, const std::string& name) {
    return UserSeeds::OnUserServer(host, name);
  }
  static void SeedPrinterWith(const std::string& name, const std::string& host, const std::string& comment) {
    SeedPrinter(name, host, comment);
  }
  // The printer's host and comment on the master; "" when it is not there.
  static std::string StoredPrinter(const std::string& name) {
    return server().ReadHost<std::string>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.printers.find(name);
      if (it == h.admin.master.printers.end()) return std::string();
      return zttest::Text(it->second.host) + "|" + zttest::Text(it->second.comment);
    });
  }
  static void SeedGatewayUser(const std::string& type, const std::string& mail, const std::string& extension) {
    GatewaySeeds::SeedGatewayUser(type, mail, extension);
  }
  static std::string StoredExtension(const std::string& type, const std::string& mail) {
    return GatewaySeeds::StoredExtension(type, mail);
  }

  // The node selected by a click, its parents opened first.
  void ShowNode(const std::string& key) {
    for (Node* n = window_->tvTreeView->Item(key).Parent(); n; n = n->Parent()) n->Expanded(true);
    ClickNode(key);
    zt::ui::ProcessPendingMessages();
  }
  zt::ui::ListItem* Row(const std::string& text) const {
    zt::ui::ListView& list = *window_->lvListView;
    for (int i = 1; i <= list.Count(); ++i)
      if (list.Item(i).Text() == text) return &list.Item(i);
    return nullptr;
  }
  // Clicks the row of the text, as a person does.
  void ClickRow(const std::string& text) {
    zt::ui::ListItem* row = Row(text);
    ASSERT_TRUE(row) << "no row " << text;
    ClickListRow(*window_->lvListView, row->Key());
    zt::ui::ProcessPendingMessages();
  }
  void Ctrl(char key) {
    zt::ui::testing::PressKey(*window_, key, zt::ui::vbCtrlMask);
    zt::ui::ProcessPendingMessages();
  }
  // The row of the node's list taken with Ctrl+C or Ctrl+X.
  void Take(const std::string& node, const std::string& row, char key) {
    ShowNode(node);
    ClickRow(row);
    Ctrl(key);
  }
  // The node selected and Ctrl+V pressed.
  void PasteOn(const std::string& node) {
    ShowNode(node);
    Ctrl('V');
  }

  // A printer seeded straight into the master shows in the tree only after
  // a rebuild that read the servers again.
  void MarkForRebuild() { SeedPrinterWith("marker", kLocal, ""); }
  bool Rebuilt() const { return Has(std::string(kLocal) + "Printersmarker"); }
};

}  // namespace zt::admin::gui::testing

#endif
