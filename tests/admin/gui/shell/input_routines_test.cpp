// The input routines as the administrator meets them: keys typed into real
// fields, the range and empty-field checks with their boxes, the display
// texts, and containers switched on and off.
#include <gtest/gtest.h>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/shell/shell_form.h"
#include "tests/admin/gui/shell/shell_model_fixture.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Drives the input helpers through real controls on a shown form. Typed keys pass through the
// field's KeyPress handler into FilterKeyPress, which may change the key, and the tests then
// compare text, beeps, focus and selection. The field checks open boxes, so each expected box is
// queued before the call. Display texts and bracket parsing are tested on plain strings, and a
// second form with nested frames serves the container and combo tests.
constexpr int kVkBack = 8;
constexpr int kVkReturn = 13;

class InputRoutinesTest : public testing::ShellModelTest {
 protected:
  testing::ShellForm form{"frmInput"};
  TextBox* edtField = nullptr;
  TextBox* edtOther = nullptr;
  // The KeyPress handler reads kind and max_length anew at every key, so a test can change them
  // without building the form again.
  int kind = kFilterAny;
  int max_length = 255;
  std::vector<int> passed;  // the keys the filter let through

  void SetUp() override {
    ShellModelTest::SetUp();
    gAdministrator = NewRoot();
    form.design = [this](testing::ShellForm& f) {
      f.Caption("Port settings");
      edtField = f.Make<TextBox>("edtField", {1500, 120, 2500, 315});
      edtField->KeyPress = [this](int& key) {
        // The filter gets the key by reference and refuses it by setting it to 0. The value is
        // recorded afterwards, so a swallowed key appears in passed as 0.
        FilterKeyPress(*edtField, kind, max_length, key);
        passed.push_back(key);
      };
      edtOther = f.Make<TextBox>("edtOther", {1500, 600, 2500, 315});
    };
    form.Show();
  }
  void TearDown() override {
    // The separator is not part of the form and would carry over into the next test, so the point
    // is put back.
    SetDecimalSeparator('.');
    ShellModelTest::TearDown();
  }
};

TEST_F(InputRoutinesTest, KeyFiltersTakeTheirKindsCharactersUpToTheLength) {
  struct Case {
    int kind;
    int max_length;
    char separator;
    const char* typed;
    const char* text;
    int beeps;
  } const cases[] = {
      {kFilterDigits, 3, '.', "1234", "123", 1},
      {kFilterDigits, 10, '.', "1a2", "12", 1},
      {kFilterDecimal, 10, ',', "3,5", "3,5", 0},
      {kFilterDecimal, 10, ',', "3.5", "35", 1},
      {kFilterDecimal, 10, '.', "3.5", "3.5", 0},
      {kFilterDecimal, 10, '.', "3,5", "35", 1},
      {kFilterDate, 10, '.', "1/2.3x", "1/2.3", 1},
      {kFilterNoBrackets, 10, '.', "a(b)c", "abc", 2},
      {kFilterAny, 10, '.', "a(%)", "a(%)", 0},
      {9, 2, '.', "abc", "ab", 1},  // an unknown kind takes anything
      {kFilterAny, 0, '.', "x", "", 1},
  };
  // Each refused key costs one beep and the rest of the typing goes on: "1234" with a limit of 3
  // leaves "123" and one beep, and "a(b)c" without brackets leaves "abc" and two. A limit of 0
  // refuses even the first character.
  for (const Case& c : cases) {
    kind = c.kind;
    max_length = c.max_length;
    SetDecimalSeparator(c.separator);
    edtField->Text("");
    // Taking the beeps also clears the count, so beeps from before do not count for this case.
    TakeBeeps();
    Type(*edtField, c.typed);
    EXPECT_EQ(edtField->Text(), c.text) << c.typed << " kind " << c.kind;
    EXPECT_EQ(TakeBeeps(), c.beeps) << c.typed << " kind " << c.kind;
  }
}

TEST_F(InputRoutinesTest, AFullFieldTakesAKeyThatReplacesItsSelectionAndControlKeys) {
  kind = kFilterDigits;
  max_length = 3;
  Type(*edtField, "123");
  // Backspace has to pass at the full length of 3, or a full field could not be corrected.
  PressKey(*edtField, kVkBack);
  EXPECT_EQ(edtField->Text(), "12");
  Type(*edtField, "3");
  edtField->SelStart(0);
  // The length is judged after the replacement: 3 characters less 3 selected plus 1 typed makes 1,
  // which is within the limit.
  edtField->SelLength(3);
  Type(*edtField, "9");
  EXPECT_EQ(edtField->Text(), "9");
  EXPECT_EQ(TakeBeeps(), 0);
}

TEST_F(InputRoutinesTest, ARightAlignedFieldSwallowsEnterWithoutABeep) {
  for (int alignment : {vbRightJustify, vbLeftJustify}) {
    edtField->Alignment(alignment);
    passed.clear();
    PressKey(*edtField, kVkReturn);
    ASSERT_EQ(passed.size(), 1u);
    // With right alignment Enter reaches the field as 0; with left alignment it stays 13. The
    // handler runs once in both cases.
    EXPECT_EQ(passed[0], alignment == vbRightJustify ? 0 : kVkReturn);
  }
  EXPECT_EQ(TakeBeeps(), 0);
}

TEST_F(InputRoutinesTest, RangeChecksTellTheRangeAndSelectTheField) {
  struct Case {
    const char* text;
    bool passes;
  } const cases[] = {{"0", false},    {"65536", false}, {"1", true},  {"65535", true},
                     {"12abc", false}, {"", false},     {" 80 ", true}};
  const std::string message = "The valid range for Port: from 1 to 65535.";
  // Both ends of the range are allowed, and blanks around a number do not matter. Text after the
  // digits, as in "12abc", makes the value invalid rather than being cut off.
  for (const Case& c : cases) {
    edtField->Text(c.text);
    // The focus starts on the other field, so finding it on edtField afterwards proves that the
    // check moved it there.
    edtOther->SetFocus();
    TakeBeeps();
    if (!c.passes) Boxes().ExpectBox(message, vbOKOnly + vbExclamation, vbOK, {}, "Port settings");
    EXPECT_EQ(CheckFieldRange(*edtField, "Port:", 1, 65535), c.passes) << c.text;
    EXPECT_EQ(TakeBeeps(), c.passes ? 0 : 1) << c.text;
    EXPECT_EQ(edtField->HasFocus(), !c.passes) << c.text;
    if (!c.passes) {
      // The whole text is selected, ready to be typed over: "12abc" gives a length of 5, the empty
      // text 0.
      EXPECT_EQ(edtField->SelLength(), static_cast<int>(std::string(c.text).size()));
    }
  }
  // A caption without a colon keeps its last character.
  edtField->Text("0");
  Boxes().ExpectBox(message, vbOKOnly + vbExclamation, vbOK);
  EXPECT_FALSE(CheckFieldRange(*edtField, "Port", 1, 65535));
  edtField->Enabled(false);
  // A disabled field passes even though it still holds the invalid "0", since the user could not
  // correct it.
  EXPECT_TRUE(CheckFieldRange(*edtField, "Port:", 1, 65535));
}

TEST_F(InputRoutinesTest, AnEmptyEnabledFieldIsToldAndFocused) {
  // Blanks alone count as empty.
  edtField->Text("   ");
  edtOther->SetFocus();
  Boxes().ExpectBox("Enter a port", vbOKOnly + vbExclamation, vbOK, {}, "Port settings");
  EXPECT_TRUE(FieldIsEmpty(*edtField, "Enter a port"));
  EXPECT_EQ(TakeBeeps(), 1);
  EXPECT_TRUE(edtField->HasFocus());
  edtField->Text("7");
  EXPECT_FALSE(FieldIsEmpty(*edtField, "Enter a port"));
  edtField->Text("");
  edtField->Enabled(false);
  // A disabled field is not reported as empty, so no box is queued here.
  EXPECT_FALSE(FieldIsEmpty(*edtField, "Enter a port"));
}

TEST_F(InputRoutinesTest, FocusAndSelectOnAFocusedFieldSelectsWithoutMovingTheFocus) {
  edtField->Text("abc");
  edtField->SetFocus();
  // Moves the caret off the start, so the later SelStart of 0 has to come from the call.
  edtField->SelStart(1);
  SetFocusAndSelect(*edtField);
  EXPECT_TRUE(edtField->HasFocus());
  EXPECT_EQ(edtField->SelStart(), 0);
  EXPECT_EQ(edtField->SelLength(), 3);
}

TEST_F(InputRoutinesTest, DisplayTextsAndTheirParsing) {
  EXPECT_EQ(ServerDisplayText("Main office", "alpha"), "Main office (alpha)");
  // With a blank second text the whole result is empty, not a name with empty brackets.
  EXPECT_EQ(ServerDisplayText("Main office", "  "), "");
  EXPECT_EQ(RangeText(1, 30), "1..30");
  EXPECT_EQ(GroupDisplayText(nullptr), "(None)");
  EXPECT_EQ(ServerNameWithComment(nullptr), "(None)");
  struct Case {
    const char* text;
    const char* user;
    const char* host;
  } const cases[] = {{"Rolf Berg (rolf@alpha)", "rolf", "alpha"},
                     {"rolf", "rolf", ""},
                     {"(None)", "", ""},
                     {"", "", ""},
                     {"x ( anna @ beta @ more)", "anna", "beta"}};
  // The user stands before the first @ and the host between the first and the second, both
  // trimmed, so "x ( anna @ beta @ more)" gives anna and beta. Text without brackets is taken as
  // the user name alone, and "(None)" gives neither.
  for (const Case& c : cases) {
    EXPECT_EQ(UserNameFromDisplayText(c.text), c.user) << c.text;
    EXPECT_EQ(HostNameFromDisplayText(c.text), c.host) << c.text;
  }
  EXPECT_EQ(GetBracketText("Main office (alpha)"), "alpha");
  // The last pair of brackets wins, so brackets inside a comment do no harm.
  EXPECT_EQ(GetBracketText("a (one) b (two)"), "two");
  EXPECT_EQ(GetBracketText("no brackets"), "");
  EXPECT_EQ(GetBracketText("   "), "");
  // This one text comes back with its brackets on, which keeps "(None)" distinct from an entry
  // whose bracket holds None.
  EXPECT_EQ(GetBracketText("(None)"), "(None)");
  EXPECT_EQ(GetBracketText("only)"), "");
}

TEST_F(InputRoutinesTest, SmallHelpers) {
  // The length 5 is passed because a string built from the literal alone would already stop at the
  // NUL.
  EXPECT_EQ(TrimAtNull(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(TrimAtNull("abc"), "abc");
  Screen().MousePointer(vbDefault);
  ShowBusyPointer();
  EXPECT_EQ(Screen().MousePointer(), vbHourglass);
  ShowDefaultPointer();
  EXPECT_EQ(Screen().MousePointer(), vbDefault);
}

class ContainerForm : public testing::ShellForm {
 public:
  ContainerForm() : ShellForm("frmContainer") {}
  // The pointers are null until Show has run Design.
  Frame *fraOuter = nullptr, *fraInner = nullptr;
  TextBox *edtInner = nullptr, *edtLocked = nullptr, *edtOutside = nullptr;
  zt::ui::Label* lblInner = nullptr;
  ComboBox* cboList = nullptr;

 protected:
  void Design() override {
    fraOuter = Make<Frame>("fraOuter", {120, 120, 5000, 3000});
    // The last argument is the parent, so an outer frame has to be made before what it contains.
    // The two levels show whether switching reaches past the direct children.
    fraInner = Make<Frame>("fraInner", {120, 300, 4000, 2000}, fraOuter);
    edtInner = Make<TextBox>("edtInner", {120, 300, 1500, 315}, fraInner);
    edtLocked = Make<TextBox>("edtLocked", {120, 700, 1500, 315}, fraInner);
    edtLocked->Locked(true);
    lblInner = Make<zt::ui::Label>("lblInner", {2000, 300, 1500, 315}, fraInner);
    cboList = Make<ComboBox>("cboList", {120, 2400, 1500, 315}, fraOuter);
    edtOutside = Make<TextBox>("edtOutside", {120, 3300, 1500, 315});
  }
};

TEST_F(InputRoutinesTest, ContainersSwitchEverythingInsideThem) {
  ContainerForm f;
  f.Show();
  DisableContainer(*f.fraOuter);
  for (Control* c : std::initializer_list<Control*>{f.fraOuter, f.fraInner, f.edtInner, f.edtLocked, f.lblInner,
                                                    f.cboList})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  EXPECT_TRUE(f.edtOutside->Enabled());
  EXPECT_EQ(f.edtInner->BackColor(), vbButtonFace);
  // Undoes the disabling, so the narrower call below starts with all of them enabled.
  EnableContainer(*f.fraOuter);
  EXPECT_TRUE(f.fraOuter->Enabled());
  EXPECT_TRUE(f.edtInner->Enabled());
  EXPECT_TRUE(f.lblInner->Enabled());
  EXPECT_EQ(f.edtInner->BackColor(), vbWindowBackground);
  EXPECT_EQ(f.edtLocked->BackColor(), vbButtonFace);  // locked: still read-only in look
  // Acts only on what lies inside the given frame: the frame itself and cboList, which belongs to
  // the outer frame, keep their state.
  SetContainedEnabled(f, *f.fraInner, false);
  EXPECT_TRUE(f.fraInner->Enabled());  // not inside itself
  EXPECT_FALSE(f.edtInner->Enabled());
  EXPECT_TRUE(f.cboList->Enabled());
}

TEST_F(InputRoutinesTest, ComboIndexOfItemDataFindsTheFirstMatch) {
  ContainerForm f;
  f.Show();
  for (int data : {5, 7, 7}) {
    f.cboList->AddItem("entry");
    // NewIndex is the place of the entry just added, so the data must be set before the next
    // AddItem.
    f.cboList->ItemData(f.cboList->NewIndex(), data);
  }
  // The entries carry 5, 7 and 7, so the first 7 is at index 1; a value that is not there gives
  // -1.
  EXPECT_EQ(ComboIndexOfItemData(*f.cboList, 7), 1);
  EXPECT_EQ(ComboIndexOfItemData(*f.cboList, 9), -1);
}

}  // namespace
}  // namespace zt::admin::gui
