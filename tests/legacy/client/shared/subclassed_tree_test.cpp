// The client's subclassed tree list in a dialog: the parent hears of each
// vertical scroll while the list still shows its old top row, and of each
// key (Delete as 1175); selection is cleared in both styles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "legacy/client/shared/subclassed_tree.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/program.h"
#include "platform/ui/testing/input.h"

namespace {

using namespace zt::ui;

// Hosts a subclassed tree list of 80 rows in a dialog, so that the tests can scroll it, press keys
// in it and see what its parent is told. Notices arrive as commands of control 1020, told apart by
// their code: one handler records the list's top row at that moment and the other counts Delete
// keys. The fixture creates the dialog before each test, which hooks and fills the list in
// OnInitDialog, and destroys it afterwards.
class CDialogDocuments : public CDialog {
 public:
  CDialogDocuments() : CDialog(1000) {
    OnCommandId(1020, [this] { tops_at_scroll.push_back(Top()); }, kTreeScrollNotification);
    OnCommandId(1020, [this] { ++deletes; }, kTreeKeyNotificationBase + VK_DELETE);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(1020, this);
    m_tree.m_strKeyPrefix = "DeskWidth";
    SFTTREE_COLUMN column;
    column.width = 150;
    SftTree_WndProc(m_tree.m_hWnd, SFTTREE_SETCOLUMNS, 1, reinterpret_cast<LPARAM>(&column));
    for (int r = 0; r < 80; ++r)
      SftTree_WndProc(m_tree.m_hWnd, SFTTREE_ADDROW, 0, reinterpret_cast<LPARAM>(std::to_string(r).c_str()));
    return TRUE;
  }
  LRESULT Top() { return SftTree_WndProc(m_tree.m_hWnd, SFTTREE_GETTOP, 0, 0); }
  CSubclassedSftTree m_tree;
  std::vector<LRESULT> tops_at_scroll;
  int deletes = 0;
};

class SubclassedTreeTest : public zt::ui::testing::DialogsTest {
 protected:
  void SetUp() override {
    zt::ui::testing::DialogsTest::SetUp();
    ASSERT_TRUE(dialog.Create(1000));
    // Handles what creation left in the queue, so that no late message falls into the test itself.
    ProcessPendingMessages();
  }
  void TearDown() override {
    // The dialog goes first, while what the base fixture set up is still there.
    dialog.DestroyWindow();
    zt::ui::testing::DialogsTest::TearDown();
  }
  CDialogDocuments dialog;
};

TEST_F(SubclassedTreeTest, EveryVerticalScrollIsToldWhileTheOldTopRowStillShows) {
  HWND tree = dialog.m_tree.m_hWnd;
  struct Case {
    const char* what;
    std::function<void()> scroll;
  };
  const std::vector<Case> cases = {
      {"line down", [tree] { zt::ui::testing::ClickScrollBar(tree, zt::ui::testing::ScrollBarPart::LineDown); }},
      {"the wheel", [tree] { zt::ui::testing::TurnWheel(tree, -1); }},
      {"page down", [tree] { zt::ui::testing::PressKeyIn(tree, VK_NEXT); }},
  };
  // Row 5 is both top and current before each case, so the cases don't depend on each other and
  // page down starts from a known row. The record is cleared after that, to drop notices caused by
  // the setup.
  for (const Case& c : cases) {
    SftTree_WndProc(tree, SFTTREE_SETTOP, 5, 0);
    SftTree_WndProc(tree, SFTTREE_SETCURRENT, 5, 0);
    dialog.tops_at_scroll.clear();
    c.scroll();
    ASSERT_FALSE(dialog.tops_at_scroll.empty()) << c.what;
    // One scroll may send several notices, and the first must come before any movement. The
    // handler reads the top row inside the notice; reading it afterwards would show only the new
    // one.
    EXPECT_EQ(dialog.tops_at_scroll.front(), 5) << c.what << ": told before the list moved";
    EXPECT_GT(dialog.Top(), 5) << c.what << " then scrolled";
  }
}

TEST_F(SubclassedTreeTest, DeleteInTheListReachesTheParentAs1175) {
  zt::ui::testing::PressKeyIn(dialog.m_tree.m_hWnd, VK_DELETE);
  EXPECT_EQ(dialog.deletes, 1);
  EXPECT_EQ(dialog.m_tree.m_strKeyPrefix, "DeskWidth");
}

TEST_F(SubclassedTreeTest, DeselectAllClearsTheSelectionInEitherStyle) {
  HWND tree = dialog.m_tree.m_hWnd;
  EXPECT_FALSE(dialog.m_tree.IsSingleSel());
  SftTree_WndProc(tree, SFTTREE_SELECT, 1, 3);
  SftTree_WndProc(tree, SFTTREE_SELECT, 1, 7);
  // Two rows selected at once prove that the list really is in the multiple style before
  // DeselectAll is tried.
  ASSERT_EQ(SftTree_WndProc(tree, SFTTREE_GETSELCOUNT, 0, 0), 2);
  dialog.m_tree.DeselectAll();
  EXPECT_EQ(SftTree_WndProc(tree, SFTTREE_GETSELCOUNT, 0, 0), 0);

  // The lists that pick one page take the style away.
  SetWindowLongPtr(tree, GWL_STYLE, GetWindowLongPtr(tree, GWL_STYLE) & ~SFTTREES_MULTISELECT);
  // The answer follows the window's present style, not the one it was created with.
  EXPECT_TRUE(dialog.m_tree.IsSingleSel());
  SftTree_WndProc(tree, SFTTREE_SETCURRENT, 4, 0);
  dialog.m_tree.DeselectAll();
  // With single selection the current row is the selection, so clearing it means that no row is
  // current.
  EXPECT_EQ(SftTree_WndProc(tree, SFTTREE_GETCURRENT, 0, 0), -1);
}

}  // namespace
