// The list view: items by code with the forms runtime's errors, sorting and
// finding, the list-view messages, and the keys and scrolling a subclass
// sees before the list moves.
#include "platform/ui/forms/list_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

#include "platform/ui/forms/err.h"
#include "platform/ui/program.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

using testing::Click;
using testing::PressKey;

// Drives a list view on a shown form: rows by index and key, sorting, searching, selection,
// list-view messages, and the keys and scrolls a window subclass receives. Each test calls Show
// first. It builds the list in the form's design callback, moves the focus to it and empties the
// log, so what the log holds later came from the test's own steps. The list pointer is null until
// then. The later tests put Watcher's procedure in front of the list's own and compare what it
// recorded with where the list ended up.
class ListViewTest : public testing::FormsTest {
 protected:
  Log log;
  LoggingForm form{"frmList", log};
  ListView* list = nullptr;
  void Show(int rows) {
    // The callback sets the list pointer while the form is being shown, so list may be used only
    // after form.Show() has returned.
    form.design = [this, rows](LoggingForm& f) {
      list = f.Make<ListView>("lvUsers", {120, 120, 4500, 1500});
      list->View(lvwReport);
      list->AddColumn(-1, "Name", "Name", 2000);
      // Column 2 holds sub-item 1, since column 1 is the item's own text. The alignment test
      // relies on this column starting out right-aligned.
      list->AddColumn(-1, "Comment", "Comment", 2000, lvwColumnRight);
      for (int i = 1; i <= rows; ++i) {
        ListItem* item = list->Add(-1, "K" + std::to_string(i), "user" + std::to_string(i));
        item->SubItems(1, "comment " + std::to_string(i));
      }
      list->ItemClick = [this](ListItem& item) { log.push_back("ItemClick " + item.Text()); };
    };
    form.Show();
    list->SetFocus();
    // Drops what showing and focusing logged, so tests can compare the whole log with their own
    // events.
    log.clear();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 1; i <= list->Count(); ++i) texts.push_back(list->Item(i).Text());
    return texts;
  }
};

TEST_F(ListViewTest, ItemsByIndexAndKeyWithTheRuntimesErrors) {
  Show(3);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Item("K2").Text(), "user2");
  EXPECT_EQ(list->Item(3).SubItems(1), "comment 3");
  // The refused Add leaves no row behind: Item(4) below is still out of bounds.
  EXPECT_EQ(ErrorOf([&] { list->Add(-1, "K1", "again"); }), ccKeyNotUnique);
  EXPECT_EQ(ErrorOf([&] { list->Item("nope"); }), ccElementNotFound);
  EXPECT_EQ(ErrorOf([&] { list->Item(4); }), ccIndexOutOfBounds);
  EXPECT_EQ(ErrorOf([&] { list->Item(0); }), ccIndexOutOfBounds);
  // Two columns leave room for one sub-item, so 2 is past the end.
  EXPECT_EQ(ErrorOf([&] { list->Item(1).SubItems(2); }), vbErrInvalidPropertyValue);
  ListItem* first = list->Add(1, {}, "first");
  first->Key("Kfirst");
  EXPECT_EQ(&list->Item("Kfirst"), first);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(ErrorOf([&] { first->Key("K3"); }), ccKeyNotUnique);
  // The rows are now first, user1, user2, user3. Removing K2 leaves first, user1, user3, and
  // removing index 1 then takes out "first".
  list->Remove("K2");
  list->Remove(1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"user1", "user3"}));
  EXPECT_EQ(ErrorOf([&] { list->Item("K2"); }), ccElementNotFound);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->SelectedItem(), nullptr);
}

// Appended rows wait apart from the widget until it is next looked at:
// every way of looking finds them in their places, a click that comes right
// after the adds reaches them, and a clear drops them with their keys.
TEST_F(ListViewTest, RowsJustAppendedAreInTheirPlacesForEveryLookAndClick) {
  Show(0);
  list->Add(-1, "a", "alpha");
  testing::ClickAt(*list, 300, 450);
  EXPECT_EQ(log, Log{"ItemClick alpha"});
  list->Add(-1, "c", "charlie")->SubItems(1, "third");
  // Inserting at 2 while charlie was only just appended must still put bravo between alpha and
  // charlie.
  list->Add(2, "b", "bravo");
  list->Add(-1, "d", "delta")->SubItems(1, "fourth");
  EXPECT_EQ(list->Count(), 4);
  EXPECT_EQ(list->Item("d").Index(), 4);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(list->Item(3).SubItems(1), "third");
  EXPECT_EQ(list->FindItem("fourth", lvwSubItem)->Key(), "d");
  list->Add(-1, "e", "echo");
  list->Remove("e");
  list->Add(-1, "f", "foxtrot");
  list->Item("f").Selected(true);
  EXPECT_EQ(list->SelectedItem()->Key(), "f");
  list->Sorted(true);
  // With sorting on, the -1 no longer means the end: Able goes to the front.
  list->Add(-1, "0", "Able");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Able", "alpha", "bravo", "charlie", "delta", "foxtrot"}));
  list->Sorted(false);
  list->Add(-1, "g", "golf");
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  // Reusing the key "g" would raise ccKeyNotUnique if Clear had left the old key behind.
  list->Add(-1, "g", "golf again");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"golf again"}));
}

// A sub-item shows as its column is aligned when it is set: a left one the
// same whether it has never been aligned or was aligned right before its
// column turned left.
TEST_F(ListViewTest, ASubItemShowsAsItsColumnIsAlignedWhenItIsSet) {
  Show(3);
  auto* tree = static_cast<QTreeWidget*>(list->Widget());
  auto cell = [&](int row) {
    list->Item(row);  // the rows are in the widget
    zt::ui::ProcessPendingMessages();
    // The tree counts rows and header sections from 0, the list from 1: row 2 is top-level item 1,
    // and section 1 is column 2.
    const QRect line = tree->visualItemRect(tree->topLevelItem(row - 1));
    const QRect rect(tree->header()->sectionViewportPosition(1), line.top(), tree->header()->sectionSize(1),
                     line.height());
    return tree->viewport()->grab(rect).toImage();
  };
  // Both rows get the same text, so any difference between their pictures comes from the alignment
  // alone.
  for (int row : {2, 3}) list->Item(row).SubItems(1, "same");
  const QImage right = cell(2);
  list->Column(2).Alignment(lvwColumnLeft);
  list->Item(2).SubItems(1, "same");  // was right
  list->Add(-1, "K4", "user4")->SubItems(1, "same");  // never aligned
  EXPECT_EQ(cell(2), cell(4));
  EXPECT_NE(cell(2), right);
  EXPECT_EQ(cell(3), right) << "a cell keeps the alignment it was set with";
}

TEST_F(ListViewTest, SortsByTextOrSubItemIgnoringCase) {
  Show(0);
  // The rows share an empty key without a ccKeyNotUnique error, so only real keys have to be
  // unique.
  for (const char* name : {"bravo", "Alpha", "charlie"}) list->Add(-1, {}, name)->SubItems(1, std::string("x") + name);
  list->Sorted(true);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha", "bravo", "charlie"}));
  list->Add(-1, {}, "Beta");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha", "Beta", "bravo", "charlie"}));
  list->SortOrder(lvwDescending);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"charlie", "bravo", "Beta", "Alpha"}));
  // Index follows the sorted position: charlie was added third and is now 1.
  EXPECT_EQ(list->Item(1).Index(), 1);
}

TEST_F(ListViewTest, FindItemWholeAndPartialAndHitTest) {
  Show(12);
  EXPECT_EQ(list->FindItem("USER1")->Key(), "K1");
  // The search starts at row 2, so user1 itself is passed over. Rows 2 to 9 do not begin with
  // "user1", and user10 is the first that does.
  EXPECT_EQ(list->FindItem("user1", lvwText, 2, lvwPartial)->Key(), "K10");
  EXPECT_EQ(list->FindItem("comment 7", lvwSubItem)->Key(), "K7");
  EXPECT_EQ(list->FindItem("user", lvwText, 1, lvwWholeWord), nullptr);
  list->Item(5).Tag = "tagged";
  EXPECT_EQ(list->FindItem("tagged", lvwTag)->Key(), "K5");
  EXPECT_EQ(ErrorOf([&] { list->FindItem("x", lvwText, 13); }), ccIndexOutOfBounds);
  ListItem* top = list->HitTest(300, 450);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Key(), "K1");
  // The list is 1500 high, so a point at 30000 lies far below its rows and hits nothing.
  EXPECT_EQ(list->HitTest(300, 30000), nullptr);
}

TEST_F(ListViewTest, ItemClickOnTheUsersClicksAndKeysNotOnSelectionByCode) {
  Show(5);
  // Selecting through the list and through the item are both tried, and neither may reach the log.
  list->SelectedItem(&list->Item(2));
  list->Item(3).Selected(true);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list->SelectedItem()->Text(), "user3");
  PressKey(*list, VK_DOWN);
  EXPECT_EQ(log, Log{"ItemClick user4"});
  log.clear();
  testing::ClickAt(*list, 300, 450);
  EXPECT_EQ(log, Log{"ItemClick user1"});
  EXPECT_EQ(list->SelectedItem()->Text(), "user1");
  log.clear();
  list->ColumnClick = [this](ColumnHeader& column) { log.push_back("ColumnClick " + column.Key()); };
  testing::ClickColumnHeader(*list, 2);
  EXPECT_EQ(log, Log{"ColumnClick Comment"});
  // At 15 twips to the pixel, 2000 is 133.3 pixels. It is kept as 133, which reads back as 1995.
  EXPECT_FLOAT_EQ(list->Column(2).Width(), 1995) << "twips round to whole pixels";
}

TEST_F(ListViewTest, AnswersTheListViewMessages) {
  Show(20);
  const HWND hwnd = list->hWnd();
  EXPECT_EQ(SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0), 20);
  const LRESULT per_page = SendMessage(hwnd, LVM_GETCOUNTPERPAGE, 0, 0);
  EXPECT_GT(per_page, 1);
  EXPECT_LT(per_page, 20);
  EXPECT_EQ(SendMessage(hwnd, LVM_GETTOPINDEX, 0, 0), 0);
  LVITEM state;
  // The mask covers the focused and the selected bit, so the state value alone decides which of
  // the two the message sets.
  state.stateMask = 0x000F;
  state.state = LVIS_FOCUSED;
  // Messages count rows from 0, so 6 is the row with the text user7.
  EXPECT_EQ(SendMessage(hwnd, LVM_SETITEMSTATE, 6, reinterpret_cast<LPARAM>(&state)), 1);
  EXPECT_EQ(list->SelectedItem(), nullptr) << "focused, not selected";
  state.state = LVIS_FOCUSED | LVIS_SELECTED;
  SendMessage(hwnd, LVM_SETITEMSTATE, 6, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(list->SelectedItem()->Text(), "user7");
  EXPECT_EQ(SendMessage(hwnd, LVM_SETITEMSTATE, 99, reinterpret_cast<LPARAM>(&state)), 0);
  EXPECT_TRUE(log.empty()) << "state set by message raises no ItemClick";
}

// A subclass in the manner of the loader control: it appends rows when the
// user reaches the end and keeps line-down scrolls at the end to itself.
struct Watcher {
  // A window procedure is a plain function with no object of its own, so it finds its watcher
  // here. It must be set before the procedure is installed.
  static Watcher* current;
  WNDPROC previous = nullptr;
  ListView* list = nullptr;
  std::vector<std::string> seen;
  bool consume_scroll = false;

  // Records a key or scroll first and only then passes it to the previous procedure, so the
  // position noted is the one before the list moves.
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    Watcher& w = *current;
    if (msg == WM_KEYDOWN && wparam != 1) {
      const LRESULT count = SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0);
      // Zero stands for no selection, as real indexes start at 1.
      const int at = w.list->SelectedItem() ? w.list->SelectedItem()->Index() : 0;
      w.seen.push_back("key " + std::to_string(wparam) + " at " + std::to_string(at) + "/" + std::to_string(count));
      // Down on the last row adds another before the key is passed on, so the list's own handling
      // finds a row to move to.
      if (wparam == static_cast<WPARAM>(VK_DOWN) && at == count) w.list->Add(-1, {}, "appended");
    }
    if (msg == WM_VSCROLL) {
      w.seen.push_back("scroll " + std::to_string(LOWORD(wparam)));
      // Returning without calling the previous procedure keeps the scroll from the list.
      if (w.consume_scroll) return 0;
    }
    return CallWindowProc(w.previous, hwnd, msg, wparam, lparam);
  }
};
Watcher* Watcher::current = nullptr;

TEST_F(ListViewTest, SubclassSeesKeysAndScrollingBeforeTheListMoves) {
  Show(3);
  Watcher watcher;
  Watcher::current = &watcher;
  watcher.list = list;
  // SetWindowLongPtr returns the procedure it replaces, which Proc needs for passing messages on.
  watcher.previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(list->hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watcher::Proc)));
  list->Item(3).Selected(true);
  PressKey(*list, VK_DOWN);
  EXPECT_EQ(list->SelectedItem()->Text(), "appended") << "the row added by the subclass exists before the list moves";
  PressKey(*list, VK_NEXT);
  PressKey(*list, VK_END);
  // The count is read before the append, so Down is noted as 3/3. By the next key the list has
  // four rows and the fourth is selected.
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"key 40 at 3/3", "key 34 at 4/4", "key 35 at 4/4"}));
}

TEST_F(ListViewTest, ConsumedLineDownScrollDoesNotScroll) {
  Show(40);
  Watcher watcher;
  Watcher::current = &watcher;
  watcher.list = list;
  watcher.previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(list->hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watcher::Proc)));
  testing::ClickScrollLineDown(*list);
  EXPECT_EQ(SendMessage(list->hWnd(), LVM_GETTOPINDEX, 0, 0), 1) << "a passed scroll moves one line";
  watcher.consume_scroll = true;
  testing::ClickScrollLineDown(*list);
  EXPECT_EQ(SendMessage(list->hWnd(), LVM_GETTOPINDEX, 0, 0), 1) << "a consumed scroll stays";
  // The consumed scroll is recorded too, because Proc notes it before it looks at consume_scroll.
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"scroll 1", "scroll 1"}));
}

}  // namespace
}  // namespace zt::ui
