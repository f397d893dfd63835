// The main window Main shows after the logon: the installation's tree, the
// options dialog and the about box behind its menus, and a load that keeps
// failing, which is told and ends with the window shown but empty.
#include <gtest/gtest.h>

#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/globals.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/startup/startup_fixture.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::ui::testing::Click;

constexpr uint32_t kGetConfig = 49;
constexpr const char* kLogoFailure = "The RPC call failed.\r\no_get_config_1: RPC: Remote system error (81002733).";

class MainWindowStartTest : public testing::StartupTest {
 protected:
  frmMain& Start() {
    Boxes().ExpectModal("frmLogin", [](Form& form) { TypeLogon(form, zttest::kHost, kPassword); });
    EXPECT_TRUE(Main());
    auto* window = dynamic_cast<frmMain*>(gMainForm.get());
    EXPECT_NE(window, nullptr) << "Main shows the main window";
    return *window;
  }
};

TEST_F(MainWindowStartTest, MainShowsTheInstallationsTreeWithTheRootsListShown) {
  frmMain& w = Start();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.Caption(), "MORVELIN Administrator");
  ASSERT_GT(w.tvTreeView->Count(), 0);
  EXPECT_EQ(w.tvTreeView->Item(1).Key(), "Administrator");
  EXPECT_TRUE(w.tvTreeView->Item("Servers").Expanded());
  EXPECT_EQ(w.ShownKey(), "Administrator") << "the first activation shows the root's list";
}

TEST_F(MainWindowStartTest, ViewOptionsAndHelpAboutOpenTheirDialogsOverTheMainWindow) {
  frmMain& w = Start();
  const struct {
    const char* entry;
    const char* dialog;
    const char* button;
  } cases[] = {{"mnuViewOptions", "frmOptions", "cmdCancel"}, {"mnuHelpAbout", "frmAbout", "cmdOK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Form* owner = nullptr;
    Boxes().ExpectModal(c.dialog, [&](Form& dialog) {
      owner = dialog.Owner();
      Click(*dynamic_cast<CommandButton*>(dialog.FindControl(c.button)));
    });
    w.MenuItem(c.entry).Choose();
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(owner, &w);
    EXPECT_TRUE(w.Visible());
  }
  EXPECT_TRUE(gParameters.empty()) << "the options' reply is erased";
}

TEST_F(MainWindowStartTest, ALogoIdentifierThatKeepsFailingIsToldByTheMainWindowAndCancelLeavesItEmpty) {
  server().SetFault("vovor", kGetConfig, zttest::Fault::SystemError());
  // The splash says nothing; the settings need the product title, so the
  // load tells the failure, and so does the first activation's display mode.
  Boxes().ExpectModal("frmLogin", [](Form& form) { TypeLogon(form, zttest::kHost, kPassword); });
  Boxes().ExpectBox(kLogoFailure, vbRetryCancel + vbCritical, vbCancel);
  Boxes().ExpectBox(kLogoFailure, vbRetryCancel + vbCritical, vbCancel);
  ASSERT_TRUE(Main());
  auto* window = dynamic_cast<frmMain*>(gMainForm.get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(window->tvTreeView->Count(), 0) << "no tree without the settings";
  server().ClearFaults();
  zt::ui::testing::CloseBox(*window);
  EXPECT_TRUE(Forms().empty());
}

}  // namespace
}  // namespace zt::admin::gui
