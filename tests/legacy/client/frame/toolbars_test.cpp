// The frame's two toolbars: as built without a saved layout, a toolbar the
// person drags to another dock there again after a restart, the texts of a
// language library with the no-function fallback, the drawing tools
// disabled without a fax window, and the kit's dialogs from the menu.
#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QWidget>

#include <string>

#include "legacy/client/frame/toolbar_layout.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/toolbars/toolbars.h"
#include "tests/legacy/client/frame/client_fixture.h"
#include "tests/legacy/client/toolbar/toolbar_input.h"

namespace ztclienttest {
namespace {

using zt::client::toolbar_testing::DragToolbar;

// The dump writes a toolbar as its name, then the button ids in order with " | " between groups,
// and ends the line with a newline. Since the tests compare or search this text as it stands,
// changing a button, a group or the order in the built-in toolbar means changing this line too.
constexpr char kStandard[] =
    "Standard: 143 30004 30015 31013 | 57635 57632 57637 104 140 31018 | 115 117 116 | 31024 30014 30011 30010 | "
    "30009 57670 | 482 483 481\n";
constexpr char kPalette[] = "Palette: 126 127 | 132 133 134 | 136 135 137 | 123 120 124 125 121 122 119\n";

class ToolbarsTest : public ClientTest {
 protected:
  // The state a dock shows once the loop is idle.
  std::string Shown(CATCWrapper& bar) {
    OnIdle();
    return ATCp_DumpDock(bar.Dock());
  }
};

// Takes the state markers out of a dump so that only names, ids and groups are compared: "123
// [checked] 120" becomes "123 120". The search starts again from the front after each erase, and
// it ends because each erase shortens the text.
std::string WithoutStates(std::string dump) {
  for (const char* state : {" [disabled]", " [checked]", " [pressed]"})
    for (size_t at; (at = dump.find(state)) != std::string::npos;) dump.erase(at, std::string(state).size());
  return dump;
}

// Both dumps are compared whole, not searched, so an extra toolbar in either dock would fail here
// as well.
TEST_F(ToolbarsTest, WithoutASavedLayoutTheTwoBuiltInToolbarsStand) {
  LoggedIn();
  EXPECT_EQ(WithoutStates(Shown(Frame().m_topDock)), kStandard);
  EXPECT_EQ(WithoutStates(Shown(Frame().m_leftDock)), kPalette);
  // The button table is larger than what the docks show: the two built-in toolbars hold 22 and 15
  // ids, 37 together, out of 53.
  EXPECT_EQ(kToolbarButtons.size(), 53u);
}

TEST_F(ToolbarsTest, APaletteDraggedToTheTopDockIsThereAfterARestart) {
  LoggedIn();
  // The drop point lies in the top dock's own area, to the right of where the standard toolbar
  // starts.
  DragToolbar(Frame().m_leftDock, "Palette", Frame().m_topDock, QPoint(600, 5));
  EXPECT_EQ(Shown(Frame().m_leftDock), "");
  EXPECT_NE(Shown(Frame().m_topDock).find("Palette: 126"), std::string::npos);
  // The close has to come before the look at the setting, because the layout is written during it.
  EXPECT_EQ(CloseNormally(), 0);
  EXPECT_NE(Get("T0", "ATCLayout"), "") << "the layout is saved by the normal close";

  // The second login stands for the restart: the docks it shows can only come from the layout just
  // saved.
  LoggedIn();
  EXPECT_EQ(Shown(Frame().m_leftDock), "");
  // Both toolbars are searched for in the one dump, so their order within the dock is left open,
  // while the groups inside each must have survived unchanged.
  const std::string top = WithoutStates(Shown(Frame().m_topDock));
  EXPECT_NE(top.find(kStandard), std::string::npos) << top;
  EXPECT_NE(top.find(kPalette), std::string::npos) << top;
}

TEST_F(ToolbarsTest, ALayoutTheKitRefusesLeavesTheBuiltInToolbars) {
  // The setting is written before the login because the layout is read while the frame is being
  // built.
  Setting("T0", "kein Layout", "ATCLayout");
  LoggedIn();
  EXPECT_EQ(WithoutStates(Shown(Frame().m_topDock)), kStandard);
  EXPECT_EQ(WithoutStates(Shown(Frame().m_leftDock)), kPalette);
}

// Each row asks for one text of a button by id and kind. With this library, 143 has a text for
// kinds 0 and 1, while 123 has none: kind 1 then gives "No function" and kind 0 gives an empty
// text.
TEST_F(ToolbarsTest, ButtonTextsComeFromTheLanguageLibraryWithTheNoFunctionFallback) {
  Setting("Language32", "English,english.hlp,zentweng.dll");
  Configured();
  ASSERT_TRUE(Start());
  struct Case {
    UINT id;
    int kind;
    const char* text;
  } cases[] = {
      {143, 1, "New document"},  {143, 0, "New document"}, {123, 1, "No function"},  // the library lacks the pen
      {123, 0, ""},              {3004, 3, "Document"},    {143, 7, ""},
  };
  for (const Case& c : cases) {
    // The "?" shows up in the comparison if a call leaves the buffer untouched. For kinds above 3
    // the buffer is not compared, only the returned length of 0.
    char text[64] = "?";
    const int length = CMainFrame::ATCGetText(c.id, c.kind, text, sizeof text);
    EXPECT_STREQ(c.kind > 3 ? "" : text, c.text) << c.id << " kind " << c.kind;
    // The result is the text's length without its terminator, so "Document" gives 8.
    EXPECT_EQ(length, static_cast<int>(std::string(c.text).size())) << c.id << " kind " << c.kind;
  }
  FreeLibrary(g_hResourceDll);  // the German texts again
  // The handle is cleared together with the library it named, so that the next call finds its text
  // without it; 123 then has a text again.
  g_hResourceDll = nullptr;
  char text[64] = {};
  CMainFrame::ATCGetText(123, 1, text, sizeof text);
  EXPECT_STREQ(text, "Stift");
}

TEST_F(ToolbarsTest, TheDrawingToolsAreDisabledWithoutAFaxWindow) {
  LoggedIn();
  ShowEditablePage();
  ActivateFaxWindow();  // the watch list, active after the login, disables them too
  const std::string with_view = Shown(Frame().m_leftDock);
  EXPECT_EQ(with_view.find("126 [disabled]"), std::string::npos) << with_view;
  for (CMDIChildWnd* child : Frame().Children())
    if (child->GetActiveView() == app_->m_pFaxView) zt::ui::testing::CloseWindowBox(child->m_hWnd);
  // The close is carried out through messages, so they must run before the dock is read again.
  ProcessPendingMessages();
  const std::string without = Shown(Frame().m_leftDock);
  for (UINT tool : {126u, 127u, 123u, 120u, 124u, 125u, 121u, 122u, 119u})
    EXPECT_NE(without.find(std::to_string(tool) + " [disabled]"), std::string::npos) << tool << ": " << without;
  // The command goes to the frame directly, past the disabled button.
  Frame().RouteCommand(123);
  EXPECT_EQ(Frame().m_nCurrentTool, 123u) << "sent anyway, a tool command only records the tool";
}

TEST_F(ToolbarsTest, TheChosenToolIsCheckedAndEnableToolButtonsSetsTheTen) {
  LoggedIn();
  ShowEditablePage();
  ActivateFaxWindow();
  ASSERT_TRUE(Choose({"&Palette", "&Stift"}));
  EXPECT_NE(Frame().DumpMenu().find("&Stift [checked]"), std::string::npos);
  EXPECT_NE(Shown(Frame().m_leftDock).find("123 [checked]"), std::string::npos);
  Frame().EnableToolButtons(FALSE);
  // The dock is dumped directly and not through Shown(), whose idle pass comes before its dump, so
  // what is read is the state EnableToolButtons() has just left.
  EXPECT_NE(ATCp_DumpDock(Frame().m_leftDock.Dock()).find("119 [disabled]"), std::string::npos);
}

TEST_F(ToolbarsTest, TheViewMenuOpensTheKitsDialogs) {
  LoggedIn();
  for (const auto& [item, caption] : std::vector<std::pair<std::string, std::string>>{
           {"Toolbar-&Optionen", "Toolbar-Optionen"},
           {"Toolbar-I&tem einfügen...", "Toolbar-Item einfügen"},
           {"Toolbar &neu...", "Toolbars"}}) {
    // The answer is scripted before the menu item is chosen, since the dialog has to be answered
    // while the command is still running. Nothing pending afterwards proves that a dialog with
    // this caption did open.
    Boxes().ExpectDialog(caption, [](HWND dialog) { EndDialog(dialog, IDCANCEL); });
    ASSERT_TRUE(Choose({"&Ansicht", item})) << item;
    EXPECT_EQ(Boxes().Pending(), 0u) << item;
  }
}

}  // namespace
}  // namespace ztclienttest
