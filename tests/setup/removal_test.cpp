// The uninstall copy started as a person starts it from the installed
// entry: everything the install made goes, the running printer mailer is
// closed through its window and the copy removes itself. What cannot be
// removed is listed and the removal fails.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/base/process.h"
#include "platform/base/system_folders.h"
#include "platform/setup/service_control.h"
#include "platform/ui/published_windows.h"
#include "setup/install/install_library.h"
#include "setup/ztsetupw/connector_parts.h"
#include "setup/ztsetupw/connector_setup.h"
#include "tests/setup/setup_machine.h"

namespace {

class Removal : public zt::testing::SetupMachine {
 protected:
  void SetUp() override {
    SetupMachine::SetUp();
    ASSERT_TRUE(ServiceTableAdd("spooler", {ZT_MAILER_STANDIN, "--service"}, {}));
  }

  // Runs program with words; its exit code.
  static int RunProgram(const std::string& program, const std::vector<std::string>& words) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), words.begin(), words.end());
    ProcessPipe out;
    EXPECT_TRUE(ProcessStartReading(argv, "", ProcessErrors::kDiscard, &out));
    char buffer[4096];
    while (read(out.fd, buffer, sizeof buffer) > 0) {
    }
    close(out.fd);
    return ProcessWait(out.pid);
  }

  // The printer mailer as it runs after the install: its window published.
  int StartMailerWindow() {
    ProcessPipe out;
    if (!ProcessStartPiped({ZT_PUBLISHED_WINDOW, "ztprnwnd_" + CurrentUserName()}, true, &out)) return -1;
    char said[16] = {};
    const ssize_t got = read(out.fd, said, sizeof said - 1);
    close(out.fd);
    return got > 0 && std::string(said) == "ready\n" ? out.pid : -1;
  }

  bool There(const std::string& path) const { return std::filesystem::exists(path); }
};

TEST_F(Removal, TheUninstallCopyTakesEverythingAwayAndItself) {
  ASSERT_EQ(RunProgram(machine_.Media() + "/setup.exe", {"silenteng", "user=meier"}), 1);
  const std::string copy = machine_.SystemDir() + "/RMZTMAPI.EXE";  // its name compared without case
  std::filesystem::rename(machine_.SystemDir() + "/rmztmapi.exe", copy);
  const int mailer = StartMailerWindow();
  ASSERT_GT(mailer, 0);

  EXPECT_EQ(RunProgram(copy, {}), 1);
  EXPECT_EQ(ProcessWait(mailer), 10) << "closed by WM_CLOSE to its window";
  EXPECT_FALSE(There(copy)) << "the copy removed itself";
  for (const char* file : {"ztmapi32.dll", "ztmapi32.apd", "ztmspl32.dll", "ztprshtl.exe", "ztprlib.dll",
                           "ztprnwnd.exe", "kovpr.dll", "kovpr.apd"})
    EXPECT_FALSE(There(machine_.SystemDir() + "/" + file)) << file;
  EXPECT_FALSE(There(machine_.SystemDir() + "/spool/prtprocs/w32x86/ztintppr.dll"));
  EXPECT_EQ(RegText(zt::setup::kUninstallKey, "DisplayName"), "<missing>");
  EXPECT_EQ(RegText(zt::setup::kRunKey, "ztprnwnd"), "<missing>");
  SpoolerReset();
  SpoolerLoadConfiguration();
  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(Processors().empty());
  const std::string mapisvc = ReadFileBytes(machine_.WindowsDir() + "/mapisvc.inf");
  EXPECT_EQ(mapisvc.find("ZENTRA"), std::string::npos) << mapisvc;
  EXPECT_EQ(ReadFileBytes(machine_.WindowsDir() + "/win.ini").find("NUL:"), std::string::npos);
}

// The real printer mailer, started as the user's logon starts it: the
// setup finds its window from its own process and WM_CLOSE ends it.
TEST_F(Removal, TheSetupClosesTheRunningPrinterMailer) {
  ScopedEnv no_splash("ZT_NOSPLASH", "1");
  ScopedEnv temp("TMPDIR", machine_.Outside());
  HANDLE mailer = ProcessCreate(ZT_MAILER, {"ztprnwnd"});
  ASSERT_NE(mailer, nullptr);
  const std::string window_class = "ztprnwnd_" + CurrentUserName();
  // Until its window is published, bounded by the mailer's own start.
  bool found = false;
  for (int i = 0; i < 3000 && !(found = zt::ui::FindPublishedWindow(window_class.c_str()) != nullptr); ++i)
    if (WaitForSingleObject(mailer, 10) != WAIT_TIMEOUT) break;
  EXPECT_TRUE(found) << "the mailer publishes its window";

  zt::setup::ClosePrinterMailer();
  const DWORD ended = WaitForSingleObject(mailer, 60000);
  if (ended != WAIT_OBJECT_0) TerminateProcess(mailer, 1);
  EXPECT_EQ(ended, WAIT_OBJECT_0) << "closed by WM_CLOSE to its window";
  DWORD code = 1;
  GetExitCodeProcess(mailer, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(mailer);
}

TEST_F(Removal, WhatCannotBeRemovedIsListedAndTheRemovalFails) {
  ASSERT_EQ(RunProgram(machine_.Media() + "/setup.exe", {"silenteng"}), 1);
  // A folder where a file was: nothing deletes it as a file.
  const std::string stuck = machine_.SystemDir() + "/ztprlib.dll";
  std::filesystem::remove(stuck);
  std::filesystem::create_directories(stuck + "/inside");
  ServiceTableAdd("spooler", {ZT_LINGER}, {});
  Boxes().ExpectDialog(zt::setup::kProgressDialog,
                       [](zt::ui::HWND dialog) { EXPECT_TRUE(zt::ui::testing::WaitUntilDialogEnded(dialog, 50000)); });
  Boxes().ExpectBox("MORVELIN MAPI connector could not be removed completely:\n" + stuck, MB_OK | MB_ICONERROR |
                    MB_SETFOREGROUND, IDOK, {}, "FAX MAPI connector remove 5.9.1.4");
  zt::setup::SetOwnFolder(machine_.SystemDir());
  EXPECT_EQ(zt::setup::RemoveMode(), 0);
  EXPECT_FALSE(There(machine_.SystemDir() + "/ztmapi32.dll")) << "the rest went";
  EXPECT_TRUE(There(machine_.SystemDir() + "/rmztmapi.exe")) << "the copy stays for another try";
}

}  // namespace
