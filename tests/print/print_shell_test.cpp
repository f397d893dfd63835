// The print shell's parts in the test's process: its command line, the
// converter table's extensions and entries, the rule file, and the dialog
// watcher over real windows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/dialog/window_thread.h"
#include "print/shell/converter_table.h"
#include "print/shell/dialog_watcher.h"
#include "print/shell/shell_command.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/registry/registry_folder.h"

namespace {

using namespace ztshell;

// One command line with the results expected from it. For an invalid line the fields after valid
// are not looked at, and for page mode those after page_mode are not, so the table fills them with
// placeholders.
struct CommandCase {
  const char* line;
  bool valid;
  bool page_mode;
  bool convert;
  bool text;
  const char* path;
  const char* printer;
};

// GoogleTest finds this overload by argument type and shows the command line in failure messages
// instead of the struct's raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class CommandLines : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLines, GiveModeKindAndPath) {
  const CommandCase& c = GetParam();
  ShellCommand command;
  ASSERT_EQ(ParseShellCommand(c.line, &command), c.valid);
  // The command's fields are compared only after a successful parse, and the path and printer only
  // outside page mode.
  if (!c.valid) return;
  EXPECT_EQ(command.page_mode, c.page_mode);
  if (c.page_mode) return;
  EXPECT_EQ(command.convert, c.convert);
  EXPECT_EQ(command.text, c.text);
  EXPECT_EQ(command.path, c.path);
  EXPECT_STREQ(PrinterOf(command), c.printer);
}

// The first two characters are the mode. "00" neither converts nor is text, "10" converts, and
// "01" is text and counts as converting too, which selects InternalTPR. What follows is the path,
// taken whole with its spaces, and an empty path is invalid. A leading "2x" is page mode and needs
// a number: "2x3" parses, "2x" followed by a space does not.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLines,
    testing::Values(CommandCase{"00/tmp/a.pdf", true, false, false, false, "/tmp/a.pdf", "InternalFPR"},
                    CommandCase{"10/tmp/a.rtf", true, false, true, false, "/tmp/a.rtf", "InternalFPR"},
                    CommandCase{"01/tmp/a.txt", true, false, true, true, "/tmp/a.txt", "InternalTPR"},
                    CommandCase{"x1/tmp/a b;c $(d).doc", true, false, true, true, "/tmp/a b;c $(d).doc", "InternalTPR"},
                    CommandCase{"0", false, false, false, false, "", ""},
                    CommandCase{"00", false, false, false, false, "", ""},
                    CommandCase{"2x3 /tmp/p.tif", true, true, false, false, "", ""},
                    CommandCase{"2x /tmp/p.tif", false, false, false, false, "", ""}));

TEST(PrintShellPageMode, ReadsThePageNumberAndTheFileName) {
  ShellCommand command;
  // In page mode the file name ends at the next space, so "trailing" is dropped, whereas a path in
  // the other modes keeps its spaces.
  ASSERT_TRUE(ParseShellCommand("2x12 /tmp/page.tif trailing", &command));
  EXPECT_EQ(command.page, 12);
  EXPECT_EQ(command.tiff_path, "/tmp/page.tif");
}

// The result is in lower case with its dot. It is empty when the last dot belongs to a folder, as
// in "/tmp/x.d/a", when nothing follows the dot, or when a character such as "$" does. Odd
// characters before the dot do no harm.
TEST(PrintShellExtensions, AreTheLastDotsLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/a.PDF", ".pdf"}, {"/tmp/a.b.Tiff", ".tiff"}, {"/tmp/a", ""},          {"/tmp/a.", ""},
      {"/tmp/x.d/a", ""},     {"/tmp/a.p$f", ""},         {"/tmp/a;b $(c).pdf", ".pdf"},
  };
  for (const auto& [path, extension] : cases) EXPECT_EQ(ExtensionOf(path), extension) << path;
}

TEST(PrintShellConverterTable, KeepsEntriesAndDropsRelativePaths) {
  zt::testing::RegistryFolder registry;
  ASSERT_EQ(RegisterDefaultConverters(), ERROR_SUCCESS);
  ConverterEntry entry;
  ASSERT_TRUE(ReadConverterEntry(".pdf", &entry));
  EXPECT_EQ(entry.program, "/usr/bin/gs");
  EXPECT_EQ(entry.arguments, GhostscriptConverterArguments());
  // Checked by itself, so that the option cannot vanish from the shared argument list unnoticed:
  // the comparison above would still hold.
  EXPECT_NE(std::find(entry.arguments.begin(), entry.arguments.end(), "-dSAFER"), entry.arguments.end());
  EXPECT_EQ(entry.timeout_seconds, kDefaultTimeoutSeconds);
  ASSERT_TRUE(ReadConverterEntry(".jpg", &entry));
  EXPECT_EQ(entry.arguments.front(), "jpeg:%input") << "the coder is named, never taken from the bytes";
  ASSERT_TRUE(ReadConverterEntry(".tif", &entry));
  EXPECT_EQ(entry.builtin, "tiff");
  // An extension without an entry, and an empty one, report false.
  EXPECT_FALSE(ReadConverterEntry(".exe", &entry));
  EXPECT_FALSE(ReadConverterEntry("", &entry));

  // Writing relative paths succeeds, but the entry read back has both of them empty while its
  // timeout of 5 seconds is kept.
  ASSERT_EQ(WriteConverterEntry(".doc", ConverterEntry{"libconv.so", "bin/conv", {"%input"}, 5, {}}), ERROR_SUCCESS);
  ASSERT_TRUE(ReadConverterEntry(".doc", &entry));
  EXPECT_EQ(entry.library, "") << "a library is loaded by absolute path only";
  EXPECT_EQ(entry.program, "") << "a program is started by absolute path only";
  EXPECT_EQ(entry.timeout_seconds, 5u);
}

TEST(PrintShellRules, ArePairsOfLinesCutAtTheirLength) {
  ScratchDir folder("zt_shell_rules");
  const std::string path = folder.PathOf("ztmapi32.prb");
  // Five lines make two pairs and a leftover. The plus sign is taken off the first title and
  // becomes needs_printer, and the title of 1500 letters is cut to 1024 without shifting the
  // pairing of the lines after it.
  std::ofstream(path) << "+Print\nOK\n" << std::string(1500, 'a') << "\nCancel\nodd line\n";
  const std::vector<DialogRule> rules = ReadDialogRules(path);
  ASSERT_EQ(rules.size(), 2u) << "the last line has no pair";
  EXPECT_TRUE(rules[0].needs_printer);
  EXPECT_EQ(rules[0].title, "Print");
  EXPECT_EQ(rules[0].button, "OK");
  EXPECT_FALSE(rules[1].needs_printer);
  EXPECT_EQ(rules[1].title.size(), 1024u);
  // A missing file gives no rules instead of an error.
  EXPECT_TRUE(ReadDialogRules(folder.PathOf("none.prb")).empty());
}

// Dialogs like those a converter shows while it prints.
std::vector<int>* g_pressed = nullptr;

// The window procedure is a plain function without access to the fixture, so it records through
// g_pressed. The low 16 bits of WM_COMMAND's wparam are the control's id, which is 1 for the OK
// buttons here.
zt::ui::LRESULT RecordPresses(zt::ui::HWND hwnd, zt::ui::UINT msg, zt::ui::WPARAM wparam, zt::ui::LPARAM lparam) {
  if (msg == zt::ui::WM_COMMAND && g_pressed) g_pressed->push_back(static_cast<int>(wparam & 0xFFFF));
  return zt::ui::DefWindowProc(hwnd, msg, wparam, lparam);
}

class DialogWatcherTest : public zt::ui::testing::DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    g_pressed = &pressed_;
    zt::ui::RegisterClass(zt::ui::WNDCLASS{"ZtShellTestDialog", &RecordPresses});
  }
  void TearDown() override {
    // Cleared first, so that a command arriving while the base tears down is not recorded.
    g_pressed = nullptr;
    DialogsTest::TearDown();
    zt::ui::UnregisterClass("ZtShellTestDialog");
  }
  // A dialog of the title with an OK button (id 1) and, when given, a
  // label showing the text.
  zt::ui::HWND Dialog(const char* title, const char* label) {
    // The window has no parent, so it is a top-level one. The label, when given, is a child with
    // id 100, which keeps it apart from the button's id 1.
    zt::ui::HWND dialog = zt::ui::CreateWindow("ZtShellTestDialog", title, 0, 0, 0, 300, 100, nullptr, 0);
    if (label) zt::ui::CreateWindow("Static", label, 0, 0, 0, 100, 20, dialog, 100);
    zt::ui::CreateWindow("Button", "OK", 0, 0, 40, 80, 20, dialog, 1);
    return dialog;
  }
  std::vector<int> pressed_;
};

struct RuleCase {
  const char* name;
  DialogRule rule;
  const char* title;
  const char* label;
  bool pressed;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a GoogleTest test class, so the parameter comes in through
// WithParamInterface and not through TestWithParam.
class DialogRules : public DialogWatcherTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(DialogRules, PressOkOnlyWhereTheyMatch) {
  const RuleCase& c = GetParam();
  Dialog(c.title, c.label);
  // The return value tells whether a button was pressed; the recorded ids below confirm that the
  // press reached the dialog.
  EXPECT_EQ(AnswerDialogs({c.rule}, "InternalFPR"), c.pressed);
  EXPECT_EQ(pressed_, c.pressed ? std::vector<int>{1} : std::vector<int>{});
}

// The title is a pattern searched for anywhere, so "Print" fits "Print document" but "^Print" does
// not fit "Do not Print". With needs_printer a label must also show the printer, regardless of
// case: "internalfpr" matches InternalFPR, "Laser" does not. A malformed pattern such as "Print["
// matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogRules,
    testing::Values(RuleCase{"PlusWithThePrinter", {true, "Print", "OK"}, "Print document", "internalfpr", true},
                    RuleCase{"PlusWithAnotherPrinter", {true, "Print", "OK"}, "Print document", "Laser", false},
                    RuleCase{"PlusWithoutLabel", {true, "Print", "OK"}, "Print document", nullptr, false},
                    RuleCase{"PlainInAnyWindow", {false, "Print", "OK"}, "Print document", "Laser", true},
                    RuleCase{"TitleElsewhere", {false, "^Print", "OK"}, "Do not Print", nullptr, false},
                    RuleCase{"NoSuchButton", {false, "Print", "Yes"}, "Print document", nullptr, false},
                    RuleCase{"BadPattern", {false, "Print[", "OK"}, "Print document", nullptr, false}));

TEST_F(DialogWatcherTest, ARoundPressesOnceAndLooksInsideWindowsThatMatchedNothing) {
  // The outer title does not match, so the search has to go down into it to find "Print pages".
  // "Print again" matches as well, yet a single id is expected. Both buttons have id 1, so the
  // check counts presses and does not tell which dialog got one.
  zt::ui::HWND outer = zt::ui::CreateWindow("ZtShellTestDialog", "Converter", 0, 0, 0, 300, 200, nullptr, 0);
  zt::ui::HWND inner = zt::ui::CreateWindow("ZtShellTestDialog", "Print pages", 0, 0, 0, 200, 100, outer, 50);
  zt::ui::CreateWindow("Button", "OK", 0, 0, 0, 80, 20, inner, 1);
  Dialog("Print again", nullptr);
  EXPECT_TRUE(AnswerDialogs({{false, "Print", "OK"}}, "InternalFPR"));
  EXPECT_EQ(pressed_, std::vector<int>{1}) << "one press a round";
}

TEST(PrintShellWatcher, EndsAtOnceWithoutTheRuleFile) {
  ScratchDir folder("zt_shell_norules");
  // The folder is empty, so the watcher finds no rules and its thread ends well within the ten
  // seconds allowed.
  ScopedEnv library_folder("ZT_MAPI_LIBDIR", folder.path().string());
  DialogWatcher watcher("InternalFPR");
  EXPECT_TRUE(watcher.WaitEnded(10000));
}

TEST_F(DialogWatcherTest, TheWatcherThreadPressesOnTheWindowThread) {
  ScratchDir folder("zt_shell_rules");
  // The folder variable and the rule file must be set up before the watcher is constructed, or it
  // would end at once.
  ScopedEnv library_folder("ZT_MAPI_LIBDIR", folder.path().string());
  std::ofstream(folder.PathOf("ztmapi32.prb")) << "+Print\nOK\n";
  Dialog("Print document", "InternalTPR");
  // Declared last, the watcher is destroyed before the variable and the folder it depends on. The
  // loop below waits at most 10 milliseconds a turn for 1000 turns, about ten seconds, and stops
  // at the first press.
  DialogWatcher watcher("InternalTPR");
  // The first round comes at once; this thread delivers it.
  for (int i = 0; i < 1000 && pressed_.empty(); ++i) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  EXPECT_EQ(pressed_, std::vector<int>{1});
  // A wait of zero only asks for the state, and a press does not end the watcher.
  EXPECT_FALSE(watcher.WaitEnded(0)) << "it keeps watching";
}

TEST_F(DialogWatcherTest, RunOnWindowThreadRunsAtOnceOnThatThread) {
  bool ran = false;
  EXPECT_TRUE(zt::ui::OnWindowThread());
  // The call is made from the window thread itself, so the function must have run by the time it
  // returns; no messages are processed before the flag is checked.
  EXPECT_TRUE(zt::ui::RunOnWindowThread([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

}  // namespace
