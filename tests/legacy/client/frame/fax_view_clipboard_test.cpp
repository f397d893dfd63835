// The fax view's clipboard commands as a person gives them, by menu and
// keys, on a desk page opened through the working copy over real RPC: copy,
// cut and delete of the selection, the text box's own clipboard, and
// pictures another program put on the system clipboard.
#include <string>
#include <vector>

#include "platform/imaging/imaging.h"
#include "tests/legacy/client/frame/fax_view_edit_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::SetSystemClipboardImage;
using zt::ui::testing::SetSystemClipboardText;
using zt::ui::testing::SystemClipboardImage;
using zt::ui::testing::SystemClipboardText;

using FaxViewClipboardTest = FaxViewEditTest;

// Copy puts the selection (10, 20)-(110, 70) on the system clipboard as a
// 100 x 50 picture of its pixels and ends the selection; cut also blanks
// those pixels and keeps an undo level; the rest of the page stays.
TEST_F(FaxViewClipboardTest, CopyAndCutPutTheSelectionOnTheClipboard) {
  const struct {
    const char* how;
    Keys keys;
    bool cut;
  } cases[] = {{"Ctrl+C", {'C', 2}, false},         {"Ctrl+Insert", {VK_INSERT, 2}, false},
               {"Ctrl+X", {'X', 2}, true},          {"Shift+Delete", {VK_DELETE, 1}, true}};
  OpenDeskPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    View().Undo();
    SetSystemClipboardText("vorher");
    const std::vector<std::string> before = WholePage();
    const std::vector<std::string> region = PageRows(10, 20, 100, 50);
    ASSERT_NE(region, std::vector<std::string>(50, std::string(100, '1'))) << "the region holds ink";
    Select(10, 20, 110, 70);
    Key(c.keys);
    EXPECT_EQ(SystemClipboardImage(), region);
    EXPECT_EQ(View().m_bSelectionShown, 0);
    std::vector<std::string> after = before;
    if (c.cut)
      for (int y = 20; y < 70; ++y) after[static_cast<size_t>(y)].replace(10, 100, std::string(100, '1'));
    EXPECT_EQ(DifferenceFrom(after), "");
    EXPECT_EQ(View().m_nUndoCount, c.cut ? 1 : 0);
    EXPECT_EQ(View().m_bPageChanged, c.cut ? 1 : 0);
  }
}

// Delete blanks the selection and leaves the clipboard alone; without a
// selection, or with a paste floating, the commands change nothing.
TEST_F(FaxViewClipboardTest, DeleteBlanksTheSelectionOnly) {
  OpenDeskPage();
  SetSystemClipboardText("bleibt");
  const std::vector<std::string> before = WholePage();
  // Disabled without a selection; the commands as their keys would send
  // them change nothing either.
  EXPECT_FALSE(Command(kClear));
  EXPECT_FALSE(Command(kCut));
  View().SendMessage(WM_COMMAND, 57632, 0);
  View().SendMessage(WM_COMMAND, 57635, 0);
  EXPECT_EQ(DifferenceFrom(before), "") << "no selection";
  Select(30, 40, 60, 45);
  View().m_bPastePending = 1;
  Key({VK_DELETE, 0});
  EXPECT_EQ(DifferenceFrom(before), "") << "a paste floats";
  View().m_bPastePending = 0;
  Key({VK_DELETE, 0});
  std::vector<std::string> after = before;
  for (int y = 40; y < 45; ++y) after[static_cast<size_t>(y)].replace(30, 30, std::string(30, '1'));
  EXPECT_EQ(DifferenceFrom(after), "");
  EXPECT_EQ(SystemClipboardText(), "bleibt");
  EXPECT_EQ(View().m_bSelectionShown, 0);
  EXPECT_EQ(View().m_bDocChanged, 1);
  EXPECT_EQ(View().m_nUndoCount, 1);
}

}  // namespace
}  // namespace ztclienttest
