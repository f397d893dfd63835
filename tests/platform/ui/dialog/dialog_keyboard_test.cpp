// One dialog keyboard for dialogs and forms: the same keys in a dialog made
// from a template and in a form laid out alike press the same buttons and
// move the focus to the same controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/testing/input.h"

namespace zt::ui {
namespace {

using Log = std::vector<std::string>;
// The dialog procedure and the form's buttons write to this same log, so one expected list serves
// both. The fixture points it at its own member before each test.
Log* g_pressed = nullptr;

// The sample dialog 100: "&Name:" and its edit (1001), "&Bemerkung:" and
// its multi-line edit (1003), OK (default, 1) and Abbrechen (2).
INT_PTR CALLBACK_KeyboardProc(HWND, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  // Notifications other than clicks, such as the edits' changes, are left alone. Pressing a button
  // is only noted and ends nothing, so the focus can still be looked at afterwards.
  if (msg != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) return FALSE;
  if (LOWORD(wparam) == IDOK) g_pressed->push_back("OK");
  if (LOWORD(wparam) == IDCANCEL) g_pressed->push_back("Cancel");
  return TRUE;
}

// The same controls on a form, in the same order.
class KeyboardForm : public Form {
 public:
  KeyboardForm() : Form("frmKeys") {}
  // Null until Design has run, so use these only after Show.
  TextBox* name = nullptr;
  TextBox* note = nullptr;
  // Set this before Show, because Design reads it while it builds the form.
  bool more_labels = false;

 protected:
  // The order of the Add calls is the tab order, and a label's access key goes to the control
  // added after it. Moving a line here therefore changes where Tab and Alt with a letter lead.
  void Design() override {
    Move(0, 0, 5000, 3000);
    Add<Label>("lblName", {105, 135, 600, 200})->Caption("&Name:");
    name = Add<TextBox>("edtName", {750, 105, 1800, 300});
    Add<Label>("lblNote", {105, 375, 600, 200})->Caption("&Bemerkung:");
    note = Add<TextBox>("edtNote", {750, 345, 1800, 600});
    // This is what keeps Enter in the edit; without it Enter would press the default button.
    note->MultiLine(true);
    auto* ok = Add<CommandButton>("cmdOK", {2640, 105, 600, 350});
    ok->Caption("OK");
    ok->Default(true);
    ok->Click = [] { g_pressed->push_back("OK"); };
    auto* cancel = Add<CommandButton>("cmdCancel", {2640, 510, 600, 350});
    cancel->Caption("Abbrechen");
    cancel->Cancel(true);
    cancel->Click = [] { g_pressed->push_back("Cancel"); };
    // The further labels stay out of the keyboard tests, where the form must match dialog 100.
    if (!more_labels) return;
    // Two ampersands draw one and the third marks the D, so this reads R&D with the D underlined.
    Add<Label>("lblAmp", {105, 1200, 900, 200})->Caption("R&&&D");
    auto* plain = Add<Label>("lblPlain", {105, 1500, 900, 200});
    // Without mnemonics the ampersand is an ordinary character and is drawn.
    plain->UseMnemonic(false);
    plain->Caption("&Tab");
  }
};

// Shift and Alt as passed to PressKeyIn and PressKey; 0 means neither.
constexpr int kShift = 1, kAlt = 4;

struct KeyCase {
  const char* what;
  bool in_note;  // the focus starts in the multi-line edit, else in the name's
  int vk;
  int shift;
  Log pressed;
  // Keys that press a button leave the focus where it was, so in those cases this equals in_note.
  bool note_after;  // where the focus is afterwards
};

const KeyCase kKeys[] = {
    {"Enter presses the default button", false, VK_RETURN, 0, {"OK"}, false},
    {"Enter stays in a multi-line edit", true, VK_RETURN, 0, {}, true},
    {"Esc presses Cancel", true, VK_ESCAPE, 0, {"Cancel"}, true},
    {"Alt with a label's key focuses the control after it", false, 'B', kAlt, {}, true},
    {"the key in either case", true, 'N', kAlt, {}, false},
    {"Alt with a key no label marks does nothing", false, 'Q', kAlt, {}, false},
    {"Tab moves on in tab order", false, VK_TAB, 0, {}, true},
    {"Shift+Tab moves back", true, VK_TAB, kShift, {}, false},
};

class DialogKeyboardTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    g_pressed = &pressed;
  }
  Log pressed;
};

TEST_F(DialogKeyboardTest, TheSameKeysDoTheSameInADialogAndInAForm) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.what);
    // Each case gets a new dialog and a new form, so neither focus nor text is carried over from
    // the case before.
    HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_KeyboardProc);
    ASSERT_NE(dialog, nullptr);
    SetFocus(GetDlgItem(dialog, c.in_note ? 1003 : 1001));
    testing::PressKeyIn(dialog, c.vk, c.shift);
    EXPECT_EQ(pressed, c.pressed) << "dialog";
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.note_after ? 1003 : 1001) << "dialog";
    DestroyWindow(dialog);
    // Emptied between the two halves; otherwise the form would be compared with the dialog's
    // presses as well.
    pressed.clear();

    KeyboardForm form;
    form.Show();
    (c.in_note ? form.note : form.name)->SetFocus();
    testing::PressKey(form, c.vk, c.shift);
    EXPECT_EQ(pressed, c.pressed) << "form";
    // Must stop the test on null, because the next line asks the control for its name.
    ASSERT_NE(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.ActiveControl()->Name(), c.note_after ? "edtNote" : "edtName") << "form";
    form.Unload();
    pressed.clear();
  }
}

TEST_F(DialogKeyboardTest, BothAnswerTheKeyboardsQuestions) {
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_KeyboardProc);
  KeyboardForm form;
  form.Show();
  // The form and its controls are reached through window handles here, so the same messages can be
  // sent to both kinds of window.
  struct Window {
    const char* what;
    HWND dialog, name, note, ok;
  } const windows[] = {
      {"dialog", dialog, GetDlgItem(dialog, 1001), GetDlgItem(dialog, 1003), GetDlgItem(dialog, IDOK)},
      {"form", form.hWnd(), form.name->hWnd(), form.note->hWnd(), form.FindControl("cmdOK")->hWnd()},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.what);
    // The low word of the answer is the default button's id, the high word says that there is one.
    // The id is compared with that of the OK button instead of with IDOK, so the form's button may
    // have any id.
    const LRESULT defid = SendMessage(w.dialog, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defid), DC_HASDEFID);
    EXPECT_EQ(static_cast<int>(LOWORD(defid)), GetDlgCtrlID(w.ok));
    // The key in question goes along in wparam. Only the one flag is compared, because a control
    // may answer with others too: the multi-line edit wants Enter, the single-line one does not.
    EXPECT_EQ(SendMessage(w.note, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTMESSAGE, DLGC_WANTMESSAGE);
    EXPECT_EQ(SendMessage(w.name, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTMESSAGE, 0u);
    EXPECT_EQ(SendMessage(w.ok, WM_GETDLGCODE, VK_RETURN, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(GetParent(w.name), w.dialog);
    EXPECT_EQ(WindowText(w.ok), "OK");
  }
  form.Unload();
  DestroyWindow(dialog);
}

TEST_F(DialogKeyboardTest, LabelsDumpAsDrawnWithTheAccessKeyMarked) {
  KeyboardForm form;
  // Comes before Show, so that Design adds the two further labels.
  form.more_labels = true;
  form.Show();
  const std::string dump = DumpWindow(form);
  // The underline is the combining low line, bytes CC B2, after the marked letter. The literal is
  // split because the following "a" would be taken as part of the hex escape.
  EXPECT_NE(dump.find("Label lblName \"N\xCC\xB2" "ame:\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("Label lblAmp \"R&D\xCC\xB2\""), std::string::npos) << dump;
  // No mark and the ampersand kept: the dump shows what is drawn, not what the caption would mean
  // with mnemonics on.
  EXPECT_NE(dump.find("Label lblPlain \"&Tab\""), std::string::npos) << dump;
  form.Unload();

  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_KeyboardProc);
  EXPECT_NE(DumpDialog(dialog).find("Static 1002 \"B\xCC\xB2" "emerkung:\""), std::string::npos) << DumpDialog(dialog);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace zt::ui
