// The main window's tests: a new user's start, the master's server and
// printer tables seeded directly, and the window opened after a logon as the
// program does.
#ifndef ZT_TESTS_ADMIN_GUI_MAINWND_MAINWND_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_MAINWND_MAINWND_FIXTURE_H

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "admin/gui/shell/column_widths.h"
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/listview/kept_views.h"
#include "admin/gui/shell/registry_settings.h"
#include "tests/admin/gui/new_user_fixture.h"
#include "tests/admin/model/devices/device_seeds.h"
#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::gui::testing {

using zt::ui::Node;

using zt::admin::testing::Roles;

// The object model's servers tests seed the master's role tables; the
// window's tests take their seeding as it is.
struct ServerRoleSeeds : zt::admin::testing::ServersTest {
  using ServersTest::SeedRoles;
};

class MainWindowTest : public NewUserTest {
 protected:
  void SetUp() override {
    NewUserTest::SetUp();
    ReleaseKeptViews();
    ResetColumnWidths();
  }
  void TearDown() override {
    window_.reset();
    ReleaseKeptViews();
    NewUserTest::TearDown();
  }

  static void SeedServer(const std::string& host, Roles roles) { ServerRoleSeeds::SeedRoles(host, roles); }
  static void SeedPrinter(const std::string& name, const std::string& host, const std::string& comment = "") {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_printer p{};
      zttest::SetText(p.name, name);
      zttest::SetText(p.host, host);
      zttest::SetText(p.comment, comment);
      h.admin.master.printers[name] = p;
    });
  }
  // A line of the master on a host; running, it has its driver in the host's
  // process table.
  static void SeedDevice(const std::string& name, const std::string& host, bool running) {
    zt::admin::testing::SeedDeviceLine(server(), name, name, 1, "isdn", host);
    if (!running) return;
    server().WithHost(host, [&](zttest::HostState& h) {
      ts_l_process p{};
      p.pid = 4711;
      p.status = -1;
      zttest::SetText(p.command, name);
      zttest::SetText(p.directory, "theta/" + name);
      h.admin.lambda.processes.push_back(p);
    });
  }
  static void DropServer(const std::string& host) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      h.admin.master.user_servers.erase(host);
      h.admin.master.device_servers.erase(host);
      h.admin.master.printer_servers.erase(host);
    });
  }

  // The main window loaded and shown after a logon, as Main shows it.
  frmMain& Open() {
    if (!gAdministrator) gAdministrator = LoggedOnRoot();
    window_ = std::make_unique<frmMain>();
    window_->Show();
    zt::ui::ProcessPendingMessages();
    return *window_;
  }

  // Each node as "Key|Text|kind|Tag|parent Key", in the tree's order.
  std::vector<std::string> Nodes() const {
    std::vector<std::string> rows;
    zt::ui::TreeView& tree = *window_->tvTreeView;
    for (int i = 1; i <= tree.Count(); ++i) {
      Node& n = tree.Item(i);
      rows.push_back(n.Key() + "|" + n.Text() + "|" + n.Image() + "|" + n.Tag + "|" +
                     (n.Parent() ? n.Parent()->Key() : ""));
    }
    return rows;
  }
  // The children's Texts as the tree shows them.
  std::vector<std::string> ChildTexts(const std::string& key) const {
    std::vector<std::string> texts;
    for (Node* n = window_->tvTreeView->Item(key).Child(); n; n = n->Next()) texts.push_back(n->Text());
    return texts;
  }
  // Presses the mouse button over the node, brought into view first.
  void ClickNode(const std::string& key, int button = 1) {
    zt::ui::TreeView& tree = *window_->tvTreeView;
    tree.SelectedItem(&tree.Item(key));
    if (const auto at = NodePoint(key)) zt::ui::testing::ClickAt(tree, at->first, at->second, button);
  }
  // Where in the tree (twips) the node is, brought into view first; none
  // (and the test fails) when it shows nowhere.
  std::optional<std::pair<int, int>> NodePoint(const std::string& key) const {
    zt::ui::TreeView& tree = *window_->tvTreeView;
    Node& node = tree.Item(key);
    node.EnsureVisible();
    for (int y = 0; y < tree.Height(); y += 30)
      for (int x = 100; x < tree.Width(); x += 200)
        if (tree.HitTest(static_cast<float>(x), static_cast<float>(y)) == &node) return std::pair{x, y};
    ADD_FAILURE() << "no place of " << key << " in the tree";
    return std::nullopt;
  }
  bool Has(const std::string& key) const {
    for (int i = 1; i <= window_->tvTreeView->Count(); ++i)
      if (window_->tvTreeView->Item(i).Key() == key) return true;
    return false;
  }

  // Closes the window as the close box does, and logs on again as the next
  // start of the program does.
  void Restart() {
    zt::ui::testing::CloseBox(*window_);
    zt::ui::ProcessPendingMessages();
    window_.reset();
    ResetColumnWidths();
    gAdministrator = LoggedOnRoot();
  }

  std::unique_ptr<frmMain> window_;
};

}  // namespace zt::admin::gui::testing

#endif
