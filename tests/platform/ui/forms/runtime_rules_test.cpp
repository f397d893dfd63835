// Rules of the forms runtime a program relies on without saying so: sorted
// lists ignore case, Enter and Esc with Ctrl or Alt press no button, a
// hidden menu's shortcut runs nothing, and FindItem may start at the last
// row.
#include <gtest/gtest.h>

#include "platform/ui/forms/err.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

using testing::PressKey;

// Checks small rules of list boxes, buttons, menus and list views by building a form for each test
// and sending it keys or calls. Show passes the test's design callback to the form, which creates
// the controls and fills the test's local pointers, so those are usable only afterwards. Click
// handlers write to the shared log, and an empty log proves that a key ran nothing.
class RuntimeRulesTest : public testing::FormsTest {
 protected:
  Log log;
  LoggingForm form{"frmRules", log};
  void Show(std::function<void(LoggingForm&)> design) { form.ShowDesigned(std::move(design)); }
};

TEST_F(RuntimeRulesTest, SortedListsPlaceEntriesIgnoringCase) {
  ListBox* list = nullptr;
  ComboBox* combo = nullptr;
  Show([&](LoggingForm& f) {
    list = f.Make<ListBox>("lstNames", {120, 120, 2400, 1200});
    combo = f.Make<ComboBox>("cboNames", {120, 1500, 2400, 300});
  });
  for (ListControl* control : std::initializer_list<ListControl*>{list, combo}) {
    SCOPED_TRACE(control->Name());
    // Sorting is switched on while the list is empty, so AddItem itself has to find each place.
    control->Sorted(true);
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA", "Delta"}) control->AddItem(name);
    std::vector<std::string> order;
    for (int i = 0; i < control->ListCount(); ++i) order.push_back(control->List(i));
    // Alpha and ALPHA count as equal and keep the order they were added in. A comparison by
    // character code would put ALPHA first and beta after Delta.
    EXPECT_EQ(order, (std::vector<std::string>{"Alpha", "ALPHA", "beta", "Delta", "gamma"}));
  }
}

TEST_F(RuntimeRulesTest, EnterAndEscWithCtrlOrAltPressNoButton) {
  TextBox* edit = nullptr;
  Show([&](LoggingForm& f) {
    edit = f.Make<TextBox>("edtName", {120, 120, 2400, 300});
    auto* ok = f.Make<CommandButton>("cmdOK", {3000, 120, 1200, 400});
    ok->Default(true);
    ok->Click = [&] { log.push_back("cmdOK"); };
    auto* cancel = f.Make<CommandButton>("cmdCancel", {3000, 620, 1200, 400});
    cancel->Cancel(true);
    cancel->Click = [&] { log.push_back("cmdCancel"); };
  });
  // The focus stays in the text box, so a button can react only through its Default or Cancel
  // role.
  edit->SetFocus();
  const struct {
    int key;
    int shift;
  } cases[] = {{VK_RETURN, vbCtrlMask}, {VK_RETURN, vbAltMask}, {VK_ESCAPE, vbCtrlMask}, {VK_ESCAPE, vbAltMask}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " shift " + std::to_string(c.shift));
    PressKey(*edit, c.key, c.shift);
    EXPECT_EQ(log, Log{});
    log.clear();
  }
  PressKey(*edit, VK_RETURN);
  PressKey(*edit, VK_ESCAPE);
  EXPECT_EQ(log, (Log{"cmdOK", "cmdCancel"})) << "without them the keys press the buttons";
}

TEST_F(RuntimeRulesTest, AHiddenMenusShortcutRunsNothing) {
  Menu *edit = nullptr, *cut = nullptr;
  TextBox* field = nullptr;
  Show([&](LoggingForm& f) {
    field = f.Make<TextBox>("edtField", {120, 120, 2000, 300});
    edit = f.Make<Menu>("mnuEdit", {});
    edit->Caption("&Edit");
    cut = f.Make<Menu>("mnuEditCut", {}, edit);
    cut->Caption("Cu&t");
    cut->Shortcut("Ctrl+X");
    cut->Click = [&] { log.push_back("cut"); };
  });
  const struct {
    const char* what;
    Menu* hidden;
  } cases[] = {{"the item hidden", cut}, {"its menu hidden", edit}};
  // Hiding the parent menu must disable the shortcut just as hiding the item does. Each round
  // shows the menu again, so the next starts with both visible.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.hidden->Visible(false);
    PressKey(*field, 'X', vbCtrlMask);
    EXPECT_EQ(log, Log{});
    c.hidden->Visible(true);
    PressKey(*field, 'X', vbCtrlMask);
    EXPECT_EQ(log, Log{"cut"}) << "shown again, the shortcut runs it";
    log.clear();
  }
}

TEST_F(RuntimeRulesTest, FindItemMayStartAtTheLastRow) {
  ListView* list = nullptr;
  Show([&](LoggingForm& f) {
    list = f.Make<ListView>("lvUsers", {120, 120, 4500, 1500});
    list->View(lvwReport);
    list->AddColumn(-1, "Name", "Name", 2000);
    for (int i = 1; i <= 4; ++i) list->Add(-1, "K" + std::to_string(i), "user" + std::to_string(i));
  });
  // The start row is itself searched: starting at 4 of 4 rows finds K4.
  ListItem* last = list->FindItem("user", lvwText, 4, lvwPartial);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Key(), "K4");
  // The search does not wrap round: user1 sits in row 1, before the start.
  EXPECT_EQ(list->FindItem("user1", lvwText, 4), nullptr);
  EXPECT_EQ(ErrorOf([&] { list->FindItem("user", lvwText, 5); }), ccIndexOutOfBounds);
}

}  // namespace
}  // namespace zt::ui
