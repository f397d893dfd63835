// The find dialog over the main window's list of a server's users, as a
// person uses it: Ctrl+F, the text typed, the options ticked, Enter; F3 with
// the text and options the dialog holds; further batches loaded while
// nothing matched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "admin/gui/shell/frm_find.h"
#include "tests/admin/gui/find_dialog_fixture.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbExclamation;
using zt::ui::vbNo;
using zt::ui::vbOK;
using zt::ui::vbYes;
using zt::ui::vbYesNo;

constexpr const char* kNotFound = "The text was not found.";
constexpr const char* kAgain = "The end of the list is reached. Search again from the beginning?";
constexpr const char* kEmpty = "Type the text to find.";

class FindTest : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    find_.Open();
  }
  void TearDown() override {
    find_.Close();
    ListViewTest::TearDown();
  }
  static void SeedNamed(const std::vector<std::pair<std::string, std::string>>& users) {
    for (const auto& [name, comment] : users) UserSeeds::SeedUser(zttest::kHost, name, comment);
  }
  // Ctrl+F, the options as asked, the text typed and Enter; the script's
  // boxes are expected by the caller. The dialog is closed if still open.
  void FindByDialog(const std::string& text, bool whole, bool match_case, const char* box = nullptr) {
    Boxes().ExpectModal("frmFind", [&](zt::ui::Form& form) {
      frmFind& f = dynamic_cast<frmFind&>(form);
      EXPECT_EQ(f.Tag, "FMAIN");
      if ((f.chkWholeWord->Value() == 1) != whole) zt::ui::testing::Click(*f.chkWholeWord);
      if ((f.chkMatchCase->Value() == 1) != match_case) zt::ui::testing::Click(*f.chkMatchCase);
      f.edtFindText->Text("");
      zt::ui::testing::Type(*f.edtFindText, text);
      zt::ui::testing::PressKey(*f.edtFindText, zt::ui::VK_RETURN);
      focus_in_field_ = f.ActiveControl() == f.edtFindText;
      if (f.Visible()) {
        still_open_ = true;
        zt::ui::testing::Click(*f.cmdCancel);
      } else {
        still_open_ = false;
      }
      found_ = f.Found;
    });
    if (box) Boxes().ExpectBox(box, vbExclamation, vbOK, {}, "Find");
    zt::ui::testing::PressKey(*window_, 'F', zt::ui::vbCtrlMask);
    EXPECT_EQ(Boxes().Pending(), 0u);
  }
  void PressF3() { zt::ui::testing::PressKey(*window_, zt::ui::VK_F3); }
  // The selected row's text; "" for none.
  std::string Selected() const {
    zt::ui::ListItem* item = List().SelectedItem();
    return item && item->Selected() ? item->Text() : std::string();
  }

  ScopedFindDialog find_;
  bool still_open_ = false;
  bool focus_in_field_ = false;
  bool found_ = false;
};

struct FindCase {
  const char* text;
  bool whole, match_case;
  const char* found;  // "" for no row
};
// The users in the list's order, each a name and a comment (the second
// column).
const std::vector<std::pair<std::string, std::string>> kUsers = {
    {"anna", "Sales office"}, {"bert", "Annex"}, {"carl", "sales"}, {"dora", "Dorado"}, {"emil", "e?x"}};
const FindCase kFindCases[] = {
    {"ann", false, false, "anna"},     // inside a longer cell
    {"ann", true, false, ""},          // not the whole cell
    {"ANNA", true, false, "anna"},     // case folded
    {"ANNA", true, true, ""},          // case kept
    {"Annex", true, true, "bert"},     // the second column
    {"sales", true, true, "carl"},     // "Sales office" differs in case
    {"d?ra", true, false, "dora"},     // "?" one character
    {"D*o", false, false, "dora"},     // "*" any run
    {"d*", true, false, ""},           // "*" counts as one character
    {"zz", false, false, ""},
};

class FindTable : public FindTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTable, SelectsTheFirstRowWithAMatchingCell) {
  const FindCase& c = GetParam();
  SeedNamed(kUsers);
  OpenAt(std::string(zttest::kHost) + "Users");
  ASSERT_EQ(List().Count(), 5);
  FindByDialog(c.text, c.whole, c.match_case, *c.found ? nullptr : kNotFound);
  EXPECT_EQ(Selected(), c.found);
  EXPECT_EQ(still_open_, !*c.found) << "the dialog stays open only without a match";
  if (!*c.found) {
    EXPECT_TRUE(focus_in_field_) << "the text is there to be corrected";
  }
  EXPECT_EQ(found_, *c.found != '\0');
}
INSTANTIATE_TEST_SUITE_P(Cases, FindTable, ::testing::ValuesIn(kFindCases));

TEST_F(FindTest, FindNextGoesOnAfterTheSelectedRowAndAsksAtTheEnd) {
  SeedNamed({{"ab1", ""}, {"xx", ""}, {"ab2", ""}});
  OpenAt(std::string(zttest::kHost) + "Users");
  FindByDialog("ab", false, false);
  EXPECT_EQ(Selected(), "ab1");
  PressF3();
  EXPECT_EQ(Selected(), "ab2");
  // The last row is focused and selected: asked before searching; No keeps
  // the selection, Yes starts at row 1.
  Boxes().ExpectBox(kAgain, vbYesNo + vbExclamation, vbNo, {}, "Find");
  PressF3();
  EXPECT_EQ(Selected(), "ab2");
  Boxes().ExpectBox(kAgain, vbYesNo + vbExclamation, vbYes, {}, "Find");
  PressF3();
  EXPECT_EQ(Selected(), "ab1");
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(FindTest, WithTheListNotActiveTheSearchStartsAtTheFirstRow) {
  SeedNamed({{"ab1", ""}, {"xx", ""}, {"ab2", ""}});
  OpenAt(std::string(zttest::kHost) + "Users");
  FindByDialog("ab", false, false);
  PressF3();
  ASSERT_EQ(Selected(), "ab2");
  // The tree active: no question about the end, the first match again.
  window_->tvTreeView->SetFocus();
  PressF3();
  EXPECT_EQ(Selected(), "ab1");
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(FindTest, FurtherBatchesLoadUntilTheMatchIsThereWithoutABox) {
  SeedUsers(zttest::kHost, 200);
  OpenAt(std::string(zttest::kHost) + "Users");
  ASSERT_EQ(List().Count(), 50);
  find_->edtFindText->Text(UserName(119));
  PressF3();
  EXPECT_EQ(Selected(), UserName(119));
  EXPECT_EQ(List().Count(), 150) << "loaded only as far as the match";
  EXPECT_EQ(EndItems(), 0);
}

TEST_F(FindTest, NoMatchAsksNothingUntilTheListIsComplete) {
  SeedUsers(zttest::kHost, 120);
  OpenAt(std::string(zttest::kHost) + "Users");
  find_->edtFindText->Text("nobody");
  Boxes().ExpectBox(kNotFound, vbExclamation, vbOK, {}, "Find");
  PressF3();
  EXPECT_EQ(List().Count(), 120);
  EXPECT_EQ(EndItems(), -1);
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(FindTest, AnEmptyTextSearchesNothing) {
  SeedUsers(zttest::kHost, 3);
  OpenAt(std::string(zttest::kHost) + "Users");
  Boxes().ExpectBox(kEmpty, vbExclamation, vbOK, {}, "Find");
  PressF3();
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(FindTest, ABracketTypedIsRefused) {
  find_->edtFindText->Text("");
  zt::ui::testing::Type(*find_->edtFindText, "a(b)c");
  EXPECT_EQ(find_->edtFindText->Text(), "abc");
}

TEST_F(FindTest, AnOwnerThatAddsNothingEndsTheSearch) {
  SeedUsers(zttest::kHost, 3);
  OpenAt(std::string(zttest::kHost) + "Users");
  // An owner whose fill adds nothing and never says the list has ended.
  int loads = 0;
  RegisterFindTarget("FSTUCK", {[this] { return &List(); }, [this] { return window_->dlvListView.Get(); },
                                [&](std::int32_t) { ++loads; }});
  ASSERT_EQ(window_->dlvListView->put_EndItems(0), S_OK);
  find_->edtFindText->Text("nobody");
  Boxes().ExpectBox(kNotFound, vbExclamation, vbOK, {}, "Find");
  EXPECT_FALSE(find_->FindNext("FSTUCK"));
  EXPECT_EQ(loads, 1);
  UnregisterFindTarget("FSTUCK");
}

// Texts the object model cannot compile: with Find Whole Word Only a text
// ending in two backslashes keeps one at the expression's end; a pasted
// escaped bracket opens a group that never closes. Reported, the previous
// pattern not used, the dialog still there for the next search.
struct BadTextCase {
  const char* text;
  bool whole;
  const char* report;
};
const BadTextCase kBadTexts[] = {
    {"ab\\\\", true, "Trailing backslash (80004005)."},
    {"a\\\\(b", false, "Unmatched ( or \\( (80004005)."},
    {"a\\\\(b", true, "Unmatched ( or \\( (80004005)."},
};

class BadTextTable : public FindTest, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(BadTextTable, IsReportedAndTheDialogStaysUsable) {
  const BadTextCase& c = GetParam();
  SeedNamed({{"ab", ""}, {"a(b", ""}, {"xy", ""}, {"zz", ""}});
  OpenAt(std::string(zttest::kHost) + "Users");
  // A good search first: its pattern stays compiled in the object model.
  FindByDialog("xy", false, false);
  ASSERT_EQ(Selected(), "xy");
  Boxes().ExpectModal("frmFind", [&](zt::ui::Form& form) {
    frmFind& f = dynamic_cast<frmFind&>(form);
    if ((f.chkWholeWord->Value() == 1) != c.whole) zt::ui::testing::Click(*f.chkWholeWord);
    // Pasted over the selected text: no key filter sees it.
    f.edtFindText->SelStart(0);
    f.edtFindText->SelLength(static_cast<int>(f.edtFindText->Text().size()));
    f.edtFindText->SelText(c.text);
    Boxes().ExpectBox(c.report, zt::ui::vbOKOnly + zt::ui::vbCritical, vbOK);
    zt::ui::testing::PressKey(*f.edtFindText, zt::ui::VK_RETURN);
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.Found);
    EXPECT_EQ(zt::ui::Screen().MousePointer(), zt::ui::vbDefault);
    EXPECT_EQ(Selected(), "xy") << "nothing searched with the previous pattern";
    // The dialog goes on: a good text finds its row and the dialog closes.
    if (c.whole) zt::ui::testing::Click(*f.chkWholeWord);
    f.edtFindText->Text("");
    zt::ui::testing::Type(*f.edtFindText, "zz");
    zt::ui::testing::PressKey(*f.edtFindText, zt::ui::VK_RETURN);
    EXPECT_FALSE(f.Visible());
  });
  zt::ui::testing::PressKey(*window_, 'F', zt::ui::vbCtrlMask);
  EXPECT_EQ(Selected(), "zz");
  EXPECT_EQ(Boxes().Pending(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Cases, BadTextTable, ::testing::ValuesIn(kBadTexts));

TEST_F(FindTest, TwentyThousandRowsAreSearchedInOneLoop) {
  constexpr int kRows = 20000;
  SeedUsers(zttest::kHost, kRows);
  OpenAt(std::string(zttest::kHost) + "Users");
  ASSERT_EQ(List().Count(), 50);
  // The main window's own fill, with the depth of the stack at each batch:
  // a search that nested per batch would go deeper every time.
  std::vector<const void*> depths;
  RegisterFindTarget("FDEPTH", {[this] { return &List(); }, [this] { return window_->dlvListView.Get(); },
                                [&](std::int32_t items) {
                                  volatile char marker = 0;
                                  depths.push_back(const_cast<const char*>(&marker));
                                  zt::ui::Node* node = window_->tvTreeView->SelectedItem();
                                  window_->ListViewFillData(node->Key(), node->Image(), items);
                                }});
  find_->edtFindText->Text(UserName(kRows - 1));
  EXPECT_TRUE(find_->FindNext("FDEPTH"));
  UnregisterFindTarget("FDEPTH");
  EXPECT_EQ(Selected(), UserName(kRows - 1));
  EXPECT_EQ(List().Count(), kRows);
  ASSERT_EQ(depths.size(), static_cast<size_t>(kRows / 50 - 1));
  EXPECT_EQ(std::count(depths.begin(), depths.end(), depths.front()), static_cast<long>(depths.size()))
      << "every batch loaded from the same frame";
  EXPECT_EQ(Boxes().Pending(), 0u);
}

}  // namespace
}  // namespace zt::admin::gui::testing
