// Intrinsic controls: their events by code and by the user, option groups,
// combo styles, control arrays, timers and scripted boxes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/forms_test.h"
#include "platform/ui/timers.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

using testing::Click;
using testing::PressKey;
using testing::Type;

// Checks the basic controls by setting their properties and by simulated keys and clicks, with
// handlers writing each event to a log that is compared in full and in order. Most tests build
// their controls in a design callback passed to Show and then work through the pointers it filled.
// Time passes only when a test calls AdvanceClock, so timer results are exact. Message and input
// boxes take their answers from expectations queued in Boxes() beforehand, and a box that nobody
// expected counts as a test failure.
class ControlsTest : public testing::FormsTest {
 protected:
  Log log;
  // Takes the log declared above it. Keep that order: the log must exist before the form and be
  // destroyed after it.
  LoggingForm form{"frmSample", log};
  void Show(std::function<void(LoggingForm&)> design) { form.ShowDesigned(std::move(design)); }
};

TEST_F(ControlsTest, TextBoxChangeOnlyWhenTheTextReallyChanges) {
  TextBox* edit = nullptr;
  Show([&](LoggingForm& f) {
    edit = f.Make<TextBox>("edtName", {120, 120, 2400, 300});
    edit->Change = [&] { log.push_back("Change " + edit->Text()); };
  });
  edit->Text("abc");
  // The same text again raises nothing, so the log has "Change abc" once.
  edit->Text("abc");
  Type(*edit, "d");
  edit->SelStart(0);
  edit->SelLength(1);
  EXPECT_EQ(edit->SelText(), "a");
  // Replaces the selected "a", turning "abcd" into "Xbcd". It raises one Change for the finished
  // text, not one for removing and another for inserting.
  edit->SelText("X");
  EXPECT_EQ(log, (Log{"Change abc", "Change abcd", "Change Xbcd"}));
}

TEST_F(ControlsTest, KeyAsciiZeroSwallowsAndAnotherValueTypesThatCharacter) {
  TextBox* edit = nullptr;
  Show([&](LoggingForm& f) {
    edit = f.Make<TextBox>("edtDigits", {120, 120, 2400, 300});
    // KeyDown reports the key and KeyPress the character: typing "a" gives 65 and then 97.
    edit->KeyDown = [&](int& code, int) { log.push_back("KeyDown " + std::to_string(code)); };
    edit->KeyPress = [&](int& ascii) {
      log.push_back("KeyPress " + std::to_string(ascii));
      // Once set to zero the code fails the range test below, so it stays zero and x is swallowed.
      // For "a" the subtraction gives 97 - 32 = 65, which types "A". The log line comes first and
      // so records the code before any change.
      if (ascii == 'x') ascii = 0;
      if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
    };
  });
  Type(*edit, "axb");
  EXPECT_EQ(edit->Text(), "AB");
  EXPECT_EQ(log, (Log{"KeyDown 65", "KeyPress 97", "KeyDown 88", "KeyPress 120", "KeyDown 66", "KeyPress 98"}));
}

TEST_F(ControlsTest, KeyAsciiIsTheCodePagesCodeBothWays) {
  TextBox* edit = nullptr;
  Show([&](LoggingForm& f) {
    edit = f.Make<TextBox>("edtText", {120, 120, 2400, 300});
    edit->KeyPress = [&](int& ascii) {
      log.push_back(std::to_string(ascii));
      if (ascii == 0xE9) ascii = 0x80;  // typed as the euro sign
      // In the code page 0x9F is the capital Y with diaeresis, U+0178, so this answer must be
      // translated back to Unicode and not used as a code point.
      if (ascii == 'u') ascii = 0x9F;
      if (ascii == 'x') ascii = 0x81;   // a byte the code page leaves undefined
    };
  });
  Type(*edit, "");  // the focus
  // The euro sign and the dagger lie in the code page's high range, the
  // e acute in its Latin-1 half; the omega is not in the code page at all.
  // Keys of a keyboard layout that has them, which the test tool's own
  // typing does not know.
  for (const QChar c : QString::fromUtf8("\u20AC\u2020\u00E9u\u03A9x")) {
    // The character travels only in the event's text, as the key itself is unknown. sendEvent
    // delivers before it returns, so an event on the stack is enough.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(edit->Widget(), &press);
  }
  // Six characters give five entries, because the omega raises no KeyPress. 128 and 134 are the
  // euro sign and the dagger as code page values, far from their Unicode numbers.
  EXPECT_EQ(log, (Log{"128", "134", "233", "117", "120"}));
  EXPECT_EQ(edit->Text(), "\u20AC\u2020\u20AC\u0178\u03A9") << "the omega is typed without KeyPress, x as nothing";
}

TEST_F(ControlsTest, KeyCodeZeroKeepsANonCharacterKeyFromTheControl) {
  TextBox* edit = nullptr;
  Show([&](LoggingForm& f) {
    edit = f.Make<TextBox>("edtName", {120, 120, 2400, 300});
    edit->KeyDown = [&](int& code, int) {
      if (code == VK_DELETE) code = 0;
    };
  });
  edit->Text("abc");
  // With the caret in front of "a", an unblocked Delete would remove it, so the unchanged text
  // proves that the key was held back.
  edit->SelStart(0);
  PressKey(*edit, VK_DELETE);
  EXPECT_EQ(edit->Text(), "abc");
  // A key whose code the handler leaves alone still works: the caret moves from 0 to 1.
  PressKey(*edit, VK_RIGHT);
  EXPECT_EQ(edit->SelStart(), 1);
}

TEST_F(ControlsTest, PasswordTextBoxTellsOnlyTheMask) {
  TextBox* edit = nullptr;
  Show([&](LoggingForm& f) {
    edit = f.Make<TextBox>("edtPassword", {120, 120, 2400, 300});
    edit->PasswordChar("*");
  });
  Type(*edit, "abc");
  EXPECT_EQ(edit->Text(), "abc");
  // The program reads the real text, while the shown text and the state dump give one mask
  // character for each letter. A dump therefore does not reveal the password.
  EXPECT_EQ(edit->ShownText(), "***");
  EXPECT_EQ(edit->DumpState(), "text=\"***\"");
  // The window draws the mask asked for, not the style's own dot.
  const QWidget* line = edit->Widget();
  // The widget is passed along because the mask character may be set for this one widget and not
  // for the whole style.
  EXPECT_EQ(line->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, line), '*');
}

TEST_F(ControlsTest, CheckBoxClicksByCodeAndByTheUser) {
  CheckBox* check = nullptr;
  Show([&](LoggingForm& f) {
    check = f.Make<CheckBox>("chkActive", {120, 120, 2400, 300});
    check->Click = [&] { log.push_back("Click " + std::to_string(check->Value())); };
  });
  check->Value(vbChecked);
  // Assigning the value it already has raises no Click. The four entries come from the first
  // assignment, the user's click to 0, the assignment of grayed (2) and the last click.
  check->Value(vbChecked);
  Click(*check);
  check->Value(vbGrayed);
  // A click on a grayed box turns it to checked (1), not to unchecked.
  Click(*check);
  EXPECT_EQ(log, (Log{"Click 1", "Click 0", "Click 2", "Click 1"}));
  // The valid values are 0 to 2; anything else raises an error.
  EXPECT_THROW(check->Value(3), VbError);
}

TEST_F(ControlsTest, ARightJustifiedCheckBoxHasItsCaptionAtTheLeftOfItsBox) {
  CheckBox* left = nullptr;
  CheckBox* right = nullptr;
  Show([&](LoggingForm& f) {
    left = f.Make<CheckBox>("chkLeft", {120, 120, 3000, 300});
    right = f.Make<CheckBox>("chkRight", {120, 600, 3000, 300});
    right->Alignment(vbRightJustify);
    for (CheckBox* box : {left, right}) box->Caption("Routing:");
  });
  // Asks the style where it draws the box, in the widget's coordinates. initFrom copies the
  // widget's rectangle and layout direction, on which the style's answer depends.
  const auto indicator = [](const CheckBox& box) {
    QStyleOptionButton option;
    option.initFrom(box.Widget());
    return box.Widget()->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box.Widget());
  };
  // Both check boxes are 3000 twips wide, so the middle of one serves for both.
  const int middle = left->Widget()->width() / 2;
  EXPECT_LT(indicator(*left).right(), middle);
  EXPECT_GT(indicator(*right).left(), middle);
  EXPECT_EQ(right->Alignment(), vbRightJustify);
  EXPECT_EQ(right->WindowText(), "Routing:");
  // A click anywhere on it still turns it.
  Click(*right);
  EXPECT_EQ(right->Value(), vbChecked);
}

TEST_F(ControlsTest, OptionButtonsAreExclusiveWithinTheirContainerAndNoneIsPossible) {
  ControlArray<OptionButton> kind;
  OptionButton* other = nullptr;
  Show([&](LoggingForm& f) {
    auto* frame = f.Make<Frame>("fraKind", {120, 120, 3000, 1500});
    // The buttons share one name and differ by index. Their container is the frame, which sets
    // them apart from optOther on the form itself.
    for (int i = 0; i < 3; ++i) kind.Add(f.Make<OptionButton>("optKind", {120, 250 + 350 * i, 2000, 300}, frame, i));
    kind.OnClick([&](int index) { log.push_back("optKind_Click " + std::to_string(index)); });
    other = f.Make<OptionButton>("optOther", {3300, 120, 1500, 300});
    other->Value(true);
  });
  // Selecting by code raises Click just as a user's click does. The second click on button 2 adds
  // nothing, because it is already selected.
  kind(1).Value(true);
  Click(kind(2));
  Click(kind(2));
  EXPECT_EQ(log, (Log{"optKind_Click 1", "optKind_Click 2"}));
  EXPECT_FALSE(kind(1).Value());
  EXPECT_TRUE(kind(2).Value());
  EXPECT_TRUE(other->Value()) << "another container's option stays";
  // Clearing the selected button does not select another, so the group can end with no choice.
  kind(2).Value(false);
  EXPECT_FALSE(kind(0).Value() || kind(1).Value() || kind(2).Value());
  // An index that was never added raises an error.
  EXPECT_THROW(kind(7), VbError);
}

TEST_F(ControlsTest, ComboBoxStylesSelectByTextAndClickOnEverySelection) {
  ComboBox *list = nullptr, *edit = nullptr;
  Show([&](LoggingForm& f) {
    list = f.Make<ComboBox>("cboList", {120, 120, 2400, 300});
    // Only this box gets the list style. The other keeps the default, which accepts text that is
    // not in the list.
    list->Style(vbComboDropdownList);
    edit = f.Make<ComboBox>("cboEdit", {120, 620, 2400, 300});
    for (ComboBox* c : {list, edit}) {
      c->AddItem("Fax");
      // NewIndex is the position of the entry just added, so the number is attached to the right
      // entry wherever the box put it.
      c->ItemData(c->NewIndex(), 10);
      c->AddItem("Telex");
      c->ItemData(c->NewIndex(), 20);
      // The pointer is captured by value because the loop variable is gone by the time the handler
      // runs.
      c->Click = [this, c] { log.push_back(c->Name() + ".Click " + std::to_string(c->ListIndex())); };
      c->Change = [this, c] { log.push_back(c->Name() + ".Change " + c->Text()); };
    }
  });
  list->Text("Telex");
  EXPECT_EQ(list->ListIndex(), 1);
  EXPECT_EQ(list->ItemData(list->ListIndex()), 20);
  // A list-only box takes only text that matches an entry and raises an error for any other.
  EXPECT_THROW(list->Text("SMS"), VbError);
  edit->Text("Fax");
  EXPECT_EQ(edit->ListIndex(), 0);
  // Free text gives Change and sets ListIndex to -1, with no Click. The earlier "Fax" matched an
  // entry and gave Change first, then Click 0.
  edit->Text("Other");
  EXPECT_EQ(edit->ListIndex(), -1);
  EXPECT_EQ(edit->Text(), "Other");
  list->ListIndex(0);
  PressKey(*list, VK_DOWN);
  EXPECT_EQ(list->ListIndex(), 1);
  EXPECT_EQ(list->Text(), "Telex");
  EXPECT_EQ(log, (Log{"cboList.Click 1", "cboEdit.Change Fax", "cboEdit.Click 0", "cboEdit.Change Other",
                      "cboList.Click 0", "cboList.Click 1"}));
  EXPECT_EQ(list->ListCount(), 2);
  // The selection follows its entry: "Telex" was at 1 and is now at 0. The log was compared before
  // this, so events raised by removing are not checked.
  list->RemoveItem(0);
  EXPECT_EQ(list->ListIndex(), 0);
  EXPECT_EQ(list->List(0), "Telex");
  list->Clear();
  EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(ControlsTest, TypingIntoAnEditableComboRaisesChange) {
  ComboBox* edit = nullptr;
  Show([&](LoggingForm& f) {
    edit = f.Make<ComboBox>("cboEdit", {120, 120, 2400, 300});
    edit->AddItem("Fax");
    edit->Change = [&] { log.push_back("Change " + edit->Text()); };
    edit->KeyPress = [&](int& key) { log.push_back("KeyPress " + std::to_string(key)); };
  });
  Type(*edit, "ab");
  // For each character KeyPress comes before the text changes, and Change then sees the new text.
  EXPECT_EQ(log, (Log{"KeyPress 97", "Change a", "KeyPress 98", "Change ab"}));
}

TEST_F(ControlsTest, ControlsAreFoundByContainerAncestry) {
  Show([&](LoggingForm& f) {
    auto* outer = f.Make<PictureBox>("picOuter", {0, 0, 5000, 3000});
    auto* inner = f.Make<Frame>("fraInner", {100, 100, 4000, 2000}, outer);
    f.Make<TextBox>("edtDeep", {100, 300, 2000, 300}, inner);
    f.Make<Label>("lblOuter", {100, 2500, 2000, 300}, outer);
    f.Make<TextBox>("edtOutside", {100, 3200, 2000, 300});
  });
  std::vector<std::string> names;
  for (Control* c : form.ControlsInside(*form.FindControl("picOuter"))) names.push_back(c->Name());
  // The search goes through nested containers: edtDeep is found although it sits in the inner
  // frame. The container asked about is not in its own result.
  EXPECT_EQ(names, (std::vector<std::string>{"fraInner", "edtDeep", "lblOuter"}));
  for (Control* c : form.ControlsInside(*form.FindControl("picOuter"))) c->Enabled(false);
  EXPECT_FALSE(form.FindControl("edtDeep")->Enabled());
  EXPECT_TRUE(form.FindControl("edtOutside")->Enabled());
}

TEST_F(ControlsTest, MouseEventsComeInTwips) {
  Label* label = nullptr;
  Show([&](LoggingForm& f) {
    label = f.Make<Label>("lblHere", {120, 120, 3000, 600});
    label->MouseDown = [&](int button, int shift, float x, float y) {
      log.push_back("MouseDown " + std::to_string(button) + " " + std::to_string(shift) + " " +
                    std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    };
    label->MouseUp = [&](int button, int, float, float) { log.push_back("MouseUp " + std::to_string(button)); };
  });
  // The position is measured from the label's corner, not the form's. The log shows the right
  // button as 2 and Shift as 1.
  testing::ClickAt(*label, 150, 300, vbRightButton, vbShiftMask);
  EXPECT_EQ(log, (Log{"MouseDown 2 1 150 300", "MouseUp 2"}));
}

TEST_F(ControlsTest, TimersFireInOrderOnTheVirtualClock) {
  Timer *fast = nullptr, *slow = nullptr;
  Show([&](LoggingForm& f) {
    fast = f.Make<Timer>("timFast", {});
    fast->Interval(300);
    fast->Tick = [&] { log.push_back("fast"); };
    slow = f.Make<Timer>("timSlow", {});
    slow->Interval(500);
    slow->Tick = [&] {
      log.push_back("slow");
      // Switches itself off inside its own Tick, so it fires once, at 500, and not again at 1000.
      slow->Enabled(false);
    };
  });
  AdvanceClock(299);
  EXPECT_TRUE(log.empty());
  // Brings the clock to 299 + 1001 = 1300. The fast timer fires at 300, 600, 900 and 1200, with
  // the slow one between the first two.
  AdvanceClock(1001);
  EXPECT_EQ(log, (Log{"fast", "slow", "fast", "fast", "fast"}));
  EXPECT_THROW(fast->Interval(65536), VbError);
  // A new interval starts a new count from now. Under the old one a tick would have come at 1500,
  // yet nothing fires for 65534 milliseconds. This is also the longest interval allowed.
  fast->Interval(65535);
  log.clear();
  AdvanceClock(65534);
  EXPECT_TRUE(log.empty());
  AdvanceClock(1);
  EXPECT_EQ(log, Log{"fast"});
}

TEST_F(ControlsTest, TimersTickWhileAMessageBoxIsOpen) {
  Timer* timer = nullptr;
  Show([&](LoggingForm& f) {
    timer = f.Make<Timer>("timPoll", {});
    timer->Interval(100);
    timer->Tick = [&] { log.push_back("tick"); };
  });
  // The callback runs while the box is open. Moving the clock by 250 there passes 100 and 200,
  // which gives two ticks before the answer comes back.
  Boxes().ExpectBox("Really?", vbYesNo + vbQuestion, vbYes, [] { AdvanceClock(250); });
  EXPECT_EQ(MsgBox("Really?", vbYesNo + vbQuestion), vbYes);
  EXPECT_EQ(log, (Log{"tick", "tick"}));
  EXPECT_EQ(Boxes().Shown().back().title, "Test") << "a box without a title shows App.Title";
}

TEST_F(ControlsTest, AnUnexpectedBoxFailsWithItsText) {
  // The failure has to carry the box's own text, so that a failing test tells what the program
  // wanted to say.
  EXPECT_NONFATAL_FAILURE(MsgBox("Disk full (5).", vbCritical), "Disk full (5).");
  Boxes().ExpectBox("Other text", vbOKOnly, vbOK);
  // The queued expectation has another prompt, so this box counts as unexpected and the failure
  // names the text really shown.
  EXPECT_NONFATAL_FAILURE(MsgBox("Shown text"), "Shown text");
  // The input box still gets its answer after the mismatch before it.
  Boxes().ExpectInput("Name?", "Rolf");
  EXPECT_EQ(InputBox("Name?"), "Rolf");
}

}  // namespace
}  // namespace zt::ui
