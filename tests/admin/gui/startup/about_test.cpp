// The about box: its texts, and the start of the system information program
// from what the registry names, or the message when it names nothing usable.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "admin/gui/shell/globals.h"
#include "admin/gui/startup/frm_about.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/startup/startup_fixture.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::ui::testing::Click;

// The tests open the about box through OpenDialog with a script that checks it, presses its
// buttons and closes it. Where the system information program is expected to start, a small shell
// script stands in for it, and the registry is pointed at that script. The script leaves a file
// beside itself, which Ran waits for after the box has closed. The scratch folder and the cleared
// SOFTWARE tree are set up anew for each test, so a test begins with neither registry value
// present.
constexpr const char* kInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

class AboutTest : public testing::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    gAdministrator = NewRoot();
    ASSERT_TRUE(gAdministrator);
    // The title set here comes back in the box's caption, in its product name and as the title of
    // the unavailability message.
    App().Title = "MORVELIN Administrator";
    RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
    folder_ = MakeScratchDir("zt-about").string();
  }
  void TearDown() override {
    RemoveScratchDir(folder_);
    StartupTest::TearDown();
  }
  // The function returns void because the ASSERT macros need that. A failed ASSERT leaves this
  // function only, and the caller goes on. The stored size counts the terminating null, so
  // "/opt/info" is written as 10 bytes.
  static void SetText(const char* key_name, const char* value_name, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, key_name, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, value_name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // A program that leaves a mark when it runs.
  std::string MarkingProgram(const std::string& name) {
    const std::string path = folder_ + "/" + name;
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // before it can be started. Its $0 is its own path: a program called "sysinfo" leaves
    // "sysinfo.ran" in the same folder.
    std::ofstream(path) << "#!/bin/sh\ntouch \"$0.ran\"\n";
    // A file made by a stream has no execute permission, and the program could not be started
    // without it.
    chmod(path.c_str(), 0755);
    return path;
  }
  // The child runs on its own; its mark is waited for, boundedly.
  static bool Ran(const std::string& program) {
    // The steady clock keeps the limit unaffected by changes of the system time. The loop looks
    // every 20 milliseconds and returns at the first sight of the mark, so the full 30 seconds
    // pass only when the program did not run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (access((program + ".ran").c_str(), F_OK) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Open(const std::function<void(frmAbout&)>& script) { OpenDialog(script); }
  std::string folder_;
};

TEST_F(AboutTest, ShowsTheTitleAndTheCatalogsVersion) {
  Open([](frmAbout& f) {
    EXPECT_EQ(f.Caption(), "About MORVELIN Administrator");
    EXPECT_EQ(f.lblProductName->Caption(), "MORVELIN Administrator");
    EXPECT_EQ(f.lblVersion->Caption(), "Version 4.1");
    zt::ui::testing::PressKey(*f.cmdSysInfo, 0x1B);  // Escape closes
  });
}

TEST_F(AboutTest, ThePathValueNamesTheProgramThatStartsAndTheBoxStays) {
  const std::string program = MarkingProgram("sysinfo");
  SetText(kInfoKey, "PATH", program);
  Open([&](frmAbout& f) {
    Click(*f.cmdSysInfo);
    EXPECT_TRUE(f.Loaded());
    zt::ui::testing::PressKey(*f.cmdOK, 0x0D);  // Enter closes
  });
  EXPECT_TRUE(Ran(program));
}

TEST_F(AboutTest, TheLocationValueNamesTheFolderOfTheProgram) {
  // The registry value holds the folder alone, so the file must bear exactly the name that the
  // about box looks for there.
  const std::string program = MarkingProgram("MSINFO32.EXE");
  SetText(kLocationKey, "MSINFO", folder_);
  Open([&](frmAbout& f) {
    Click(*f.cmdSysInfo);
    Click(*f.cmdOK);
  });
  EXPECT_TRUE(Ran(program));
}

TEST_F(AboutTest, WithoutAUsableProgramTheUnavailabilityMessageShows) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const std::string missing = folder_ + "/nothing-here";
  const Case cases[] = {
      {"no values", [] {}},
      {"location without the file", [&] { SetText(kLocationKey, "MSINFO", folder_); }},
      {"a path that does not start", [&] { SetText(kInfoKey, "PATH", missing); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the folder stored by the second case would still be there in the third, which
    // is meant to test the PATH value by itself.
    RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
    c.arrange();
    Open([this](frmAbout& f) {
      // The box appears during the click below, so its answer has to be arranged first.
      Boxes().ExpectBox(kSysInfoUnavailable, vbOKOnly, vbOK, {}, "MORVELIN Administrator");
      Click(*f.cmdSysInfo);
      EXPECT_TRUE(f.Loaded()) << "the box stays";
      Click(*f.cmdOK);
    });
  }
}

TEST_F(AboutTest, GetKeyValueReadsTextsOnly) {
  SetText(kInfoKey, "PATH", "/opt/info");
  std::string text = "old";
  EXPECT_TRUE(GetKeyValue(HKEY_LOCAL_MACHINE, kInfoKey, "PATH", text));
  EXPECT_EQ(text, "/opt/info");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, kInfoKey, &key), ERROR_SUCCESS);
  const DWORD number = 7;
  RegSetValueEx(key, "COUNT", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  RegCloseKey(key);
  // The old text is put back so that the empty result below shows the failed read clearing its
  // output, not merely leaving it alone.
  text = "old";
  EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, kInfoKey, "COUNT", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, kInfoKey, "MISSING", text));
  EXPECT_FALSE(GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nowhere", "PATH", text));
}

}  // namespace
}  // namespace zt::admin::gui
