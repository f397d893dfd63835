// The settings dialog: what it shows of each key and writes back, its edge
// cases, Cancel, the refused user id and host; and the filter of identifier
// fields.
#include <gtest/gtest.h>

#include <string>

#include "legacy/client/shared/identifier_filter.h"
#include "legacy/client/shared/setup_dialog.h"
#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickWindow;
using zt::ui::testing::TypeInto;

// Each test writes keys with Setting, lets Run open the dialog and play a script in it, then reads
// the result back with Get, or with File when the whole text matters. The settings have to be
// written before Run, because the fields are already checked inside the script.
class SetupDialogTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    app.m_pszProfileName = "ZENTRA.INI";
  }
  // The dialog opened, the script run in it; its result.
  INT_PTR Run(const std::function<void(HWND)>& script) {
    // The script is queued before DoModal, which returns only once the script has closed the
    // dialog.
    Boxes().ExpectDialog(IDD_SETUP, script);
    CDialogSetup dialog(nullptr);
    return dialog.DoModal();
  }
  std::string File() { return windir_.Read("zentra.ini"); }
  CWinApp app{"Zentra"};
};

// The buffer starts zeroed and holds 255 characters and the terminator; longer text comes back
// cut.
std::string Text(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Only "1" and "2" check a size button. Any other size checks neither, yet OK keeps it: "3" stays
// "3" and a missing key stays missing. Incoming is compared with case, so "true" shows unchecked
// and is written back as "FALSE".
TEST_F(SetupDialogTest, ItShowsTheKeysAndOkWritesThemBack) {
  struct Case {
    const char* name;
    const char* dialog_size;  // null: none
    const char* incoming;
    bool normal_checked, large_checked, incoming_checked;
    const char* written_size;  // what OK leaves in the file (null: none)
    const char* written_incoming;
    long doc_list;
  } cases[] = {
      {"normal", "1", "TRUE", true, false, true, "1", "TRUE", 1000},
      {"large", "2", "FALSE", false, true, false, "2", "FALSE", 1050},
      {"no size", nullptr, "TRUE", false, false, true, nullptr, "TRUE", 1000},
      {"another size", "3", "true", false, false, false, "3", "FALSE", 1000},
  };
  for (const Case& c : cases) {
    Setting("User", kUser);
    Setting("Host", zttest::kHost);
    if (c.dialog_size) Setting("DialogSize", c.dialog_size);
    Setting("Incoming", c.incoming);
    const INT_PTR result = Run([&](HWND dialog) {
      EXPECT_EQ(Text(dialog, IDC_SETUP_USER), kUser) << c.name;
      EXPECT_EQ(Text(dialog, IDC_SETUP_HOST), zttest::kHost) << c.name;
      EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SETUP_NORMAL) == BST_CHECKED, c.normal_checked) << c.name;
      EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SETUP_LARGE) == BST_CHECKED, c.large_checked) << c.name;
      EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SETUP_INCOMING) == BST_CHECKED, c.incoming_checked) << c.name;
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_SETUP_USER)) << c.name;
      ClickWindow(GetDlgItem(dialog, IDC_SETUP_OK));
    });
    EXPECT_EQ(result, IDC_SETUP_OK) << c.name;
    // A missing key is compared as an empty string.
    EXPECT_EQ(Get("DialogSize"), c.written_size ? c.written_size : "") << c.name;
    EXPECT_EQ(Get("Incoming"), c.written_incoming) << c.name;
    // No case sets Desktop, so OK writes this key even when it was absent before.
    EXPECT_EQ(Get("Desktop"), "FALSE") << c.name;
    EXPECT_EQ(g_nDocListTemplate, c.doc_list) << c.name;
    // Each case needs a fresh fixture: "no size" writes no DialogSize and would otherwise meet the
    // "2" left by "large". The closing SetUp also pairs with the TearDown that the test framework
    // runs at the end.
    TearDown();
    SetUp();
  }
}

TEST_F(SetupDialogTest, TheLanguageListHasFiveLinesAndOkCopiesTheLanguageKey) {
  Setting("Language0", "Deutsch,zentra.hlp,", "Languages32");
  Setting("Language2", "English,english.hlp,zentweng.dll", "Languages32");
  Setting("Language0", "49", "Languages");
  Setting("Language2", "44", "Languages");
  Setting("Language32", "english");
  Run([](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SETUP_LANGUAGE, CB_GETCOUNT, 0, 0), 5) << "empty keys are empty lines";
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SETUP_LANGUAGE, CB_GETCURSEL, 0, 0), 2) << "chosen without case";
    ClickWindow(GetDlgItem(dialog, IDC_SETUP_OK));
  });
  EXPECT_EQ(Get("Language32"), "English,english.hlp,zentweng.dll");
  EXPECT_EQ(Get("Language"), "44");

  Setting("Language32", "");
  Run([](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessage(dialog, IDC_SETUP_LANGUAGE, CB_GETCURSEL, 0, 0), 0) << "empty: the first line";
    zt::ui::testing::PickComboItem(GetDlgItem(dialog, IDC_SETUP_LANGUAGE), 1);
    ClickWindow(GetDlgItem(dialog, IDC_SETUP_OK));
  });
  EXPECT_EQ(Get("Language32"), "");
  EXPECT_EQ(Get("Language"), "") << "no such key in section Languages";
}

TEST_F(SetupDialogTest, CancelLeavesTheFileAsItWas) {
  Setting("User", kUser);
  // OK would turn this "true" into "FALSE", so the comparison of the whole file also notices a
  // write that ignores the changed fields.
  Setting("Incoming", "true");
  const std::string before = File();
  const INT_PTR result = Run([](HWND dialog) {
    TypeInto(GetDlgItem(dialog, IDC_SETUP_USER), "x");
    ClickWindow(GetDlgItem(dialog, IDC_SETUP_DESKTOP));
    ClickWindow(GetDlgItem(dialog, IDC_SETUP_CANCEL));
  });
  EXPECT_EQ(result, IDC_SETUP_CANCEL);
  EXPECT_EQ(File(), before);
}

TEST_F(SetupDialogTest, ARefusedUserIdOrHostLeavesTheFileAsItWasAndTheDialogOpen) {
  Setting("User", kUser);
  Setting("Host", zttest::kHost);
  const std::string before = File();
  struct Case {
    int field;
    const char* text;
  } cases[] = {
      {IDC_SETUP_HOST, "alpha\nTrace=1"}, {IDC_SETUP_HOST, "alpha beta"}, {IDC_SETUP_HOST, "127.0.0.999"},
      {IDC_SETUP_USER, "elfzeichen1"},    {IDC_SETUP_USER, "mit blank"},  {IDC_SETUP_USER, "a;b"},
  };
  for (const Case& c : cases) {
    const INT_PTR result = Run([&](HWND dialog) {
      // The text is set in one go, not typed, so no filter on keystrokes can remove the blank or
      // the semicolon before OK checks the value.
      SetDlgItemText(dialog, c.field, c.text);
      // The box has to be expected before the click, since it opens and is answered while OK is
      // still being handled.
      Boxes().ExpectBox("Ungültige Eingabe", MB_OK, IDOK, {}, "Benachrichtigung");
      ClickWindow(GetDlgItem(dialog, IDC_SETUP_OK));
      EXPECT_TRUE(IsWindowVisible(dialog)) << c.text;
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.field)) << c.text;
      // The refused OK left the dialog open, so the script must end it or DoModal would not
      // return.
      ClickWindow(GetDlgItem(dialog, IDC_SETUP_CANCEL));
    });
    EXPECT_EQ(result, IDC_SETUP_CANCEL) << c.text;
    EXPECT_EQ(File(), before) << c.text;
  }
}

// A user id may have ten characters at most but takes dots, dashes and umlauts anywhere. A host
// may be longer, yet refuses a dash at either end, an empty part between dots and a numeric
// address with three parts. Empty text passes as both.
TEST(SetupValues, UserIdsAndHosts) {
  struct Case {
    const char* text;
    bool user, host;
  } cases[] = {
      {"", true, true},
      {"bauer", true, true},
      {"zehnzeich1", true, true},
      {"elfzeichen1", false, true},
      {"a.b-c_d#e+", true, false},
      {"fax-01.example.net", false, true},
      {"127.0.0.1", true, true},
      {"127.0.0", true, false},
      {"-alpha", true, false},
      {"alpha-", true, false},
      {"al..pha", true, false},
      {"alpha\r", false, false},
      {"M\xfc" "ller", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUserId(c.text), c.user) << c.text;
    EXPECT_EQ(IsValidHost(c.text), c.host) << c.text;
  }
}

TEST(IdentifierFilter, CharactersAndStrings) {
  for (int c = 0; c < 256; ++c) {
    // Code 8 is backspace, which reaches an edit field as a character and has to pass for
    // corrections to work. The upper range leaves out 128 and 255.
    const bool expected = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == 8 ||
                          c == '#' || c == '.' || c == '_' || c == '-' || c == '+' || (c >= 129 && c <= 254);
    EXPECT_EQ(IsCharAllowed(c), expected) << c;
  }
  // The low byte of this value is 'a', so the check must look at the whole number and not cut it
  // to a char.
  EXPECT_FALSE(IsCharAllowed(0x100 + 'a'));
  EXPECT_EQ(IsStringAllowed(""), 1);
  EXPECT_EQ(IsStringAllowed("Bauer_01"), 1);
  EXPECT_EQ(IsStringAllowed("Bauer 01"), 0);
  // One refused character is enough to refuse the string; 255 lies just above the permitted range.
  EXPECT_EQ(IsStringAllowed("a\xff"), 0);
}

class IdentifierEditTest : public zt::ui::testing::DialogsTest {};

TEST_F(IdentifierEditTest, OnlyAllowedCharactersReachTheField) {
  zt::ui::CWinApp app{"Zentra"};
  Boxes().ExpectDialog(IDD_SETUP, [](HWND dialog) {
    CIdentifierEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_SETUP_USER, CWnd::FromHandle(dialog)));
    // The field is emptied first so that a user id filled in by the dialog cannot mix with the
    // typed text.
    SetDlgItemText(dialog, IDC_SETUP_USER, "");
    // Of the eleven characters typed, the blank, the semicolon and the slash are dropped, which
    // leaves eight.
    TypeInto(GetDlgItem(dialog, IDC_SETUP_USER), "a b;c-d/e+f");
    EXPECT_EQ(Text(dialog, IDC_SETUP_USER), "abc-de+f");
    // The edit object lives only as long as this script, while the window lasts until the dialog
    // closes, so it must let go of the window first.
    edit.UnsubclassWindow();
    EndDialog(dialog, IDC_SETUP_CANCEL);
  });
  CDialogSetup dialog(nullptr);
  dialog.DoModal();
}

}  // namespace
}  // namespace ztclienttest
