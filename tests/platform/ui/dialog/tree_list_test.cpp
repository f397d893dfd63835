// The tree-list control in dialogs made from templates: its messages as a
// table of cases, the user's clicks (with Ctrl and Shift), double clicks,
// keys, the wheel and the scroll bar, subclasses that keep them, the titles
// dragged wider, and the row rectangle that says whether a row shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/mouse.h"
#include "platform/ui/program.h"
#include "platform/ui/testing/input.h"

namespace zt::ui {
namespace {

// ListProc is a free function without access to the fixture, so the codes are collected here in
// order of arrival. Open clears them for each dialog.
std::vector<int>& Notifications() {
  static std::vector<int> codes;
  return codes;
}

INT_PTR ListProc(HWND, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  // The low word of wparam is the control's id and the high word its notification code; 1020 is
  // the list in the templates used here.
  if (msg == WM_COMMAND && LOWORD(wparam) == 1020) Notifications().push_back(static_cast<int>(HIWORD(wparam)));
  return FALSE;
}

// Calls the control's function directly instead of SendMessage, so a subclass procedure put on the
// window does not see these messages.
LRESULT Send(HWND tree, UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
  return SftTree_WndProc(tree, msg, wparam, lparam);
}
LRESULT SendText(HWND tree, UINT msg, WPARAM wparam, const char* text) {
  return Send(tree, msg, wparam, reinterpret_cast<LPARAM>(text));
}

// Leaves the given column chosen as a side effect, so a test that goes on to address cells by the
// current column must choose it again.
std::string Cell(HWND tree, int row, int column) {
  Send(tree, SFTTREE_SETCURRENTCOLUMN, column);
  const LRESULT length = Send(tree, SFTTREE_GETTEXTLENGTH, row);
  // The length leaves out the terminator: 79 characters just fit the buffer, 80 would not.
  if (length >= 80) return "(long)";
  char buffer[80];
  Send(tree, SFTTREE_GETTEXT, row, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

std::vector<int> SelectedRows(HWND tree) {
  // The count sizes the vector and its size then goes along as the limit, so the list fills
  // exactly the rows that are selected.
  std::vector<int> rows(static_cast<size_t>(Send(tree, SFTTREE_GETSELCOUNT)));
  Send(tree, SFTTREE_GETSELECTED, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
  return rows;
}

class TreeListTest : public testing::DialogsTest {
 protected:
  void Open(int template_id) {
    Notifications().clear();
    dialog = CreateDialog(nullptr, template_id, nullptr, &ListProc);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    tree = GetDlgItem(dialog, 1020);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(WindowClassName(tree), kTreeListClass);
    SFTTREE_COLUMN columns[2];
    columns[0].width = 120;
    columns[1].width = 80;
    // A mark in a value the tests do not otherwise set, read back later to show that the list
    // keeps the whole record.
    columns[1].other[1] = 1;
    Send(tree, SFTTREE_SETCOLUMNS, 2, reinterpret_cast<LPARAM>(columns));
    SendText(tree, SFTTREE_SETTITLE, 0, "Name");
    // Titles go to the current column, so the choice has to come before the second title. It also
    // means that Open leaves column 1 chosen.
    Send(tree, SFTTREE_SETCURRENTCOLUMN, 1);
    SendText(tree, SFTTREE_SETTITLE, 0, "Nr");
    Send(tree, SFTTREE_SHOWTITLES, 1);
    Send(tree, SFTTREE_SETBLOCKLOADING);
  }
  void Fill(int rows) {
    for (int r = 0; r < rows; ++r) {
      const std::string name = "Zeile " + std::to_string(r);
      // ADDROW writes to the first column whichever one is chosen, and returns the new row's
      // index. The second cell needs both: that index, and column 1 chosen.
      const LRESULT at = SendText(tree, SFTTREE_ADDROW, 0, name.c_str());
      Send(tree, SFTTREE_SETCURRENTCOLUMN, 1);
      SendText(tree, SFTTREE_SETTEXT, static_cast<WPARAM>(at), std::to_string(r).c_str());
    }
    // Pending messages are handled before a test clicks on the rows or measures them.
    ProcessPendingMessages();
  }
  HWND dialog = nullptr;
  HWND tree = nullptr;
};

TEST_F(TreeListTest, TheMessagesKeepRowsCellsAndTheCurrentRow) {
  Open(120);
  struct Case {
    const char* what;
    std::function<LRESULT(HWND)> step;
    LRESULT result;
    std::vector<std::string> first_column;  // afterwards
  };
  // The steps run in order on one list and each starts from what the one before left, so a case
  // moved or added changes the expectations after it.
  const std::vector<Case> cases = {
      {"append", [](HWND t) { return SendText(t, SFTTREE_ADDROW, 0, "Meier"); }, 0, {"Meier"}},
      {"append again", [](HWND t) { return SendText(t, SFTTREE_ADDROW, 0, "Schulz"); }, 1, {"Meier", "Schulz"}},
      {"insert at the front", [](HWND t) { return SendText(t, SFTTREE_INSERTROW, 0, "Abel"); }, 0,
       {"Abel", "Meier", "Schulz"}},
      {"insert at the count appends", [](HWND t) { return SendText(t, SFTTREE_INSERTROW, 3, "Zorn"); }, 3,
       {"Abel", "Meier", "Schulz", "Zorn"}},
      {"insert beyond is refused", [](HWND t) { return SendText(t, SFTTREE_INSERTROW, 9, "X"); }, -1,
       {"Abel", "Meier", "Schulz", "Zorn"}},
      {"set a cell of the chosen column",
       [](HWND t) {
         // SETTEXT writes to the current column, so the step chooses it itself instead of relying
         // on what an earlier read left.
         Send(t, SFTTREE_SETCURRENTCOLUMN, 0);
         return SendText(t, SFTTREE_SETTEXT, 1, "Maier");
       },
       0, {"Abel", "Maier", "Schulz", "Zorn"}},
      {"a cell beyond the rows is ignored", [](HWND t) { return SendText(t, SFTTREE_SETTEXT, 4, "X"); }, 0,
       {"Abel", "Maier", "Schulz", "Zorn"}},
      {"remove one", [](HWND t) { return Send(t, SFTTREE_DELETEROW, 2); }, 0, {"Abel", "Maier", "Zorn"}},
      {"remove beyond", [](HWND t) { return Send(t, SFTTREE_DELETEROW, 3); }, 0, {"Abel", "Maier", "Zorn"}},
      {"count", [](HWND t) { return Send(t, SFTTREE_GETCOUNT); }, 3, {"Abel", "Maier", "Zorn"}},
      {"no current row yet", [](HWND t) { return Send(t, SFTTREE_GETCURRENT); }, -1, {"Abel", "Maier", "Zorn"}},
      {"make one current",
       [](HWND t) {
         Send(t, SFTTREE_SETCURRENT, 2);
         return Send(t, SFTTREE_GETCURRENT);
       },
       2, {"Abel", "Maier", "Zorn"}},
      {"a current row beyond is ignored",
       [](HWND t) {
         Send(t, SFTTREE_SETCURRENT, 7);
         return Send(t, SFTTREE_GETCURRENT);
       },
       2, {"Abel", "Maier", "Zorn"}},
      {"single selection: the current row is the selected one", [](HWND t) { return Send(t, SFTTREE_GETSELCOUNT); },
       1, {"Abel", "Maier", "Zorn"}},
      {"none current",
       [](HWND t) {
         Send(t, SFTTREE_SETCURRENT, static_cast<WPARAM>(-1));
         // Two answers packed into one number: no current row is -1, times 10, plus 0 selected
         // rows gives -10.
         return Send(t, SFTTREE_GETCURRENT) * 10 + Send(t, SFTTREE_GETSELCOUNT);
       },
       -10, {"Abel", "Maier", "Zorn"}},
      {"the length of a cell beyond", [](HWND t) { return Send(t, SFTTREE_GETTEXTLENGTH, 5); }, 0,
       {"Abel", "Maier", "Zorn"}},
      {"remove all",
       [](HWND t) {
         Send(t, SFTTREE_DELETEALL);
         // Packed the same way: 0 rows times 10 plus a top row of -1, which is what an empty list
         // answers.
         return Send(t, SFTTREE_GETCOUNT) * 10 + Send(t, SFTTREE_GETTOP);
       },
       -1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.step(tree), c.result) << c.what;
    std::vector<std::string> column;
    // Reading through Cell leaves column 0 chosen for the next step.
    for (int r = 0; r < Send(tree, SFTTREE_GETCOUNT); ++r) column.push_back(Cell(tree, r, 0));
    EXPECT_EQ(column, c.first_column) << c.what;
  }
  EXPECT_TRUE(Notifications().empty()) << "a caller's messages do not notify";
  // The function checks the window it is given and answers 0 for one that is not a tree list.
  EXPECT_EQ(SftTree_WndProc(dialog, SFTTREE_GETCOUNT, 0, 0), 0) << "another class";
}

TEST_F(TreeListTest, ATextReadsWholeWithItsTerminatorAndColumnsAreAddressedByChoice) {
  Open(120);
  Fill(3);
  EXPECT_EQ(Cell(tree, 2, 0), "Zeile 2");
  EXPECT_EQ(Cell(tree, 2, 1), "2");
  Send(tree, SFTTREE_SETCURRENTCOLUMN, 0);
  EXPECT_EQ(Send(tree, SFTTREE_GETTEXTLENGTH, 1), 7);
  char buffer[16];
  // The text takes bytes 0 to 6 and its terminator byte 7, so an x still standing at 8 shows that
  // the copy stopped there.
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  Send(tree, SFTTREE_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer));
  EXPECT_STREQ(buffer, "Zeile 1");
  EXPECT_EQ(buffer[8], 'x') << "nothing after the terminator";
  Send(tree, SFTTREE_SETCURRENTCOLUMN, 5);  // no such column: the choice stays
  // Still the 7 characters of column 0; column 1 of this row holds "1" and would give 1.
  EXPECT_EQ(Send(tree, SFTTREE_GETTEXTLENGTH, 1), 7);
  // The list hands out a pointer to its own records, not a copy, so a width written through it
  // takes effect without another SETCOLUMNS.
  SFTTREE_COLUMN* records = nullptr;
  EXPECT_EQ(Send(tree, SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&records)), 2);
  ASSERT_NE(records, nullptr);
  EXPECT_EQ(records[0].width, 120);
  EXPECT_EQ(records[1].other[1], 1) << "the other values kept";
  records[1].width = 50;  // written through the record
  EXPECT_EQ(Send(tree, SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&records)), 2);
  EXPECT_EQ(records[1].width, 50);
  // The dump has to show the width written through the record. Filling made no row current, hence
  // -1 and an empty selection.
  const std::string dump = DumpDialog(dialog);
  EXPECT_NE(dump.find("SoftelTreeControl32 1020 \"\" columns=Name:120|Nr:50 rows=3 {Zeile 0|0} {Zeile 1|1} "
                      "{Zeile 2|2} current=-1 selected="),
            std::string::npos)
      << dump;
}

TEST_F(TreeListTest, SelectionInBothStyles) {
  Open(120);
  Fill(5);
  // SELECT takes on or off in wparam and the row in lparam.
  Send(tree, SFTTREE_SELECT, 1, 3);
  EXPECT_EQ(SelectedRows(tree), std::vector<int>{3});
  EXPECT_EQ(Send(tree, SFTTREE_GETCURRENT), 3) << "single selection: selecting makes current";
  Send(tree, SFTTREE_SELECT, 1, 1);
  EXPECT_EQ(SelectedRows(tree), std::vector<int>{1});
  Send(tree, SFTTREE_SELECT, 1, 9);
  EXPECT_EQ(SelectedRows(tree), std::vector<int>{1}) << "a row beyond is ignored";

  // Opening the second dialog replaces both handles of the fixture, so the first dialog is
  // destroyed while its handle is still known.
  DestroyWindow(dialog);
  Open(121);
  Fill(5);
  EXPECT_EQ(GetWindowLongPtr(tree, GWL_STYLE) & SFTTREES_MULTISELECT, SFTTREES_MULTISELECT);
  // Rows are selected out of order and 4 is taken back; the answer lists the rest in ascending
  // order, not in the order of selection.
  Send(tree, SFTTREE_SELECT, 1, 4);
  Send(tree, SFTTREE_SELECT, 1, 0);
  Send(tree, SFTTREE_SELECT, 1, 2);
  Send(tree, SFTTREE_SELECT, 0, 4);
  EXPECT_EQ(SelectedRows(tree), (std::vector<int>{0, 2}));
  // Room for one row while two are selected: the list must stop at the limit given in wparam, and
  // -7 shows whether it wrote at all.
  int first_only[1] = {-7};
  Send(tree, SFTTREE_GETSELECTED, 1, reinterpret_cast<LPARAM>(first_only));
  EXPECT_EQ(first_only[0], 0) << "no more than asked";
  Send(tree, SFTTREE_SETCURRENT, 3);
  EXPECT_EQ(SelectedRows(tree), (std::vector<int>{0, 2})) << "multiple selection: the current row is apart";
  // The style taken away: one selected row remains at most.
  SetWindowLongPtr(tree, GWL_STYLE, 0);
  EXPECT_LE(SelectedRows(tree).size(), 1u);
}

// Each click builds on the selection the last one left: 1, then the run 1 to 3, then 5 added, then
// 2 removed, and finally row 0 alone.
TEST_F(TreeListTest, ClicksWithCtrlAndShiftSelectAsAPersonExpects) {
  Open(121);
  Fill(6);
  testing::ClickListRow(tree, 1);
  EXPECT_EQ(SelectedRows(tree), std::vector<int>{1});
  // The change is reported before the click, and the order is part of what is checked.
  EXPECT_EQ(Notifications(), (std::vector<int>{SFTTREEN_CHANGED, SFTTREEN_CLICKED}));
  testing::ClickListRow(tree, 3, 1, 1);  // Shift: the run from the row clicked
  EXPECT_EQ(SelectedRows(tree), (std::vector<int>{1, 2, 3}));
  testing::ClickListRow(tree, 5, 1, 2);  // Ctrl adds one
  EXPECT_EQ(SelectedRows(tree), (std::vector<int>{1, 2, 3, 5}));
  testing::ClickListRow(tree, 2, 1, 2);  // Ctrl takes one away
  EXPECT_EQ(SelectedRows(tree), (std::vector<int>{1, 3, 5}));
  testing::ClickListRow(tree, 0);
  EXPECT_EQ(SelectedRows(tree), std::vector<int>{0}) << "a plain click selects the one row";
  EXPECT_EQ(Send(tree, SFTTREE_GETCURRENT), 0);
}

TEST_F(TreeListTest, ADoubleClickNotifiesAndKeysMoveTheCurrentRow) {
  Open(120);
  // Forty rows are more than the list shows, so End and the page keys have to scroll.
  Fill(40);
  testing::DoubleClickListRow(tree, 2);
  ASSERT_FALSE(Notifications().empty());
  // Only the last code is compared, because the clicks that make up a double click may notify
  // first.
  EXPECT_EQ(Notifications().back(), SFTTREEN_DBLCLK);
  EXPECT_EQ(Send(tree, SFTTREE_GETCURRENT), 2);
  Notifications().clear();
  testing::PressKeyIn(tree, VK_DOWN);
  EXPECT_EQ(Send(tree, SFTTREE_GETCURRENT), 3);
  EXPECT_EQ(Notifications(), std::vector<int>{SFTTREEN_CHANGED}) << "the user's key moved the row";
  testing::PressKeyIn(tree, VK_UP);
  EXPECT_EQ(Send(tree, SFTTREE_GETCURRENT), 2);
  testing::PressKeyIn(tree, VK_END);
  EXPECT_EQ(Send(tree, SFTTREE_GETCURRENT), 39);
  EXPECT_GT(Send(tree, SFTTREE_GETTOP), 0) << "the list followed";
  testing::PressKeyIn(tree, VK_PRIOR);
  const LRESULT paged = Send(tree, SFTTREE_GETCURRENT);
  // A single step up from 39 would land on 38, so anything below shows a larger jump. The page
  // size itself is not fixed here.
  EXPECT_LT(paged, 38) << "a page up";
  testing::PressKeyIn(tree, VK_NEXT);
  EXPECT_GT(Send(tree, SFTTREE_GETCURRENT), paged);
  testing::PressKeyIn(tree, VK_HOME);
  EXPECT_EQ(Send(tree, SFTTREE_GETCURRENT), 0);
  EXPECT_EQ(Send(tree, SFTTREE_GETTOP), 0);
}

TEST_F(TreeListTest, AListWithoutACurrentRowKeepsNoneWhenItGetsTheFocus) {
  Open(120);
  Fill(5);
  Send(tree, SFTTREE_SETCURRENT, static_cast<WPARAM>(-1));
  // Cleared so that whatever is recorded afterwards would come from the focus change.
  Notifications().clear();
  SetFocus(tree);
  ProcessPendingMessages();
  EXPECT_EQ(GetFocus(), tree);
  EXPECT_EQ(Send(tree, SFTTREE_GETCURRENT), -1);
  EXPECT_TRUE(Notifications().empty());
  testing::PressKeyIn(tree, VK_DOWN);
  // Which row the key picks is left open; it just has to be a real one.
  EXPECT_GE(Send(tree, SFTTREE_GETCURRENT), 0) << "the user's key makes a row current";
}

TEST_F(TreeListTest, ATitleDraggedWiderReadsBackThroughTheRecords) {
  Open(120);
  Fill(2);
  // The edge of the first title moves 30 pixels to the right: 120 + 30 = 150, and the neighbour
  // keeps its 80.
  testing::DragColumnEdge(tree, 0, 30);
  SFTTREE_COLUMN* records = nullptr;
  ASSERT_EQ(Send(tree, SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&records)), 2);
  EXPECT_EQ(records[0].width, 150);
  EXPECT_EQ(records[1].width, 80);
}

// What a subclass keeps from the list, by message.
std::map<HWND, WNDPROC>& Previous() {
  // A window procedure is given just the window, so the procedure it replaced is looked up by that
  // handle.
  static std::map<HWND, WNDPROC> procs;
  return procs;
}
// Zero means that nothing the tests do is held back.
UINT g_kept = 0;
LRESULT KeepingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Returning without CallWindowProc ends the message here, so the list does not get it.
  if (msg == g_kept) return 0;
  return CallWindowProc(Previous()[hwnd], hwnd, msg, wparam, lparam);
}

TEST_F(TreeListTest, TheUsersScrollingGoesThroughTheChainFirst) {
  Open(120);
  Fill(60);
  // SetWindowLongPtr returns the procedure it replaces, and KeepingProc needs that one to pass
  // messages on.
  Previous()[tree] = reinterpret_cast<WNDPROC>(SetWindowLongPtr(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepingProc)));
  struct Case {
    const char* what;
    UINT kept;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"the wheel", WM_MOUSEWHEEL, [this] { testing::TurnWheel(tree, -1); }},
      {"the scroll bar's line down", WM_VSCROLL, [this] { testing::ClickScrollBar(tree, testing::ScrollBarPart::LineDown); }},
      {"the scroll bar's page down", WM_VSCROLL, [this] { testing::ClickScrollBar(tree, testing::ScrollBarPart::PageDown); }},
      {"Page Down", WM_KEYDOWN, [this] { testing::PressKeyIn(tree, VK_NEXT); }},
  };
  // Each action runs twice. Kept by the subclass it must leave the top row at 0, which shows that
  // the list does not scroll behind the chain's back; passed on it must scroll, which shows that
  // the action works at all.
  for (const Case& c : cases) {
    Send(tree, SFTTREE_SETTOP, 0);
    // Page Down moves the current row, so it too starts from the front in every case.
    Send(tree, SFTTREE_SETCURRENT, 0);
    g_kept = c.kept;
    c.act();
    EXPECT_EQ(Send(tree, SFTTREE_GETTOP), 0) << c.what << " kept by the subclass";
    g_kept = 0;
    c.act();
    EXPECT_GT(Send(tree, SFTTREE_GETTOP), 0) << c.what << " passed on";
  }
}

TEST_F(TreeListTest, TheLastRowsRectangleSaysWhetherItShows) {
  Open(120);
  RECT client;
  ASSERT_TRUE(GetClientRect(tree, &client));
  struct Case {
    int rows;
    int top;  // made the top row first
    LRESULT answer;
  };
  // An answer of 0 means the last row shows, 1 that it does not. With 60 rows and row 40 on top,
  // the last is 19 rows further down and out of sight; with row 56 on top it is 3 rows down and
  // shows.
  const std::vector<Case> cases = {
      {1, 0, 0}, {3, 0, 0}, {60, 0, 1}, {60, 20, 1}, {60, 40, 1}, {60, 59, 0}, {60, 56, 0},
  };
  for (const Case& c : cases) {
    // Fill appends, so the rows of the previous case have to go first.
    Send(tree, SFTTREE_DELETEALL);
    Fill(c.rows);
    Send(tree, SFTTREE_SETTOP, static_cast<WPARAM>(c.top));
    ProcessPendingMessages();
    RECT row{};
    EXPECT_EQ(Send(tree, SFTTREE_GETROWRECT, static_cast<WPARAM>(c.rows - 1), reinterpret_cast<LPARAM>(&row)), c.answer)
        << c.rows << " rows from " << c.top;
    EXPECT_GT(row.bottom, row.top) << "the rectangle is given either way";
    // A row that shows must also start within the client area, which ties the answer to the
    // rectangle.
    if (c.answer == 0) {
      EXPECT_GE(row.top, 0);
      EXPECT_LE(row.top, client.bottom);
    }
  }
  // The row is checked before the rectangle is written, so a null one does no harm here.
  EXPECT_EQ(Send(tree, SFTTREE_GETROWRECT, 999, 0), -1) << "no such row";
}

// Registration goes by the address passed in. Success answers 1; a repeat, a null pointer and an
// instance no longer registered answer 0.
TEST(TreeListKitTest, TheProgramRegistersItsInstanceOnce) {
  int instance = 0;
  EXPECT_EQ(SftTree_RegisterApp2(&instance), 1);
  EXPECT_EQ(SftTree_RegisterApp2(&instance), 0);
  EXPECT_EQ(SftTree_RegisterApp2(nullptr), 0);
  EXPECT_EQ(SftTree_UnregisterApp2(&instance), 1);
  EXPECT_EQ(SftTree_UnregisterApp2(&instance), 0);
}

}  // namespace
}  // namespace zt::ui
