// Mnemonics in dialogs: "&x" underlines x in labels, buttons and group
// boxes, "&&" shows "&", and Alt+x goes to the control that names x.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zt::ui {
namespace {

using testing::PressKeyIn;
using testing::WindowPixels;

using Log = std::vector<std::string>;
Log* g_commands = nullptr;

INT_PTR CALLBACK_MnemonicProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  const int id = static_cast<int>(LOWORD(wparam));
  if (HIWORD(wparam) == BN_CLICKED) g_commands->push_back(std::to_string(id));
  if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
  return TRUE;
}

class MnemonicsTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    g_commands = &commands;
  }
  // Runs the sample dialog 107 with the steps; closes it after them.
  void Run(const std::function<void(HWND)>& steps) {
    Boxes().ExpectDialog(107, [&](HWND hwnd) {
      steps(hwnd);
      EndDialog(hwnd, IDOK);
    });
    EXPECT_EQ(DialogBoxParam(nullptr, 107, nullptr, &CALLBACK_MnemonicProc, 0), IDOK);
  }
  Log commands;
};

constexpr int kAlt = 4;

TEST_F(MnemonicsTest, AKeyGoesToTheControlWhoseMnemonicItIs) {
  struct Case {
    const char* what;
    int focus;  // the control with the focus before the key
    int vk;
    int shift;
    int focus_after;
    Log commands;
    int checked;  // a button checked after the key; 0 for none
  };
  const Case cases[] = {
      {"a label hands the focus to the control after it", 1, 'N', kAlt, 1701, {}, 0},
      {"a disabled control after the label is passed over", 1, 'O', kAlt, 1704, {}, 0},
      {"a group box hands the focus to its first control", 1, 'G', kAlt, 1706, {}, 0},
      {"a check box takes the focus and is clicked", 1701, 'L', kAlt, 1706, {"1706"}, 1706},
      {"a radio button takes the focus and is clicked", 1701, 'S', kAlt, 1707, {"1707"}, 1707},
      {"a push button is clicked where the focus is", 1701, 'K', kAlt, 1701, {"1710"}, 0},
      {"a disabled button does nothing", 1701, 'Z', kAlt, 1701, {}, 0},
      {"a letter typed on a button is its mnemonic", 1, 'K', 0, 1, {"1710"}, 0},
      {"\"&&\" marks no mnemonic", 1704, 'B', kAlt, 1704, {}, 0},
      {"a noprefix label has none", 1704, 'A', kAlt, 1704, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    commands.clear();
    HWND focus_after = nullptr;
    UINT checked = 0;
    Run([&](HWND hwnd) {
      SetFocus(GetDlgItem(hwnd, c.focus));
      ASSERT_EQ(GetFocus(), GetDlgItem(hwnd, c.focus));
      PressKeyIn(GetDlgItem(hwnd, c.focus), c.vk, c.shift);
      focus_after = GetFocus();
      if (c.checked) checked = IsDlgButtonChecked(hwnd, c.checked);
      EXPECT_EQ(WindowText(GetDlgItem(hwnd, 1704)), "") << "the Alt key typed nothing";
      EXPECT_EQ(GetDlgCtrlID(focus_after), c.focus_after);
    });
    EXPECT_EQ(commands, c.commands);
    if (c.checked) {
      EXPECT_EQ(checked, BST_CHECKED);
    }
  }
}

TEST_F(MnemonicsTest, ALetterTypedIntoAnEditIsText) {
  std::string typed;
  Run([&](HWND hwnd) {
    PressKeyIn(GetDlgItem(hwnd, 1701), 'K');
    typed = WindowText(GetDlgItem(hwnd, 1701));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1701);
  });
  EXPECT_EQ(typed, "k");
  EXPECT_TRUE(commands.empty());
}

TEST_F(MnemonicsTest, ALabelSharedMnemonicGoesFromOneToTheNext) {
  Run([&](HWND hwnd) {
    SetDlgItemText(hwnd, 1702, "&Nachname:");
    PressKeyIn(GetDlgItem(hwnd, 1), 'N', kAlt);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1701);
    PressKeyIn(GetFocus(), 'N', kAlt);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1704) << "the second label's control (1703 is disabled)";
    PressKeyIn(GetFocus(), 'N', kAlt);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1701) << "round to the first again";
  });
}

// Two pictures of one control, with and without its mnemonic: the first
// has a line the other lacks (a run of dark pixels where the other is light
// throughout), in one or two adjacent rows. The letters themselves may sit
// a pixel apart, since the mark splits the text where it is laid out.
void ExpectOnlyAnUnderlineBetween(const std::vector<std::string>& marked, const std::vector<std::string>& plain) {
  ASSERT_EQ(marked.size(), plain.size());
  ASSERT_FALSE(marked.empty());
  std::vector<int> line_rows;
  for (size_t y = 0; y < marked.size(); ++y) {
    ASSERT_EQ(marked[y].size(), plain[y].size());
    int run = 0, longest = 0;
    for (size_t x = 0; x < marked[y].size(); ++x) {
      run = marked[y][x] == '0' && plain[y][x] == '1' ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 3) line_rows.push_back(static_cast<int>(y));
  }
  ASSERT_FALSE(line_rows.empty()) << "an underline under the mnemonic";
  EXPECT_LE(line_rows.back() - line_rows.front(), 1) << "in one line";
}

TEST_F(MnemonicsTest, TheMnemonicIsUnderlinedAndTheTextKeepsItsAmpersand) {
  struct Case {
    int id;
    const char* marked;
    const char* plain;
  };
  const Case cases[] = {
      {1700, "&Name:", "Name:"},       // label
      {1710, "&Kopieren", "Kopieren"},  // push button
      {1706, "&Laut", "Laut"},          // check box
      {1705, "&Gruppe", "Gruppe"},      // group box
  };
  Run([&](HWND hwnd) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.marked);
      HWND control = GetDlgItem(hwnd, c.id);
      EXPECT_EQ(WindowText(control), c.marked);
      const std::vector<std::string> marked = WindowPixels(control);
      SetWindowText(control, c.plain);
      ExpectOnlyAnUnderlineBetween(marked, WindowPixels(control));
    }
    EXPECT_EQ(WindowText(GetDlgItem(hwnd, 1708)), "A&&B");
    EXPECT_EQ(WindowPixels(GetDlgItem(hwnd, 1708)), WindowPixels(GetDlgItem(hwnd, 1709)))
        << "\"A&&B\" shows as the noprefix label \"A&B\" does";
  });
}

}  // namespace
}  // namespace zt::ui
