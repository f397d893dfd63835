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

namespace zt::admin::gui::testing {

inline constexpr const char* kLocal = zttest::kHost;
inline constexpr const char* kOther = zttest::kSecondHost;
inline constexpr const char* kRemote = "far-away";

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
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_faxg t{};
      zttest::SetText(t.type_name, name);
      t.min_lines = min_lines;
      t.max_lines = max_lines;
      t.device_caps = device_caps;
      t.line_caps = line_caps;
      h.admin.master.device_types[name] = t;
    });
  }
  // A line of a device box on the master: the box's first line is the
  // device of the box's name, its line number the lines it has (negated: a
  // device that controls all its lines).
  static void SeedLine(const std::string& name, const std::string& box, short line, const std::string& type,
                       const std::string& host) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_a_faxl_v1 d{};
      zttest::SetText(d.line_id, name);
      zttest::SetText(d.box_id, box);
      zttest::SetText(d.theta_id, host);
      zttest::SetText(d.alpha_id, host);
      zttest::SetText(d.typ_id, type);
      d.line_number = line;
      h.admin.master.devices[name] = d;
    });
  }
  static bool StoredLine(const std::string& name, ts_a_faxl_v1* out = nullptr) {
    return server().ReadHost<bool>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.devices.find(name);
      if (it == h.admin.master.devices.end()) return false;
      if (out) *out = it->second;
      return true;
    });
  }
  // A user on the master and, on a local server, on its user server.
  static void SeedUser(const std::string& host, const std::string& name, const std::string& comment = "") {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_user_rec r{};
      zttest::SetText(r.HostName, host);
      zttest::SetText(r.UserName, name);
      zttest::SetText(r.Comment, comment);
      h.admin.master.users[{host, name}] = r;
    });
    if (host != kRemote) server().WithHost(host, [&](zttest::HostState& h) { h.AddUser(name, "pw-" + name); });
  }
  static bool OnMaster(const std::string& host, const std::string& name) {
    return server().ReadHost<bool>(zttest::kHost,
                                   [&](zttest::HostState& h) { return h.admin.master.users.count({host, name}) > 0; });
  }
  static std::string MasterComment(const std::string& host, const std::string& name) {
    return server().ReadHost<std::string>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.users.find({host, name});
      return it == h.admin.master.users.end() ? std::string("<none>") : zttest::Text(it->second.Comment);
    });
  }
  static bool OnUserServer(const std::string& host, const std::string& name) {
    return server().ReadHost<bool>(host, [&](zttest::HostState& h) { return h.users.count(name) > 0; });
  }
  static void SeedPrinterWith(const std::string& name, const std::string& host, const std::string& comment) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_printer p{};
      zttest::SetText(p.name, name);
      zttest::SetText(p.host, host);
      zttest::SetText(p.comment, comment);
      h.admin.master.printers[name] = p;
    });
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
