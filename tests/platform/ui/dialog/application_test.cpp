// The application object: the exit codes of a sample program, and the
// framework's profile functions with their refusals.
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/application.h"
#include "tests/platform/base/windows_folder.h"

// POSIX leaves the declaration of this variable to the program; it hands the test's environment on
// to the sample.
extern char** environ;

namespace zt::ui {
namespace {

// The exit code of the sample program run with the mode; -1 when it did
// not end normally.
int RunSample(const std::string& mode) {
  // argv needs writable strings, so the path is copied into one. It serves both as the file to run
  // and as the program's own name.
  std::string program = ZT_SAMPLE_APP;
  std::vector<char*> argv{program.data(), const_cast<char*>(mode.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawn returns an error number instead of setting errno, so anything but 0 means that no
  // child was started.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A child killed by a signal has no exit code. It gives -1, which matches none of the expected
  // codes.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ApplicationProgram, ExitCodesComeFromTheQuitOrTheRefusedStart) {
  struct Case {
    const char* mode;
    int code;
  } cases[] = {
      {"run", 1},           // a refused close keeps it running; then PostQuitMessage(1)
      {"refuse", 2},        // InitInstance FALSE: ExitInstance's code, no loop
      {"quit-in-init", 4},  // a quit before the loop ends it at once
  };
  for (const Case& c : cases) EXPECT_EQ(RunSample(c.mode), c.code) << c.mode;
}

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { app.m_pszProfileName = "ZENTRA.INI"; }
  // Declared before app, so the folder exists when the application object is made and outlives it.
  zt::testing::WindowsFolder folder;
  CWinApp app{"Zentra"};
};

TEST_F(ProfileTest, ProfileFunctionsReachTheFileOfTheProfileName) {
  EXPECT_TRUE(app.WriteProfileString("Zentra", "Host", "alpha"));
  EXPECT_TRUE(app.WriteProfileInt("Zentra", "DialogSize", 2));
  EXPECT_TRUE(app.WriteProfileString("ATCLayout", "Bar1", "x,y"));
  EXPECT_EQ(app.GetProfileString("Zentra", "Host"), "alpha");
  EXPECT_EQ(app.GetProfileInt("Zentra", "DialogSize", 1), 2u);
  EXPECT_EQ(app.GetProfileString("Zentra", "User", "keiner"), "keiner");
  // Sections and entries are listed in the order they were first written.
  EXPECT_EQ(app.GetProfileSections(), (std::vector<std::string>{"Zentra", "ATCLayout"}));
  EXPECT_EQ(app.GetProfileEntries("Zentra"), (std::vector<std::string>{"Host", "DialogSize"}));
  // "[Zentra]" and its line end take 9 characters, so the entry stands directly below its section
  // at offset 9. The file is read by its lower-case name although the profile name is in capitals.
  EXPECT_EQ(folder.Read("zentra.ini").find("Host=alpha"), 9u) << "the file in the Windows directory";
}

TEST_F(ProfileTest, ControlCharactersInAnEntryOrValueAreRefusedAndTheFileStays) {
  ASSERT_TRUE(app.WriteProfileString("Zentra", "Host", "alpha"));
  const std::string before = folder.Read("zentra.ini");
  // A line break let through in the first case would add a line "Trace=1" of its own to the file.
  // The others cover a carriage return, a tab, an escape and a delete character, breaks in the
  // entry and section names, and a null section.
  struct Case {
    const char* section;
    const char* entry;
    const char* value;
  } cases[] = {
      {"Zentra", "Host", "beta\nTrace=1"}, {"Zentra", "Host", "beta\r"},    {"Zentra", "Host", "a\tb"},
      {"Zentra", "Ho\nst", "x"},           {"Zen\ntra", "Host", "x"},       {"Zentra", "Host", "\x1b[2J"},
      {"Zentra", "Host\x7f", "x"},         {nullptr, "Host", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(app.WriteProfileString(c.section, c.entry, c.value)) << (c.value ? c.value : "");
    EXPECT_EQ(folder.Read("zentra.ini"), before);
  }
  EXPECT_TRUE(app.WriteProfileString("Zentra", "Facename", "Times New Roman")) << "blanks are no control characters";
}

TEST_F(ProfileTest, TheRecentFileListIsKeptWithinItsSize) {
  app.LoadStdProfileSettings(4);
  for (const char* file : {"a", "b", "c", "d", "e", "c"}) app.AddToRecentFileList(file);
  // After "e" the list is e, d, c, b, with "a" pushed out by the limit of 4. The second "c" moves
  // to the front instead of being listed twice.
  EXPECT_EQ(app.RecentFiles(), (std::deque<std::string>{"c", "e", "d", "b"}));
  CWinApp again("Zentra");
  // The name must be set before the settings are loaded from that file. The first object is still
  // alive and was not told to save, so each addition has to be stored at once.
  again.m_pszProfileName = "ZENTRA.INI";
  again.LoadStdProfileSettings(4);
  EXPECT_EQ(again.RecentFiles(), app.RecentFiles());
}

}  // namespace
}  // namespace zt::ui
