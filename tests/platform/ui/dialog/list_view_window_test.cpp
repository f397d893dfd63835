// One list view window: a forms ListView and a template's list view line
// make the same window class, which answers the same list-view messages
// alike and tells its parent the same clicks and changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/list_view.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/list_view.h"
#include "tests/platform/ui/dialog/user_list.h"

namespace zt::ui {
namespace {

using Log = std::vector<std::string>;
// A window procedure has no parameter for a log, so the notices reach it through this pointer.
// SetUp aims it at the running test's log before a window is made.
Log* g_heard = nullptr;

// What the parent hears: the selection's changes with the rows' values.
void Hear(const NMHDR& header) {
  // NMHDR is the first part of NMLISTVIEW, so the cast fits the list view's change notice; the
  // further fields are read only after the code has been checked.
  const auto& notice = reinterpret_cast<const NMLISTVIEW&>(header);
  // The exclusive or leaves the bits that changed. From 0 to selected and focused (3) it gives 3,
  // and the selected bit 2 is in it, so a line is logged; a change of focus alone gives 1 and is
  // passed over.
  if (header.code == LVN_ITEMCHANGED && ((notice.uOldState ^ notice.uNewState) & LVIS_SELECTED))
    g_heard->push_back(std::string(notice.uNewState & LVIS_SELECTED ? "selected " : "unselected ") +
                       std::to_string(notice.iItem) + " value " + std::to_string(notice.lParam));
}

INT_PTR CALLBACK_ListProc(HWND, UINT msg, WPARAM, LPARAM lparam) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_NOTIFY) Hear(*reinterpret_cast<const NMHDR*>(lparam));
  return FALSE;
}

// The form's former procedure. HearForm passes every message on to it, so the form works as before
// while its notices are overheard.
WNDPROC g_form_proc = nullptr;
LRESULT HearForm(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NOTIFY) Hear(*reinterpret_cast<const NMHDR*>(lparam));
  return CallWindowProc(g_form_proc, hwnd, msg, wparam, lparam);
}

class ListForm : public Form {
 public:
  ListForm() : Form("frmList") {}
  // Set by Design, so it is null until the form has been built.
  ListView* list = nullptr;

 protected:
  void Design() override {
    Move(0, 0, 4800, 3600);
    list = Add<ListView>("lvUsers", {105, 105, 3300, 2400});
    list->View(lvwReport);
  }
};

// The messages a dialog procedure and the loader control send, and what
// they answer, as one log.
Log Exercise(HWND list) {
  Log out;
  // Each answer becomes one text entry, so a whole run can be compared with kAnswers at once.
  auto note = [&](const std::string& what, LRESULT result) { out.push_back(what + " " + std::to_string(result)); };
  for (LRESULT answer : testing::FillUserList(list)) note("fill", answer);
  note("count", SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  note("width", SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0));
  // The new width travels in the low word; the query after it must read back 90.
  note("set width", SendMessage(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(90, 0)));
  note("width", SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0));
  // The exact number depends on the row height, so just the comparison is logged: 1 for more than
  // two rows.
  note("per page", SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0) > 2);
  note("top", SendMessage(list, LVM_GETTOPINDEX, 0, 0));
  LVITEM state;
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  note("set state", SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state)));
  note("state", SendMessage(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_FOCUSED));
  // There are three rows, so row 9 does not exist; the answer is 0 and no notice follows.
  note("beyond", SendMessage(list, LVM_SETITEMSTATE, 9, reinterpret_cast<LPARAM>(&state)));
  // Starting from -1 means before the first row, so row 0 is searched too.
  note("next selected", SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  note("visible", SendMessage(list, LVM_ENSUREVISIBLE, 2, FALSE));
  char text[8];
  LVITEM read;
  read.iSubItem = 1;
  read.pszText = text;
  read.cchTextMax = sizeof text;
  // Answers the number of characters copied: "host1" gives 5 and fits the eight bytes with its
  // closing zero.
  const LRESULT copied = SendMessage(list, LVM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&read));
  note("text " + std::string(text), copied);
  LVITEM whole;
  // The mask names the fields to fill in; without LVIF_PARAM the value 100 would not be asked for.
  whole.mask = LVIF_TEXT | LVIF_PARAM;
  whole.iItem = 0;
  whole.pszText = text;
  whole.cchTextMax = sizeof text;
  note("item", SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&whole)));
  out.push_back("value " + std::to_string(whole.lParam) + " text " + text);
  // Row 0 goes, not the selected row 1, and the count falls from 3 to 2.
  note("delete", SendMessage(list, LVM_DELETEITEM, 0, 0));
  note("count", SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  note("delete all", SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
  note("next", SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL));
  return out;
}

const Log kAnswers = {
    "fill 0", "fill 1", "fill 0", "fill 1", "fill 1", "fill 1", "fill 2", "fill 1", "count 3",       "width 120",  "set width 1",   "width 90",
    "per page 1",      "top 0",           "set state 1",   "state 3",    "beyond 0",      "next selected 1",
    "visible 1",       "text host1 5",    "item 1",  "value 100 text anna", "delete 1", "count 2",
    "delete all 1",    "next -1",
};
// One line for the whole run: setting the state of row 1 selects it, while the call for row 9 and
// the later deletions add nothing.
const Log kHeard = {"selected 1 value 101"};

class ListViewWindowTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    g_heard = &heard;
  }
  Log heard;
};

// The same exercise runs against both lists and is held to the same two constants, so a difference
// between them fails one half.
TEST_F(ListViewWindowTest, AFormsListAndATemplatesListAnswerTheSameMessagesAlike) {
  HWND dialog = CreateDialog(nullptr, 105, nullptr, &CALLBACK_ListProc);
  HWND from_template = GetDlgItem(dialog, 1500);
  EXPECT_EQ(WindowClassName(from_template), "SysListView32");
  EXPECT_EQ(Exercise(from_template), kAnswers);
  EXPECT_EQ(heard, kHeard);
  DestroyWindow(dialog);
  // The form's run must start from an empty log, or the dialog's line would be counted again.
  heard.clear();

  ListForm form;
  form.Show();
  // Notices go to the list's parent, the form, so its procedure is the one replaced. The window
  // has to exist for that, hence after Show.
  g_form_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(form.hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HearForm)));
  EXPECT_EQ(Exercise(form.list->hWnd()), kAnswers);
  EXPECT_EQ(heard, kHeard);
  form.Unload();
}

TEST_F(ListViewWindowTest, RowsAMessageMadeAreItemsOfTheFormsList) {
  ListForm form;
  form.Show();
  form.list->AddColumn(-1, "Name", "Name", 1500);
  form.list->Add(-1, "a", "anna");
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // Messages count rows from 0 and the form's list from 1: row 1 here is Item(2) below.
  item.iItem = 1;
  // The field is not const because the same structure also receives text; an insertion just reads
  // it.
  item.pszText = const_cast<char*>("bert");
  item.lParam = 7;
  SendMessage(form.list->hWnd(), LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
  ASSERT_EQ(form.list->Count(), 2);
  EXPECT_EQ(form.list->Item(2).Text(), "bert");
  EXPECT_EQ(form.list->Item(2).Index(), 2);
  form.list->Item(2).Selected(true);
  // Compares addresses: the selected item is the very object the list gives for that row, not a
  // copy of it.
  EXPECT_EQ(form.list->SelectedItem(), &form.list->Item(2));
  // With "anna" gone the row made by the message moves up, from Item(2) to Item(1).
  form.list->Remove(1);
  EXPECT_EQ(form.list->Item(1).Text(), "bert");
  form.Unload();
}

}  // namespace
}  // namespace zt::ui
