// Dialogs from templates with plain dialog procedures, driven as a person
// drives them: typed keys, clicks and the close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/gdi.h"
#include "platform/ui/controls/list_view_messages.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/ui/dialog/user_list.h"

namespace zt::ui {
namespace {

using testing::ClickWindow;
using testing::ClickWindowAt;
using testing::ClickListRow;
using testing::CloseWindowBox;
using testing::PickComboItem;
using testing::PressKeyIn;
using testing::TypeInto;

// What the sample procedure heard, and what a test lets it do.
struct Heard {
  // One line for each thing heard, in order, such as "init 42", "command 1 0" for a click on OK,
  // or "destroy".
  std::vector<std::string> log;
  // Sees each message before the sample procedure does. Returning true ends the handling there, so
  // nothing is logged for that message unless the hook logs it.
  std::function<bool(HWND, UINT, WPARAM, LPARAM)> extra;  // true: handled
  // With false the command is still logged, but the dialog stays open.
  bool end_on_ok = true;
  bool end_on_cancel = true;
};
// A dialog procedure is a plain function and can't carry a test's state, so it finds it here. The
// fixture sets it before each test and clears it afterwards.
Heard* g_heard = nullptr;

INT_PTR CALLBACK_SampleProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  Heard& heard = *g_heard;
  if (heard.extra && heard.extra(dialog, msg, wparam, lparam)) return TRUE;
  switch (msg) {
    case WM_INITDIALOG:
      // lparam is the value given to DialogBoxParam: 42 from RunModal. Dialogs made with
      // CreateDialog log "init 0".
      heard.log.push_back("init " + std::to_string(lparam));
      return TRUE;
    case WM_COMMAND: {
      const int id = static_cast<int>(LOWORD(wparam));
      const int code = static_cast<int>(HIWORD(wparam));
      // Left out of the log, or each typed letter would add a line. The hook has already seen the
      // message and can note it.
      if (code == EN_CHANGE) return TRUE;  // asserted where it matters
      heard.log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
      if (id == IDOK && heard.end_on_ok) EndDialog(dialog, IDOK);
      if (id == IDCANCEL && heard.end_on_cancel) EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    case WM_DESTROY:
      heard.log.push_back("destroy");
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogsTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    g_heard = &heard;
  }
  // The base class goes first: a dialog that a test left open may still get messages there, and
  // CALLBACK_SampleProc uses g_heard without checking it.
  void TearDown() override {
    testing::DialogsTest::TearDown();
    g_heard = nullptr;
  }
  // Runs the modal dialog with the script inside its loop.
  INT_PTR RunModal(int id, std::function<void(HWND)> script, HWND owner = nullptr) {
    // The script is queued first, because DialogBoxParam returns only once the dialog has ended.
    Boxes().ExpectDialog(id, std::move(script));
    return DialogBoxParam(nullptr, id, owner, &CALLBACK_SampleProc, 42);
  }
  // Leaves out the init and destroy lines, so a test can compare just the commands a person
  // caused.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    // rfind with position 0 looks at the start of the line only, which makes it a test for the
    // prefix.
    for (const std::string& line : heard.log)
      if (line.rfind("command", 0) == 0) out.push_back(line);
    return out;
  }
  Heard heard;
};

TEST_F(DialogsTest, AModalDialogIsFilledInAndEndedWithEnter) {
  std::string name, remark;
  UINT active = 0, telex = 0;
  // The texts are read in the handler because the controls no longer exist when RunModal returns.
  heard.extra = [&](HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND || LOWORD(wparam) != IDOK) return false;
    char buffer[64];
    GetDlgItemText(dialog, 1001, buffer, sizeof buffer);
    name = buffer;
    GetDlgItemText(dialog, 1003, buffer, sizeof buffer);
    remark = buffer;
    active = IsDlgButtonChecked(dialog, 1005);
    telex = IsDlgButtonChecked(dialog, 1008);
    // 77 is no button's id, so finding it as the result proves that it came from this call and not
    // from the sample procedure's own EndDialog.
    EndDialog(dialog, 77);
    return true;
  };
  const INT_PTR result = RunModal(100, [&](HWND dialog) {
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1001)) << "the first tab stop has the focus";
    TypeInto(GetDlgItem(dialog, 1001), "Meier");
    // The typed \r is the Enter key, which a multi-line edit turns into the \r\n checked below.
    TypeInto(GetDlgItem(dialog, 1003), "eins\rzwei");
    ClickWindow(GetDlgItem(dialog, 1005));
    ClickWindow(GetDlgItem(dialog, 1008));
    // Pressed in the single-line edit 1001, since the multi-line edit 1003 would keep the key for
    // itself.
    PressKeyIn(GetDlgItem(dialog, 1001), VK_RETURN);
  });
  EXPECT_EQ(result, 77);
  EXPECT_EQ(name, "Meier");
  EXPECT_EQ(remark, "eins\r\nzwei");
  EXPECT_EQ(active, BST_CHECKED);
  EXPECT_EQ(telex, BST_CHECKED);
  EXPECT_EQ(heard.log.front(), "init 42");
  EXPECT_EQ(heard.log.back(), "destroy");
}

TEST_F(DialogsTest, EnterAndEscGoWhereTheyShould) {
  struct Case {
    const char* what;
    int dialog;
    int focus;
    int vk;
    // Includes the command of the second key where the first left the dialog open. In the third
    // case button 1011 logs "command 1011 0" and ends nothing, then Esc adds "command 2 0".
    std::vector<std::string> commands;
    INT_PTR result;
  } cases[] = {
      {"Enter in an edit presses the default button", 100, 1001, VK_RETURN, {"command 1 0"}, IDOK},
      {"Esc in an edit is Cancel", 100, 1001, VK_ESCAPE, {"command 2 0"}, IDCANCEL},
      {"Enter on a push button presses it", 100, 1011, VK_RETURN, {"command 1011 0", "command 2 0"}, IDCANCEL},
      {"a multi-line edit keeps Enter", 100, 1003, VK_RETURN, {"command 2 0"}, IDCANCEL},
      {"Esc with a disabled Cancel does nothing", 102, 1200, VK_ESCAPE, {"command 1 0"}, IDOK},
  };
  for (const Case& c : cases) {
    // The cases share one log, so it is emptied before each.
    heard.log.clear();
    std::string typed;
    const INT_PTR result = RunModal(c.dialog, [&](HWND dialog) {
      PressKeyIn(GetDlgItem(dialog, c.focus), c.vk);
      typed = WindowText(GetDlgItem(dialog, c.focus));
      // Where the first key ended nothing, the loop would wait for ever. Dialog 102 is ended with
      // Enter because its Cancel is disabled, dialog 100 with Esc.
      if (IsWindow(dialog) && IsWindowVisible(dialog)) {
        // Still open: end it the other way.
        PressKeyIn(GetDlgItem(dialog, c.focus), c.dialog == 102 ? VK_RETURN : VK_ESCAPE);
      }
    });
    EXPECT_EQ(Commands(), c.commands) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    // The text shows that the key was used as a line break and not just swallowed.
    if (c.focus == 1003) {
      EXPECT_EQ(typed, "\r\n") << c.what;
    }
  }
}

TEST_F(DialogsTest, DialogsShowTheBackgroundThatSetDialogBkColorGivesByDefault) {
  // Opens a new dialog for each question, so each colour is one that the dialog started with.
  auto background = [&] {
    std::string colour;
    RunModal(100, [&](HWND dialog) {
      colour = testing::ColourInWindow(dialog, 1, 1);
      EndDialog(dialog, IDOK);
    });
    return colour;
  };
  EXPECT_EQ(background(), "#c0c0c0") << "before any call";
  SetDialogBkColor(RGB(0, 128, 0));
  EXPECT_EQ(background(), "#008000");
  // Also puts the shared default back, so later tests see the usual grey.
  SetDialogBkColor();
  EXPECT_EQ(background(), "#c0c0c0") << "the call without colours gives the same";
}

TEST_F(DialogsTest, TheCloseBoxIsCancelUnlessTheProcedureTakesIt) {
  int closes = 0;
  heard.extra = [&](HWND, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_CLOSE) return false;
    // The first close makes closes 1 and returns true, so the procedure has taken it and the
    // dialog stays. The second makes it 2 and returns false, and the default handling turns it
    // into the Cancel command.
    return ++closes == 1;  // the first close is refused
  };
  const INT_PTR result = RunModal(101, [&](HWND dialog) {
    CloseWindowBox(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    CloseWindowBox(dialog);
  });
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"command 2 0"}));
}

// A click on the empty end of a check box or radio button, past its short
// caption, toggles it as a click on its mark does.
TEST_F(DialogsTest, AClickPastAButtonsCaptionStillCounts) {
  RunModal(100, [&](HWND dialog) {
    for (int id : {1005, 1008}) {
      HWND button = GetDlgItem(dialog, id);
      RECT box{};
      GetClientRect(button, &box);
      // Two pixels inside the right edge and at half the height. The client area starts at 0, 0,
      // so right and bottom are its width and height.
      ClickWindowAt(button, box.right - 2, box.bottom / 2);
      EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_CHECKED) << id;
    }
    EndDialog(dialog, IDOK);
  });
  EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1005 0", "command 1008 0"}));
}

TEST_F(DialogsTest, AutoRadioButtonsCheckOneOfTheirGroupOrNone) {
  RunModal(100, [&](HWND dialog) {
    // No button of the group is checked until someone checks one; the group doesn't choose a first
    // by itself.
    for (int id : {1007, 1008, 1009}) EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_UNCHECKED);
    ClickWindow(GetDlgItem(dialog, 1007));
    ClickWindow(GetDlgItem(dialog, 1009));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1007), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1009), BST_CHECKED);
    ClickWindow(GetDlgItem(dialog, 1009));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1009), BST_CHECKED) << "a second click keeps it checked";
    // A call from the program moves the mark within the ids 1007 to 1009 and sends no command, as
    // the list of commands at the end shows.
    CheckRadioButton(dialog, 1007, 1009, 1008);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1008), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1009), BST_UNCHECKED);
    // The check box outside the group is untouched by the group's clicks.
    CheckDlgButton(dialog, 1005, BST_CHECKED);
    ClickWindow(GetDlgItem(dialog, 1007));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1005), BST_CHECKED);
    EndDialog(dialog, IDOK);
  });
  // Four clicks on radio buttons, four commands: the click on 1009 while it was already checked is
  // told as well.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1007 0", "command 1009 0", "command 1009 0",
                                                  "command 1007 0"}));
}

TEST_F(DialogsTest, EditLimitsAndReadOnlyHoldForTypedText) {
  std::vector<std::string> changes;
  heard.extra = [&](HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
    // Notes the text at each change, which shows that the control already holds the new text when
    // EN_CHANGE arrives. The hook returns false, so the usual handling goes on.
    if (msg == WM_COMMAND && HIWORD(wparam) == EN_CHANGE) changes.push_back(WindowText(GetDlgItem(dialog, LOWORD(wparam))));
    return false;
  };
  RunModal(100, [&](HWND dialog) {
    // With a limit of 5 the letters f and g are dropped, and they cause no EN_CHANGE either.
    SendDlgItemMessage(dialog, 1001, EM_LIMITTEXT, 5, 0);
    TypeInto(GetDlgItem(dialog, 1001), "abcdefg");
    EXPECT_EQ(WindowText(GetDlgItem(dialog, 1001)), "abcde");
    TypeInto(GetDlgItem(dialog, 1004), "xy");
    EXPECT_EQ(WindowText(GetDlgItem(dialog, 1004)), "fest");
    SendDlgItemMessage(dialog, 1004, EM_SETREADONLY, FALSE, 0);
    // Puts the caret behind the four letters of "fest", so the typed mark is added at the end.
    SendDlgItemMessage(dialog, 1004, EM_SETSEL, 4, 4);
    TypeInto(GetDlgItem(dialog, 1004), "!");
    EXPECT_EQ(WindowText(GetDlgItem(dialog, 1004)), "fest!");
    SendDlgItemMessage(dialog, 1001, EM_SETREADONLY, TRUE, 0);
    // Read-only holds for deleting as well as for typing.
    PressKeyIn(GetDlgItem(dialog, 1001), VK_BACK);
    EXPECT_EQ(WindowText(GetDlgItem(dialog, 1001)), "abcde");
    EndDialog(dialog, IDOK);
  });
  // Five letters and the exclamation mark make six changes; what was refused by the limit or by
  // read-only is not among them.
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abc", "abcd", "abcde", "fest!"}));
}

TEST_F(DialogsTest, ADropDownListIsSearchedByPrefixAndPickedByTheUser) {
  RunModal(100, [&](HWND dialog) {
    HWND combo = GetDlgItem(dialog, 1010);
    // The list isn't sorted, so the entries keep the order they were added in: Fax 0, Telex 1, fax
    // gruppe 2, Brief 3. The searches below count on these numbers.
    for (const char* item : {"Fax", "Telex", "fax gruppe", "Brief"})
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(combo, CB_SETITEMDATA, 3, 4711);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // A start of -1 searches from the first entry. Case doesn't matter, so "FA" finds "Fax".
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FA")), 0);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>("fa")), 2) << "searching after item 0";
    // The search begins after entry 2, tries 3, then goes round and finds entry 0.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, 2, reinterpret_cast<LPARAM>("fa")), 0) << "round to the start";
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FAX")), 0);
    // "Fa" is a prefix of two entries but the whole of none, and the exact search needs the whole
    // text.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Fa")), CB_ERR);
    PickComboItem(combo, 3);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 3, 0), 4711);
    char text[16];
    // Lengths are without the terminator: a caller needs 5 + 1 bytes for "Telex".
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 1, 0), 5);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "Telex");
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(text)), CB_ERR);
    SendMessage(combo, CB_SETCURSEL, 1, 0);  // no notification for the program's own change
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EndDialog(dialog, IDOK);
  });
  // One notice only, code 1 for a changed selection, from the person's pick. Selecting and
  // emptying by message told nothing.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1010 1"}));
}

TEST_F(DialogsTest, AModalDialogOpensAnotherWithItselfAsOwner) {
  INT_PTR inner = 0;
  // Starts as true so that only the inner script, once it has run, can make it false.
  bool owner_enabled_inside = true;
  heard.extra = [&](HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
    // The hook hears both dialogs, since they share one procedure. It takes just the button 1011,
    // so the inner dialog's Esc reaches the usual handling.
    if (msg != WM_COMMAND || LOWORD(wparam) != 1011) return false;
    Boxes().ExpectDialog("Zweiter Dialog", [&](HWND second) {
      owner_enabled_inside = IsWindowEnabled(dialog) != FALSE;
      EXPECT_EQ(GetParent(second), dialog);
      PressKeyIn(second, VK_ESCAPE);
    });
    // Runs a second modal loop inside the first one's command handler; the outer dialog goes on
    // only when this returns.
    inner = DialogBoxParam(nullptr, 101, dialog, &CALLBACK_SampleProc, 0);
    return true;
  };
  const INT_PTR outer = RunModal(100, [&](HWND dialog) {
    ClickWindow(GetDlgItem(dialog, 1011));
    EXPECT_TRUE(IsWindowEnabled(dialog)) << "enabled again after the inner dialog";
    PressKeyIn(GetDlgItem(dialog, 1001), VK_RETURN);
  });
  EXPECT_EQ(inner, IDCANCEL);
  EXPECT_EQ(outer, IDOK);
  EXPECT_FALSE(owner_enabled_inside);
}

TEST_F(DialogsTest, StaleHandlesAndMissingIdsGiveNothingAndBuffersStayInside) {
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_SampleProc);
  ASSERT_NE(dialog, nullptr);
  SetDlgItemText(dialog, 1001, "Müller-Lüdenscheidt");
  char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  // Three bytes leave 2 for text: the "M" and half of the two-byte "ü". The half is dropped, so
  // one byte is returned.
  EXPECT_EQ(GetDlgItemText(dialog, 1001, small, 3), 1u) << "cut before a split character";
  EXPECT_STREQ(small, "M");
  // Six bytes leave 5 for text: M, the two bytes of "ü" and two l.
  EXPECT_EQ(GetDlgItemText(dialog, 1001, small, sizeof small), 5u);
  EXPECT_STREQ(small, "M\xc3\xbcll");
  // A size of 1 has room for the terminator alone.
  EXPECT_EQ(GetWindowText(GetDlgItem(dialog, 1001), small, 1), 0);
  EXPECT_STREQ(small, "");
  // A missing id gives null or 0 in each of the calls below, and a text buffer is emptied rather
  // than left with its old content.
  EXPECT_EQ(GetDlgItem(dialog, 5555), nullptr);
  EXPECT_EQ(GetDlgItemText(dialog, 5555, small, sizeof small), 0u);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(SendDlgItemMessage(dialog, 5555, BM_GETCHECK, 0, 0), 0);
  EXPECT_FALSE(CheckDlgButton(dialog, 5555, BST_CHECKED));
  HWND edit = GetDlgItem(dialog, 1001);
  // Both handles are kept past this point on purpose. The edit goes with its dialog, so its handle
  // must be known as stale too.
  ASSERT_TRUE(DestroyWindow(dialog));
  for (HWND stale : {dialog, edit}) {
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_EQ(GetDlgItem(stale, 1001), nullptr);
    // Filled beforehand, so the empty string below shows that the buffer was written even though
    // the window is gone.
    char buffer[8] = "abc";
    EXPECT_EQ(GetWindowText(stale, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(SetWindowText(stale, "x"));
    EXPECT_FALSE(EnableWindow(stale, TRUE));
    EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
    EXPECT_EQ(SetFocus(stale), nullptr);
    EXPECT_EQ(GetParent(stale), nullptr);
    EXPECT_EQ(GetDlgCtrlID(stale), 0);
    EXPECT_FALSE(EndDialog(stale, 1));
    EXPECT_FALSE(DestroyWindow(stale));
    RECT rect;
    EXPECT_FALSE(GetWindowRect(stale, &rect));
  }
  // Starts as TRUE, so the FALSE below must have been written by the call.
  BOOL translated = TRUE;
  EXPECT_EQ(GetDlgItemInt(dialog, 1001, &translated, FALSE), 0u);
  EXPECT_FALSE(translated);
}

TEST_F(DialogsTest, GetDlgItemIntReadsOnlyNumbers) {
  HWND dialog = CreateDialog(nullptr, 102, nullptr, &CALLBACK_SampleProc);
  struct Case {
    const char* text;
    BOOL is_signed;
    UINT value;
    BOOL translated;
  } cases[] = {
      {"42", FALSE, 42, TRUE},     {" 7 ", FALSE, 7, TRUE},       {"-5", TRUE, static_cast<UINT>(-5), TRUE},
      {"-5", FALSE, 0, FALSE},     {"12a", FALSE, 0, FALSE},      {"", FALSE, 0, FALSE},
      {"4294967295", FALSE, 4294967295u, TRUE}, {"4294967296", FALSE, 0, FALSE}, {"2147483648", TRUE, 0, FALSE},
  };
  for (const Case& c : cases) {
    SetDlgItemText(dialog, 1200, c.text);
    // Set to the opposite of what is expected, so a call that doesn't write it fails the check.
    BOOL translated = !c.translated;
    EXPECT_EQ(GetDlgItemInt(dialog, 1200, &translated, c.is_signed), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
}

TEST_F(DialogsTest, SoftLineBreaksOfAMultiLineEditComeAsCrCrLf) {
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_SampleProc);
  HWND edit = GetDlgItem(dialog, 1003);
  // Long enough to wrap in this edit, with blanks where the lines can break.
  const std::string words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm";
  SetWindowText(edit, (words + "\r\nzwei").c_str());
  // The wrapping is display only: until EM_FMTLINES asks for it, the text comes back as it was
  // set.
  EXPECT_EQ(WindowText(edit), words + "\r\nzwei");
  SendMessage(edit, EM_FMTLINES, TRUE, 0);
  const std::string formatted = WindowText(edit);
  EXPECT_NE(formatted.find("\r\r\n"), std::string::npos) << formatted;
  std::string back;
  // Where the three characters match, i moves on by 2 here and by 1 in the loop, so all three are
  // passed over. The typed \r\n before "zwei" doesn't match and is copied.
  for (size_t i = 0; i < formatted.size(); ++i)
    if (formatted.compare(i, 3, "\r\r\n") == 0) i += 2;
    else back += formatted[i];
  EXPECT_EQ(back, words + "\r\nzwei") << "the soft breaks are only inserted";
}

struct Found {
  HWND hwnd = nullptr;
  std::string text;
};

// TRUE goes on to the next window and FALSE stops at the match, which is why EnumWindows itself
// returns FALSE when the title was found. param carries the address of the Found to fill.
BOOL CALLBACK_FindByTitle(HWND hwnd, LPARAM param) {
  auto* found = reinterpret_cast<Found*>(param);
  if (WindowText(hwnd) != found->text) return TRUE;
  found->hwnd = hwnd;
  return FALSE;
}

TEST_F(DialogsTest, WindowsAreFoundByTitleAndTextAndACommandActsAsTheClick) {
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_SampleProc);
  Found top{nullptr, "Eintrag"};
  EXPECT_FALSE(EnumWindows(&CALLBACK_FindByTitle, reinterpret_cast<LPARAM>(&top)));
  EXPECT_EQ(top.hwnd, dialog);
  // #32770 is the window class of dialogs. Null in place of the class matches any.
  EXPECT_EQ(FindWindow("#32770", "Eintrag"), dialog);
  EXPECT_EQ(FindWindow(nullptr, "Nicht da"), nullptr);
  // The text is compared as it was set, so the ampersand of the access key belongs to it.
  Found child{nullptr, "&Weiter..."};
  EnumChildWindows(dialog, &CALLBACK_FindByTitle, reinterpret_cast<LPARAM>(&child));
  ASSERT_NE(child.hwnd, nullptr);
  EXPECT_EQ(GetParent(child.hwnd), dialog);
  EXPECT_EQ(GetDlgCtrlID(child.hwnd), 1011);
  EXPECT_EQ(WindowClassName(child.hwnd), "Button");
  // Sends the parent the message that a click would cause. The log then holds the same line twice,
  // once from here and once from the real click.
  SendMessage(GetParent(child.hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child.hwnd), BN_CLICKED),
              reinterpret_cast<LPARAM>(child.hwnd));
  ClickWindow(child.hwnd);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1011 0", "command 1011 0"}));
}

LRESULT CALLBACK_SampleClass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Checks g_heard first, because a window of this class may get messages when no test has set it.
  // WM_CREATE is 1, so creating a window logs "class 1".
  if (g_heard && (msg == WM_CREATE || msg == WM_USER + 7)) g_heard->log.push_back("class " + std::to_string(msg));
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

TEST_F(DialogsTest, RegisteredClassesMakeTemplateControlsAndHiddenTopLevelWindows) {
  // Must come before the dialog, because template 103 names this class for its control 1300.
  RegisterClass(WNDCLASS{"ZtSampleClass", &CALLBACK_SampleClass});
  EXPECT_FALSE(RegisterClass(WNDCLASS{"ZtSampleClass", &CALLBACK_SampleClass})) << "a class is registered once";
  HWND dialog = CreateDialog(nullptr, 103, nullptr, &CALLBACK_SampleProc);
  HWND control = GetDlgItem(dialog, 1300);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(WindowClassName(control), "ZtSampleClass");
  EXPECT_EQ(WindowText(control), "");
  // Logs a line with another number, so the "class 1" found last below can only come from the
  // window created next.
  SendMessage(control, WM_USER + 7, 0, 0);

  // The style 0 has no WS_VISIBLE, so the window exists without being shown.
  HWND hidden = CreateWindow("ZtSampleClass", "Verborgen", 0, 0, 0, 10, 10, nullptr, 0);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(IsWindowVisible(hidden));
  // A hidden window is found as well, and the control 1300 of the same class is not taken for it,
  // because only top-level windows are searched.
  EXPECT_EQ(FindWindow("ZtSampleClass", nullptr), hidden);
  EXPECT_EQ(WindowText(hidden), "Verborgen");
  EXPECT_EQ(heard.log.back(), "class 1");
  DestroyWindow(hidden);
  EXPECT_EQ(FindWindow("ZtSampleClass", nullptr), nullptr);
  // From here on the name is unknown again, so creating a window fails and another test may
  // register it.
  UnregisterClass("ZtSampleClass");
  EXPECT_EQ(CreateWindow("ZtSampleClass", "", 0, 0, 0, 1, 1, nullptr, 0), nullptr);
  // -1 can't be mistaken for a button's id, so a caller can tell a dialog that never opened from
  // one that was cancelled.
  EXPECT_EQ(DialogBoxParam(nullptr, 104, nullptr, &CALLBACK_SampleProc, 0), -1) << "an unknown class makes no dialog";
  EXPECT_EQ(DialogBoxParam(nullptr, 4040, nullptr, &CALLBACK_SampleProc, 0), -1) << "no such template";
}

// The modeless dialog's owner: deletes what the dialog asks it to, as the
// main frame does on its message 0x405.
struct Owner {
  HWND hwnd = nullptr;
  std::vector<HWND> deleted;
};
Owner* g_owner = nullptr;

// The owner's side of the closing: lparam of the message is the dialog's handle. After
// DestroyWindow the handle is kept only as a value to compare.
LRESULT CALLBACK_OwnerClass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_USER + 5 && g_owner) {
    HWND dialog = reinterpret_cast<HWND>(lparam);
    DestroyWindow(dialog);
    g_owner->deleted.push_back(dialog);
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

TEST_F(DialogsTest, AModelessDialogEndsThroughItsOwnerAfterItsHandlerReturned) {
  RegisterClass(WNDCLASS{"ZtOwnerClass", &CALLBACK_OwnerClass});
  Owner owner;
  // Points to a local variable, so it must be null again before the test returns.
  g_owner = &owner;
  owner.hwnd = CreateWindow("ZtOwnerClass", "Rahmen", WS_VISIBLE, 0, 0, 300, 200, nullptr, 0);
  heard.end_on_ok = false;
  heard.extra = [&](HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND || LOWORD(wparam) != IDOK) return false;
    // Posted, not sent: a sent message would destroy the dialog while this handler is still using
    // it.
    PostMessage(owner.hwnd, WM_USER + 5, 0, reinterpret_cast<LPARAM>(dialog));
    // Still here after the post: the dialog lives until its owner acts.
    SetDlgItemText(dialog, 1200, "done");
    heard.log.push_back("ok handled " + WindowText(GetDlgItem(dialog, 1200)));
    return true;
  };
  HWND dialog = CreateDialog(nullptr, 102, owner.hwnd, &CALLBACK_SampleProc);
  ASSERT_TRUE(IsWindowVisible(dialog));
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd)) << "a modeless dialog leaves its owner enabled";
  PressKeyIn(GetDlgItem(dialog, 1200), VK_RETURN);
  // Handles what is still waiting in the queue, so the owner has surely acted before the checks.
  ProcessPendingMessages();
  EXPECT_EQ(owner.deleted, std::vector<HWND>{dialog});
  EXPECT_FALSE(IsWindow(dialog));
  // "destroy" comes after "ok handled done", which proves the order: first the handler returned,
  // then the owner deleted the dialog.
  EXPECT_EQ(heard.log, (std::vector<std::string>{"init 0", "ok handled done", "destroy"}));

  // A dialog that destroys itself from its own handler returns safely.
  heard.log.clear();
  heard.extra = [&](HWND d, UINT msg, WPARAM wparam, LPARAM) {
    if (msg != WM_COMMAND || LOWORD(wparam) != IDOK) return false;
    // Here the dialog goes at once: "destroy" is logged inside this call, and the handle is
    // already stale on the next line although the handler is still running.
    DestroyWindow(d);
    heard.log.push_back("after destroy " + std::to_string(IsWindow(d)));
    return true;
  };
  dialog = CreateDialog(nullptr, 102, owner.hwnd, &CALLBACK_SampleProc);
  PressKeyIn(GetDlgItem(dialog, 1200), VK_RETURN);
  EXPECT_EQ(heard.log, (std::vector<std::string>{"init 0", "destroy", "after destroy 0"}));

  // Destroying the owner takes its dialogs with it, and ends a modal loop.
  heard.log.clear();
  heard.extra = {};
  dialog = CreateDialog(nullptr, 102, owner.hwnd, &CALLBACK_SampleProc);
  // The owner goes while the modal dialog 101 is open in its own loop. Both dialogs belong to it,
  // so the loop must end too, and with -1, as no EndDialog gave it a result.
  Boxes().ExpectDialog(101, [&](HWND) { DestroyWindow(owner.hwnd); });
  const INT_PTR result = DialogBoxParam(nullptr, 101, owner.hwnd, &CALLBACK_SampleProc, 0);
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(IsWindow(owner.hwnd));
  g_owner = nullptr;
  UnregisterClass("ZtOwnerClass");
}

// Counts the paint events of the widgets it watches.
class PaintCount : public QObject {
 public:
  // findChildren doesn't include the window itself, so painting an empty dialog background counts
  // for nothing; only the controls do.
  explicit PaintCount(QWidget* window) {
    for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(this);
  }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Only watches: with true the widget would not get the event and nothing would be painted.
    return false;
  }
};

// Gives null if no visible window has the title; hidden ones are passed over.
QWidget* TopLevelTitled(const char* title) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowTitle() == title) return widget;
  return nullptr;
}

// A modeless dialog shown while a modal one is up (a print's progress over
// the printer choice) is painted with its controls once updated, before the
// program goes back to its messages, stands above the modal dialog as the
// active window, and takes a person's click.
TEST_F(DialogsTest, AModelessDialogShownOverAModalOneIsPaintedActiveAndReachable) {
  RegisterClass(WNDCLASS{"ZtModalOwner", &DefWindowProc});
  HWND owner = CreateWindow("ZtModalOwner", "Rahmen", WS_VISIBLE, 0, 0, 400, 300, nullptr, 0);
  RunModal(101, [&](HWND modal) {
    // Its owner is the main window, not the modal dialog, which is the case where it could end up
    // behind the modal one or be blocked by it.
    HWND progress = CreateDialog(nullptr, 100, owner, &CALLBACK_SampleProc);
    QWidget* widget = TopLevelTitled("Eintrag");
    ASSERT_NE(widget, nullptr);
    // Installed after the dialog was made, so paints from its creation don't count and what is
    // counted comes from UpdateWindow.
    PaintCount count(widget);
    UpdateWindow(progress);
    EXPECT_GT(count.paints, 0) << "the controls are painted at once";
    ASSERT_NE(widget->windowHandle(), nullptr);
    // The window system is told that the modal dialog is the parent, though the owner given is
    // another window; that keeps the progress above it.
    EXPECT_EQ(widget->windowHandle()->transientParent(), TopLevelTitled("Zweiter Dialog")->windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), widget);
    ClickWindow(GetDlgItem(progress, 1011));
    EXPECT_EQ(Commands().back(), "command 1011 0") << "the modal dialog does not keep the click from it";
    DestroyWindow(progress);
    // The modal loop runs until this call, so RunModal returns only after it.
    EndDialog(modal, IDCANCEL);
  }, owner);
  DestroyWindow(owner);
  UnregisterClass("ZtModalOwner");
}

TEST_F(DialogsTest, PlacementTopmostAndForeground) {
  HWND dialog = CreateDialog(nullptr, 101, nullptr, &CALLBACK_SampleProc);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(dialog, &rect));
  // A horizontal unit is a quarter of a character's width, 160 * 6 / 4 = 240. A vertical one is an
  // eighth of its height, 60 * 13 / 8 = 97.5, rounded up to 98.
  EXPECT_EQ(rect.right - rect.left, 240) << "160 dialog units at 6 pixels a character";
  EXPECT_EQ(rect.bottom - rect.top, 98) << "60 dialog units at 13 pixels a line";
  // The two flags make the call ignore the four zeros, so only the place above other windows
  // changes.
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(IsTopmost(dialog));
  EXPECT_TRUE(IsWindowVisible(dialog));
  MoveWindow(dialog, 10, 20, 300, 100, TRUE);
  ASSERT_TRUE(GetWindowRect(dialog, &rect));
  EXPECT_EQ(rect.left, 10);
  // MoveWindow takes a width, GetWindowRect gives an edge: 10 + 300 = 310.
  EXPECT_EQ(rect.right, 310);
  // Drops what was recorded before, so the history below holds these two calls alone.
  TakeForegroundHistory();
  EXPECT_TRUE(SetForegroundWindow(dialog));
  EXPECT_FALSE(SetForegroundWindow(nullptr));
  EXPECT_EQ(GetForegroundWindow(), dialog);
  // The refused call with null is recorded as well, but the foreground window stays the dialog.
  EXPECT_EQ(TakeForegroundHistory(), (std::vector<HWND>{dialog, nullptr}));
}

// Where a dialog opens: from its template position (40, 40 dialog units are
// 60, 65 pixels) counted from the owner's client area or the screen's
// corner, or, for a centred template, on the middle of its owner or of the
// screen.
TEST_F(DialogsTest, ADialogOpensAtItsTemplatePositionOrCentred) {
  RegisterClass(WNDCLASS{"ZtPlacementOwner", &DefWindowProc});
  HWND owner = CreateWindow("ZtPlacementOwner", "Rahmen", WS_VISIBLE, 100, 50, 400, 300, nullptr, 0);
  RECT frame{};
  ASSERT_TRUE(GetWindowRect(owner, &frame));
  // The available part of the screen, without areas the desktop keeps for itself; the centred case
  // is measured on it.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    int id;
    bool owned;
    // The owner stands at 100, 50, so the owned dialog 101 is expected at 100 + 60 = 160 and 50 +
    // 65 = 115. For the centred template 109 half the size, 120 and 49, is taken from the middle.
    int left, top;  // 240 by 98 pixels
  } cases[] = {
      {101, false, 60, 65},
      {101, true, 160, 115},
      {109, false, screen.center().x() - 120, screen.center().y() - 49},
      {109, true, (frame.left + frame.right) / 2 - 120, (frame.top + frame.bottom) / 2 - 49},
  };
  for (const Case& c : cases) {
    HWND dialog = CreateDialog(nullptr, c.id, c.owned ? owner : nullptr, &CALLBACK_SampleProc);
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(dialog, &rect)) << c.id;
    // A centre falls on a whole pixel either way.
    EXPECT_NEAR(rect.left, c.left, 1) << c.id << (c.owned ? " owned" : "");
    EXPECT_NEAR(rect.top, c.top, 1) << c.id << (c.owned ? " owned" : "");
    EXPECT_EQ(rect.right - rect.left, 240) << c.id;
    // Each dialog goes before the next one opens, so the cases can't affect each other.
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
  UnregisterClass("ZtPlacementOwner");
}

TEST_F(DialogsTest, TheDumpShowsEveryControl) {
  HWND dialog = CreateDialog(nullptr, 102, nullptr, &CALLBACK_SampleProc);
  SetDlgItemText(dialog, 1200, "abc");
  SetFocus(GetDlgItem(dialog, 1200));
  // The whole text is compared, so a control, a state word or a blank added to the dump must be
  // added here too. Cancel is shown as disabled, which is why Esc does nothing in this dialog.
  EXPECT_EQ(DumpDialog(dialog),
            "#32770 102 \"Kennung\"\n"
            "  Edit 1200 \"abc\" focus\n"
            "  Button 1 \"OK\" default\n"
            "  Button 2 \"Abbrechen\" push disabled\n");
}

}  // namespace
}  // namespace zt::ui

namespace zt::ui {
namespace {

// A user list as the connector's dialogs fill and read it.
INT_PTR CALLBACK_UserListProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  Heard& heard = *g_heard;
  switch (msg) {
    case WM_INITDIALOG: {
      // The rows are filled in here, so they are there before a script starts to click.
      testing::FillUserList(GetDlgItem(dialog, 1500));
      return TRUE;
    }
    case WM_NOTIFY: {
      // Each of the list's notices is read as an NMLISTVIEW, and its code says which it is. A
      // changed item is logged only if the selected bit differs between the old and the new state,
      // so a row that gains or loses only the focus leaves no line.
      const auto* notice = reinterpret_cast<const NMLISTVIEW*>(lparam);
      if (notice->hdr.code == NM_CLICK) heard.log.push_back("click " + std::to_string(notice->iItem));
      if (notice->hdr.code == NM_RCLICK) heard.log.push_back("right click " + std::to_string(notice->iItem));
      // Focus changes come too; the dialog looks at the selection.
      if (notice->hdr.code == LVN_ITEMCHANGED && ((notice->uOldState ^ notice->uNewState) & LVIS_SELECTED))
        heard.log.push_back(std::string(notice->uNewState & LVIS_SELECTED ? "selected " : "unselected ") +
                            std::to_string(notice->iItem) + " value " + std::to_string(notice->lParam));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

TEST_F(DialogsTest, AReportListViewIsFilledReadAndClickedThroughItsMessages) {
  Boxes().ExpectDialog(105, [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, 1500);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 120);
    LVITEM state;
    // The mask names the bits to change and state gives their new values; a bit outside the mask
    // would be left as it is.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    SendMessage(list, LVM_ENSUREVISIBLE, 1, FALSE);
    ClickListRow(list, 2);
    // The last argument is the mouse button, 2 for the right one. A right click selects the row
    // too, before it is told.
    ClickListRow(list, 0, 2);
    // -1 starts before the first row. Starting after row 0 finds nothing more, so the list holds a
    // single selection.
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, 0, LVNI_SELECTED), -1);
    char text[8];
    LVITEM read;
    // Column 1 is the second one; the row number goes in wparam.
    read.iSubItem = 1;
    read.pszText = text;
    read.cchTextMax = sizeof text;
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&read)), 5);
    EXPECT_STREQ(text, "host1");
    // Room for 2 characters and the terminator, so "ho" comes back with the length 2 and not the
    // full length.
    read.cchTextMax = 3;
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&read)), 2);
    EXPECT_STREQ(text, "ho");
    read.cchTextMax = sizeof text;
    EXPECT_EQ(SendMessage(list, LVM_GETITEMTEXT, 7, reinterpret_cast<LPARAM>(&read)), 0) << "no such row";
    EXPECT_STREQ(text, "");
    // Row 0 was selected, yet no "unselected" line follows in the log: emptying the list tells
    // nothing about its rows.
    SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL), -1);
    PressKeyIn(dialog, VK_RETURN);
  });
  EXPECT_EQ(DialogBoxParam(nullptr, 105, nullptr, &CALLBACK_UserListProc, 0), IDOK);
  // The rows carry the values 100, 101 and 102. A click first unselects the old row, then selects
  // the new one, and only then is told as a click.
  EXPECT_EQ(heard.log, (std::vector<std::string>{
                           "selected 1 value 101",  // the program's own change tells too
                           "unselected 1 value 101", "selected 2 value 102", "click 2", "unselected 2 value 102",
                           "selected 0 value 100", "right click 0"}));
}

}  // namespace
}  // namespace zt::ui

namespace zt::ui {
namespace {

TEST_F(DialogsTest, ASortedListBoxFindsItsEntriesAndTellsTheUsersChoices) {
  Boxes().ExpectDialog(106, [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, 1600);
    // Added out of order on purpose. With case counted, "anton" would come after "Zacharias",
    // since small letters follow capitals.
    for (const char* entry : {"Meier", "anton", "Zacharias", "Bauer"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    char text[16];
    const std::vector<std::string> expected{"anton", "Bauer", "Meier", "Zacharias"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text)),
                static_cast<LRESULT>(expected[static_cast<size_t>(i)].size()));
      EXPECT_EQ(text, expected[static_cast<size_t>(i)]) << "sorted without regard to case";
    }
    // The numbers are places in the sorted list, not the order of adding: "Meier" was added first
    // and stands at 2.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ME")), 2);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("bauer")), 1);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);
    // Row 3 is "Zacharias", and moving the selection below must not disturb this value.
    SendMessage(list, LB_SETITEMDATA, 3, 77);
    SendMessage(list, LB_SETCURSEL, 1, 0);  // the program's change tells nothing
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    // From row 1 down to row 2. A move by key counts as the person's choice, so it sends the
    // "command 1600 1" that LB_SETCURSEL did not.
    PressKeyIn(list, VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 3, 0), 77);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, reinterpret_cast<LPARAM>(text)), LB_ERR);
    // Deleting returns how many entries are left, 3 of the 4.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    // A list box has no use for Enter, so the key reaches the default button and ends the dialog
    // with IDOK.
    PressKeyIn(list, VK_RETURN);
  });
  EXPECT_EQ(DialogBoxParam(nullptr, 106, nullptr, &CALLBACK_SampleProc, 0), IDOK);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"command 1600 1", "command 1 0"}));
}

}  // namespace
}  // namespace zt::ui
