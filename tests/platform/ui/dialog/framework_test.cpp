// The framework's dialog classes: handlers by command id, subclassed
// controls, modeless dialogs that go through their owner, a library's own
// modal loop, message boxes and language resource libraries.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/menus.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/timers.h"

namespace zt::ui {
namespace {

using testing::ClickWindow;
using testing::CloseWindowBox;
using testing::PressKeyIn;
using testing::TypeInto;

using Log = std::vector<std::string>;

// An identifier field: letters, digits and a few signs pass, a blank does not.
class CIdentifierEdit : public CWnd {
 protected:
  // The handler stands before the edit's own procedure: Default() hands the character on, and
  // returning without it swallows the key. A swallowed blank changes no text, so it raises no
  // EN_CHANGE either; typing "ab c" yields three change notices, not four.
  void OnChar(UINT ch, UINT repeat, UINT flags) override {
    (void)repeat, (void)flags;
    if (ch == ' ') return;
    Default();
  }
};

// Dialog of template 100 whose handlers write to the caller's log in the order they run, so the
// log has to outlive the dialog. The results go to name and active, plain members that can still
// be read once the window is gone.
class CEntryDialog : public CDialog {
 public:
  CEntryDialog(Log& log, CWnd* parent = nullptr) : CDialog(100, parent), log_(log) {
    // Handlers are registered in the constructor, before a window exists. The lambdas hold this,
    // so the object must stay where it was built.
    OnCommandId(1011, [this] { OnNext(); });
    // The EN_CHANGE argument limits the handler to changes of the text; other notices of 1001
    // leave no log entry.
    OnCommandId(1001, [this] { log_.push_back("name changed to " + GetDlgItemText(1001)); }, EN_CHANGE);
    // One handler serves the whole range and is told which id fired: a click on 1008 logs "kind
    // 1008".
    OnCommandRange(1007, 1009, [this](UINT id) { log_.push_back("kind " + std::to_string(id)); });
  }
  std::string name;
  UINT active = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Subclassing needs the control's window, which exists here but not yet in the constructor.
    name_edit_.SubclassDlgItem(1001, this);
    SetDlgItemText(1004, "gesetzt");
    CheckDlgButton(1005, BST_CHECKED);
    log_.push_back("init");
    return TRUE;
  }
  void OnOK() override {
    // The controls are read before CDialog::OnOK, which ends the dialog; after DoModal there is no
    // window left to ask.
    name = GetDlgItemText(1001);
    active = IsDlgButtonChecked(1005);
    log_.push_back("ok");
    CDialog::OnOK();
  }
  void OnNext() {
    log_.push_back("next");
    GotoDlgCtrl(GetDlgItem(1003));
  }

 private:
  Log& log_;
  // A member rather than a local of OnInitDialog, because the subclass must go on hearing keys
  // after that call has returned.
  CIdentifierEdit name_edit_;
};

class FrameworkTest : public testing::DialogsTest {
 protected:
  // The resource module and the application name would outlast a single test. Tests here point
  // them at a language library and at another name, so both are put back for the next test.
  void TearDown() override {
    testing::DialogsTest::TearDown();
    AfxSetResourceHandle(AfxGetInstanceHandle());
    AfxSetAppName({});
  }
  Log log;
};

// DoModal does not return until the dialog ends, so the steps are handed to ExpectDialog
// beforehand and run while it is open. What they cause is checked afterwards through the dialog's
// members and the log.
TEST_F(FrameworkTest, ADialogClassGetsItsCommandsByIdAndASubclassFiltersTypedKeys) {
  CEntryDialog dialog(log);
  Boxes().ExpectDialog(100, [&](HWND hwnd) {
    EXPECT_EQ(WindowText(GetDlgItem(hwnd, 1004)), "gesetzt");
    TypeInto(GetDlgItem(hwnd, 1001), "ab c");
    ClickWindow(GetDlgItem(hwnd, 1011));
    EXPECT_EQ(GetFocus(), GetDlgItem(hwnd, 1003));
    ClickWindow(GetDlgItem(hwnd, 1008));
    // Enter in the edit ends in OnOK, which the log shows as "ok" and DoModal returns as IDOK.
    PressKeyIn(GetDlgItem(hwnd, 1001), VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "abc") << "the blank never reached the edit";
  EXPECT_EQ(dialog.active, BST_CHECKED);
  EXPECT_EQ(log, (Log{"init", "name changed to a", "name changed to ab", "name changed to abc", "next", "kind 1008",
                      "ok"}));
  EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window is gone after DoModal";
}

// Hears the keys pressed in the window it subclasses.
class CKeyRecorder : public CWnd {
 public:
  explicit CKeyRecorder(std::vector<WPARAM>& keys) : keys_(keys) {}

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    // The key is noted first and then passed on, so the subclassed edit still handles it.
    if (msg == WM_KEYDOWN) keys_.push_back(wparam);
    return CWnd::WindowProc(msg, wparam, lparam);
  }

 private:
  std::vector<WPARAM>& keys_;
};

// The plus and minus of the main keyboard are keys of their own, apart
// from those of the numeric keypad.
TEST_F(FrameworkTest, PlusAndMinusOfTheMainKeyboardAndTheKeypadArriveAsKeysOfTheirOwn) {
  // Each key is pressed once. Were a keypad key reported as its main keyboard twin, the list heard
  // would differ from this one in that place.
  const std::vector<WPARAM> pressed = {VK_OEM_PLUS, VK_ADD, VK_OEM_MINUS, VK_SUBTRACT};
  std::vector<WPARAM> heard;
  CKeyRecorder recorder(heard);
  CDialog dialog(100);
  Boxes().ExpectDialog(100, [&](HWND hwnd) {
    ASSERT_TRUE(recorder.SubclassWindow(GetDlgItem(hwnd, 1001)));
    for (WPARAM vk : pressed) PressKeyIn(GetDlgItem(hwnd, 1001), static_cast<int>(vk));
    // The recorder lets go while the edit still exists, before the dialog closes.
    recorder.UnsubclassWindow();
    CloseWindowBox(hwnd);
  });
  dialog.DoModal();
  EXPECT_EQ(heard, pressed);
}

// Each round builds a new dialog. CEntryDialog overrides OnOK but not the cancel path, so both
// ways out go through the base class.
TEST_F(FrameworkTest, EscAndTheCloseBoxCancel) {
  for (bool close_box : {false, true}) {
    CEntryDialog dialog(log);
    // The expectation is matched by caption here, where other tests give the template id.
    Boxes().ExpectDialog("Eintrag", [&](HWND hwnd) {
      if (close_box) CloseWindowBox(hwnd);
      else PressKeyIn(GetDlgItem(hwnd, 1001), VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << (close_box ? "close box" : "Esc");
  }
}

// Opens a dialog nobody announced with ExpectDialog. The test's macro accepts exactly one
// non-fatal failure, the one about the dialog, so the check for IDCANCEL in here has to hold.
void OpenUnexpectedDialog() {
  Log log;
  CEntryDialog dialog(log);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(FrameworkTest, AnUnexpectedDialogFailsTheTestWithItsCaption) {
  EXPECT_NONFATAL_FAILURE(OpenUnexpectedDialog(), "unexpected dialog 100 \"Eintrag\"");
}

// The main window that deletes a modeless dialog when the dialog posts it
// the message 0x405.
class COwnerWnd : public CWnd {
 public:
  explicit COwnerWnd(Log& log) : log_(log) {}
  // The owner holds the dialog; resetting this pointer runs the dialog's destructor, and through
  // it destroys the window.
  std::unique_ptr<CDialog> dialog;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    // The line is logged before the reset, so it stands ahead of the destructor's own "dialog
    // deleted".
    if (msg == 0x405) {
      log_.push_back("owner deletes the dialog");
      dialog.reset();
      return 0;
    }
    // Sent to the owner by a modal loop with nothing to do; the library dialog's test looks for
    // it.
    if (msg == WM_ENTERIDLE) log_.push_back("enter idle");
    return CWnd::WindowProc(msg, wparam, lparam);
  }

 private:
  Log& log_;
};

// Modeless dialog of template 102 that does not end itself: its OnOK leaves out the base class and
// asks the owner to delete it.
class CNoticeDialog : public CDialog {
 public:
  CNoticeDialog(Log& log, CWnd* owner) : CDialog(102, owner), log_(log) {}
  ~CNoticeDialog() override { log_.push_back("dialog deleted"); }

 protected:
  void OnOK() override {
    // Posted, not sent. The message waits in the queue until this handler has returned; a sent one
    // would delete the object at once, and the lines below would use freed memory.
    m_pParentWnd->PostMessage(0x405);
    log_.push_back("posted");
    SetDlgItemText(1200, "still alive");
    // Reading the text back shows that window and control still answer after the request was
    // posted.
    log_.push_back(GetDlgItemText(1200));
  }

 private:
  Log& log_;
};

// Adds nothing to the default handling; the interesting messages are caught by the COwnerWnd that
// subclasses the window.
LRESULT OwnerClassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

// Registers the class on each call, so a test that uses it destroys the window and unregisters the
// class at its end.
HWND MakeOwnerWindow() {
  RegisterClass(WNDCLASS{"ZtFrameworkOwner", &OwnerClassProc});
  return CreateWindow("ZtFrameworkOwner", "Rahmen", WS_VISIBLE, 0, 0, 400, 300, nullptr, 0);
}

TEST_F(FrameworkTest, AModelessDialogIsDeletedByItsOwnerOnlyAfterItsHandlerReturned) {
  COwnerWnd owner(log);
  ASSERT_TRUE(owner.SubclassWindow(MakeOwnerWindow()));
  auto* notice = new CNoticeDialog(log, &owner);
  // Ownership passes before Create, so the dialog is freed even if the assertion below leaves the
  // test early.
  owner.dialog.reset(notice);
  ASSERT_TRUE(notice->Create(102, &owner));
  // The handle is kept apart because notice dangles once the owner has deleted the dialog.
  HWND hwnd = notice->m_hWnd;
  PressKeyIn(GetDlgItem(hwnd, 1200), VK_RETURN);
  // The posted 0x405 is delivered here, after OnOK is done; that puts the owner's line behind
  // "still alive".
  ProcessPendingMessages();
  EXPECT_EQ(log, (Log{"posted", "still alive", "owner deletes the dialog", "dialog deleted"}));
  EXPECT_FALSE(IsWindow(hwnd)) << "deleting the object destroyed its window";
  owner.DestroyWindow();
  UnregisterClass("ZtFrameworkOwner");
}

// The counterpart without an owner: the dialog destroys its own window and then frees itself.
class CSelfDeletingDialog : public CDialog {
 public:
  explicit CSelfDeletingDialog(Log& log) : CDialog(102), log_(log) {}
  ~CSelfDeletingDialog() override { log_.push_back("deleted"); }

 protected:
  void OnOK() override {
    // The next line still uses log_, so PostNcDestroy, which deletes the object, must not run
    // until this handler has returned. The test's log order holds the framework to that.
    DestroyWindow();
    log_.push_back("handler goes on");
  }
  // Valid only for an object made with new; nothing else may delete it.
  void PostNcDestroy() override { delete this; }

 private:
  Log& log_;
};

TEST_F(FrameworkTest, AModelessDialogThatDestroysItselfIsDeletedAfterItsHandler) {
  auto* dialog = new CSelfDeletingDialog(log);
  ASSERT_TRUE(dialog->Create(102));
  PressKeyIn(GetDlgItem(dialog->m_hWnd, 1200), VK_RETURN);
  ProcessPendingMessages();
  EXPECT_EQ(log, (Log{"handler goes on", "deleted"}));
}

// A dialog of a library inside a host process: its own modal loop, centred
// and on top, with the owner disabled meanwhile.
class CLibraryDialog : public CDialog {
 public:
  CLibraryDialog(UINT id, CWnd* owner) : CDialog(id, owner) {}
  // Order matters: disable the owner, create hidden, run the loop, then enable the owner before
  // the window goes, so that activation can return to it. A failed creation gives -1.
  INT_PTR DoModal() override {
    // Remembers whether this call did the disabling. An owner that was already disabled stays so,
    // and a null owner is left out.
    const bool disable = m_pParentWnd && m_pParentWnd->IsWindowEnabled();
    if (disable) m_pParentWnd->EnableWindow(FALSE);
    if (!CreateHidden(m_nIDTemplate, m_pParentWnd)) {
      if (disable) m_pParentWnd->EnableWindow(TRUE);
      return -1;
    }
    // The window was created hidden; this flag has the loop show it when it first goes idle.
    RunModalLoop(MLF_SHOWONIDLE);
    ShowWindow(SW_HIDE);
    if (disable) m_pParentWnd->EnableWindow(TRUE);
    DestroyWindow();
    // The result is a member of the object, so it can be read after the window is destroyed.
    return m_nModalResult;
  }
  bool owner_was_disabled = false;
  bool topmost = false;
  int kicks = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CenterWindow();
    // The two flags make the zeros for position and size count for nothing, so the centring just
    // done is kept.
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
  }
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    // Calls one and two answer 1, call three answers 0, which ends the idle round.
    if (msg == WM_KICKIDLE) return ++kicks < 3;  // asks twice for more idle time
    return CDialog::WindowProc(msg, wparam, lparam);
  }
};

TEST_F(FrameworkTest, ALibraryDialogRunsItsOwnLoopCentredOnTopWithTheOwnerDisabled) {
  Log heard;
  COwnerWnd owner(heard);
  ASSERT_TRUE(owner.SubclassWindow(MakeOwnerWindow()));
  // Away from the origin on purpose: the owner's centre is then (300, 250), and a dialog left at
  // the corner would not pass as centred.
  owner.MoveWindow(100, 100, 400, 300);
  CLibraryDialog dialog(101, &owner);
  Boxes().ExpectDialog(101, [&](HWND hwnd) {
    dialog.owner_was_disabled = !owner.IsWindowEnabled();
    dialog.topmost = IsTopmost(hwnd);
    EXPECT_TRUE(IsWindowVisible(hwnd)) << "shown when the loop first went idle";
    RECT mine, theirs;
    GetWindowRect(hwnd, &mine);
    GetWindowRect(owner.m_hWnd, &theirs);
    // One pixel of tolerance covers the rounding when a size is odd.
    EXPECT_NEAR((mine.left + mine.right) / 2, (theirs.left + theirs.right) / 2, 1);
    EXPECT_NEAR((mine.top + mine.bottom) / 2, (theirs.top + theirs.bottom) / 2, 1);
    PressKeyIn(GetDlgItem(hwnd, 1), VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.owner_was_disabled);
  EXPECT_TRUE(dialog.topmost);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_GE(dialog.kicks, 3) << "idle messages until the dialog answers 0";
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "enter idle");
  // Takes the early return of DoModal; the check after it shows that the owner was enabled again
  // on that path too.
  EXPECT_EQ(CLibraryDialog(4040, &owner).DoModal(), -1) << "a missing template";
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
  UnregisterClass("ZtFrameworkOwner");
}

TEST_F(FrameworkTest, AQuitInsideALibraryLoopEndsItAndStaysPending) {
  CLibraryDialog dialog(101, nullptr);
  // Posted before the loop starts, so the loop finds the quit waiting. It must leave it pending
  // with its code 3, for an outer loop to end as well.
  PostQuitMessage(3);
  EXPECT_EQ(dialog.DoModal(), -1);
  int code = 0;
  EXPECT_TRUE(QuitPending(&code));
  EXPECT_EQ(code, 3);
  // A quit left over would end the loops of later tests.
  ClearQuit();
}

TEST_F(FrameworkTest, MessageBoxesCarryTheApplicationNameAndMayRunStepsBeforeTheyAnswer) {
  EXPECT_EQ(AfxGetAppName(), "Zentra") << "the program's string 57344";
  Boxes().ExpectBox("Kann Resource-DLL nicht laden!", MB_OK, IDOK, {}, "Zentra");
  EXPECT_EQ(AfxMessageBox(1470), IDOK);
  AfxSetAppName("Vendrin");
  int ticks = 0;
  const int timer = ScheduleTimer(100, [&] { ++ticks; });
  // The timer's period is 100, so a step of 250 fires it at 100 and at 200: two ticks, the last 50
  // being too short for a third.
  Boxes().ExpectBox("Weiter?", MB_YESNO | MB_ICONQUESTION, IDNO, [] { AdvanceClock(250); }, "Vendrin");
  EXPECT_EQ(AfxMessageBox("Weiter?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ticks, 2) << "the clock moved while the box was open";
  // The callback refers to the local ticks, so it must not outlive this test.
  CancelTimer(timer);
  Boxes().ExpectBox("Abbruch", MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_SETFOREGROUND, IDRETRY, {}, "Eigener Titel");
  // A title given outright is used as it is, whatever the application name.
  EXPECT_EQ(MessageBox(nullptr, "Abbruch", "Eigener Titel", MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_SETFOREGROUND),
            IDRETRY);
  Boxes().ExpectBox("Speichern?", MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDCANCEL, {}, "Vendrin");
  EXPECT_EQ(AfxMessageBox("Speichern?", MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
}

TEST_F(FrameworkTest, ALanguageLibraryReplacesDialogTextsMenusAndStrings) {
  // Gathers the same nine texts on each call, so the runs before and after the switch of the
  // resource module can be compared entry by entry.
  const auto texts = [&] {
    Log seen;
    CEntryDialog dialog(log);
    Boxes().ExpectDialog(100, [&](HWND hwnd) {
      seen.push_back(WindowText(hwnd));
      seen.push_back(WindowText(GetDlgItem(hwnd, 1005)));
      seen.push_back(WindowText(GetDlgItem(hwnd, 2)));
      PressKeyIn(hwnd, VK_ESCAPE);
    });
    dialog.DoModal();
    HMENU menu = LoadMenu(nullptr, 999);
    char text[64];
    // Position 0 of the bar is the popup's own name; the lookup by command further down also finds
    // items inside the popup.
    GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
    seen.push_back(text);
    GetMenuString(menu, 57601, text, sizeof text, MF_BYCOMMAND);
    seen.push_back(text);
    DestroyMenu(menu);
    seen.push_back(LoadResourceString(1470));
    seen.push_back(LoadResourceString(2001));
    return seen;
  };
  EXPECT_EQ(texts(), (Log{"Eintrag", "&Aktiv", "Abbrechen", "&Datei", "&Öffnen...\tStrg+O",
                          "Kann Resource-DLL nicht laden!", "Ohne Funktion"}));
  HINSTANCE library = LoadLibrary("zentenu.dll");
  ASSERT_NE(library, nullptr);
  AfxSetResourceHandle(library);
  // The last entry is not "Ohne Funktion": a string the library lacks is not filled in from the
  // program.
  EXPECT_EQ(texts(), (Log{"Entry", "&Active", "Cancel", "&File", "&Open...\tCtrl+O", "Cannot load resource DLL!", ""}));
  // A dialog the library lacks is not taken from the program.
  CLibraryDialog missing(101, nullptr);
  EXPECT_EQ(missing.DoModal(), -1);
  FreeLibrary(library);
}

TEST_F(FrameworkTest, MenusKeepTheirItemsStatesAndKeyTexts) {
  HMENU menu = LoadMenu(nullptr, 999);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_NE(file, nullptr);
  // Two commands, 57601 and 57665, with a separator between them.
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 57601u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
  // The bar's entry opens a popup and so has no command id; -1 says so.
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
  // By command, an item is found from the bar as well as from its popup; the states set here
  // through the bar are read back through either.
  EnableMenuItem(menu, 57665, MF_BYCOMMAND | MF_GRAYED);
  CheckMenuItem(menu, 57601, MF_BYCOMMAND | MF_CHECKED);
  EXPECT_EQ(GetMenuState(file, 57665, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 57601, MF_BYCOMMAND), MF_CHECKED);
  char small[4];
  // Four bytes hold three characters and the closing zero, so the text is cut to "&Be" and the
  // count leaves out the zero.
  EXPECT_EQ(GetMenuString(file, 57665, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "&Be");
  EXPECT_EQ(GetMenuString(file, 1234, small, sizeof small, MF_BYCOMMAND), 0);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(LoadMenu(nullptr, 4040), nullptr);
  EXPECT_FALSE(DestroyMenu(file)) << "a popup goes with its menu";
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_EQ(GetMenuItemCount(file), -1);
}

}  // namespace
}  // namespace zt::ui
