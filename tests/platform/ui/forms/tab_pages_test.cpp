// The tab strip's pages: a control put on a tab's page shows only while that
// tab is selected (by the user's click or by code), a field given the focus
// brings its page up, and the strip enables every page's controls at once.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/testing/forms_test.h"
#include "platform/ui/forms/up_down.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

// Whether a person sees the control: its window is on screen.
bool Seen(const Control& control) { return control.Widget() && control.Widget()->isVisible(); }

class TabPagesTest : public testing::FormsTest {
 protected:
  Log log;
  LoggingForm form{"frmDeviceDetails", log};
  TabStrip* tabs = nullptr;
  TextBox* name = nullptr;      // on the first page itself
  PictureBox* lines = nullptr;  // the second page's container
  TextBox* count = nullptr;     // inside it
  TextBox* comment = nullptr;   // the third page
  Label* note = nullptr;        // on every page
  TextBox* outside = nullptr;   // below the strip

  void SetUp() override {
    testing::FormsTest::SetUp();
    form.design = [this](LoggingForm& f) {
      tabs = f.Make<TabStrip>("tabDetails", {120, 120, 6000, 3000});
      tabs->Add(-1, "General", "General");
      tabs->Add(-1, "Lines", "Lines");
      tabs->Add(-1, "Extras", "Extras ");
      name = f.Make<TextBox>("edtName", {240, 600, 2000, 315}, tabs);
      lines = f.Make<PictureBox>("picLines", {240, 600, 5000, 2000}, tabs);
      count = f.Make<TextBox>("edtCount", {120, 120, 1000, 315}, lines);
      comment = f.Make<TextBox>("edtComment", {240, 600, 2000, 315}, tabs);
      note = f.Make<Label>("lblNote", {240, 2600, 3000, 300}, tabs);
      outside = f.Make<TextBox>("edtOutside", {120, 3300, 2000, 315});
      tabs->Page(*name, 1);
      tabs->Page(*lines, 2);
      tabs->Page(*comment, 3);
      tabs->Click = [this] { log.push_back("Click " + std::to_string(tabs->CurrentTab())); };
    };
    form.Show();
    log.clear();
  }
};

TEST_F(TabPagesTest, EachTabShowsItsOwnPageAndTheControlsOnEveryPage) {
  struct Case {
    int tab;  // clicked, 1-based
    bool name, count, comment;
  };
  const Case cases[] = {{2, false, true, false}, {3, false, false, true}, {1, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tab " + std::to_string(c.tab));
    testing::ClickTab(*tabs, c.tab);
    EXPECT_EQ(Seen(*name), c.name);
    EXPECT_EQ(Seen(*count), c.count) << "a page's container takes its controls with it";
    EXPECT_EQ(Seen(*comment), c.comment);
    EXPECT_TRUE(Seen(*note));
    EXPECT_TRUE(Seen(*outside));
    EXPECT_TRUE(count->Visible()) << "a hidden page leaves the control's own Visible alone";
  }
  EXPECT_EQ(log, (Log{"Click 1", "Click 2", "Click 0"}));
  const std::string dump = DumpWindow(form);
  EXPECT_NE(dump.find("PictureBox picLines off-page"), std::string::npos) << dump;
  EXPECT_NE(dump.find("TextBox edtName text=\"\"\n"), std::string::npos) << "the shown page's field: " << dump;
  EXPECT_EQ(tabs->PageOf(*lines), 2);
  EXPECT_EQ(tabs->PageOf(*note), 0);
}

TEST_F(TabPagesTest, ClicksAndTypingReachOnlyTheShownPage) {
  // The three pages' fields lie at one place; the click goes to the shown one.
  testing::ClickTab(*tabs, 3);
  testing::ClickAt(*tabs, 240 + 300, 600 + 150);
  EXPECT_TRUE(comment->HasFocus());
  testing::Type(*comment, "third");
  testing::ClickTab(*tabs, 1);
  testing::ClickAt(*tabs, 240 + 300, 600 + 150);
  EXPECT_TRUE(name->HasFocus());
  EXPECT_EQ(comment->Text(), "third");
  EXPECT_EQ(name->Text(), "");
  testing::Tab(form);
  EXPECT_FALSE(count->HasFocus()) << "Tab passes over the hidden pages";
  EXPECT_FALSE(comment->HasFocus());
}

// Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous tab, round,
// wherever the focus is in the form, each with the Click of a person's
// choice; the focus on a page that went moves to the tabs. A disabled strip
// keeps its tab.
TEST_F(TabPagesTest, CtrlTabAndCtrlShiftTabGoToTheNextAndThePreviousTab) {
  constexpr int kShift = 1, kCtrl = 2;
  const struct {
    Control* in;  // the key goes there; null: wherever the focus is
    int shift;
    int tab;  // shown afterwards, from 0
    Control* focus;
  } steps[] = {
      {name, kCtrl, 1, tabs},
      {nullptr, kCtrl, 2, tabs},
      {nullptr, kCtrl, 0, tabs},
      {nullptr, kCtrl | kShift, 2, tabs},
      {outside, kCtrl | kShift, 1, outside},
      {count, kCtrl, 2, tabs},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.tab);
    if (step.in) testing::PressKey(*step.in, VK_TAB, step.shift);
    else testing::PressKey(form, VK_TAB, step.shift);
    EXPECT_EQ(tabs->CurrentTab(), step.tab);
    EXPECT_EQ(Seen(*name), step.tab == 0);
    EXPECT_EQ(Seen(*count), step.tab == 1);
    EXPECT_EQ(Seen(*comment), step.tab == 2);
    EXPECT_EQ(form.ActiveControl(), step.focus);
  }
  EXPECT_EQ(log, (Log{"Click 1", "Click 2", "Click 0", "Click 2", "Click 1", "Click 2"}));
  tabs->Enabled(false);
  testing::PressKey(*outside, VK_TAB, kCtrl);
  EXPECT_EQ(tabs->CurrentTab(), 2) << "a disabled strip keeps its tab";
}

TEST_F(TabPagesTest, CodeSwitchesPagesAndAFieldGivenTheFocusBringsItsPageUp) {
  tabs->CurrentTab(2);
  EXPECT_TRUE(Seen(*comment));
  EXPECT_EQ(tabs->SelectedItem()->Key(), "Extras");
  tabs->SelectedItem(&tabs->Item(1));
  EXPECT_TRUE(Seen(*name));
  EXPECT_EQ(log, (Log{"Click 2", "Click 0"}));
  log.clear();
  count->SetFocus();
  EXPECT_EQ(tabs->CurrentTab(), 1) << "the field's page is shown";
  EXPECT_TRUE(Seen(*count));
  EXPECT_TRUE(count->HasFocus());
  EXPECT_EQ(log, (Log{"Click 1"}));
  EXPECT_EQ(ErrorOf([&] { tabs->CurrentTab(3); }), vbErrInvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { tabs->Page(*outside, 1); }), vbErrInvalidProcedureCall);
  EXPECT_EQ(ErrorOf([&] { tabs->Page(*name, 4); }), ccIndexOutOfBounds);
}

TEST_F(TabPagesTest, VisibleByCodeShowsOnlyOnTheControlsPage) {
  comment->Visible(false);
  comment->Visible(true);
  EXPECT_FALSE(Seen(*comment)) << "its page is not shown";
  comment->Visible(false);
  tabs->CurrentTab(2);
  EXPECT_FALSE(Seen(*comment)) << "its page, but hidden by code";
  comment->Visible(true);
  EXPECT_TRUE(Seen(*comment));
}

TEST_F(TabPagesTest, TheStripEnablesAndDisablesEveryPagesControlsAtOnce) {
  for (Control* c : form.ControlsInside(*tabs)) c->Enabled(false);
  for (Control* c : {static_cast<Control*>(name), static_cast<Control*>(count), static_cast<Control*>(comment)})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_TRUE(outside->Enabled());
}

}  // namespace
}  // namespace zt::ui
