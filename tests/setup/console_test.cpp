// The connector setup started from a console as a person starts it: its
// output and exit code for each command line, and what a console install
// leaves in the machine.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/process.h"
#include "platform/setup/service_control.h"
#include "setup/ztsetupw/command_line.h"
#include "setup/ztsetupw/connector_parts.h"
#include "tests/setup/setup_machine.h"

namespace {

using zt::setup::UsageText;
using zt::testing::Machine;

// The setup of the test's media, run with its own process's spooler.
class Console : public zt::testing::SetupMachine {
 protected:
  void SetUp() override {
    SetupMachine::SetUp();
    ASSERT_TRUE(ServiceTableAdd("spooler", {ZT_MAILER_STANDIN, "--service"}, {}));
  }

  struct Run {
    std::string output;
    int code;
  };
  // Runs the setup from the media as a process of its own and returns what it printed with its
  // exit code. The words follow the program's path as separate arguments, so one may hold a line
  // break.
  Run Start(const std::vector<std::string>& words) {
    std::vector<std::string> argv = {machine_.Media() + "/setup.exe"};
    argv.insert(argv.end(), words.begin(), words.end());
    ProcessPipe out;
    // This function returns a value, so the fatal ASSERT form cannot be used here. Error output is
    // discarded and takes no part in the comparisons.
    EXPECT_TRUE(ProcessStartReading(argv, "", ProcessErrors::kDiscard, &out));
    std::string output;
    char buffer[4096];
    // The output is read to its end before the wait: a setup blocked on a full pipe would
    // otherwise never exit. The buffer has no terminating null, so the count from read gives the
    // length.
    for (ssize_t n; (n = read(out.fd, buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
    close(out.fd);
    return Run{output, ProcessWait(out.pid)};
  }

  std::string Ini() const { return ReadFileBytes(machine_.WindowsDir() + "/zentra.ini"); }

  // A mail client whose program is a 64-bit one, seen from a 32-bit setup.
  void WideMailClient() {
    // The closing slash matters, as the folder is both the prefix of the copied program and the
    // registered "Path" value.
    const std::string folder = machine_.Outside() + "/office/";
    std::filesystem::create_directories(folder);
    // Two cases of one test call this in the same machine; without overwriting, the second copy
    // would throw because the file is already there.
    std::filesystem::copy_file(ZT_LINGER, folder + "outlook.exe", std::filesystem::copy_options::overwrite_existing);
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE,
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\outlook.exe", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // A REG_SZ size counts the terminating null, hence the extra one.
    RegSetValueEx(k, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                  static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(k);
  }
};

const std::string kWide =
    "Your Outlook is 64 bit, MAPI does not work.\nPlease select a printer and provide alphahost and user.\n";

// Code 1 means the setup did its work and 0 that it refused, which leaves no ini text. The two
// cases with a 64-bit mail client differ only in host and user: with both given the setup goes on.
// The id "abcdefghijk" is one character over the limit of ten.
TEST_F(Console, EachCommandLineGivesItsOutputAndCode) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    bool wide_mail_client;
    std::string output;
    int code;
    std::string ini;
  } cases[] = {
      {"a user id sends via the server with the loopback host", {"silenteng", "user=meier"}, false, "", 1,
       "[zentra]\nHost=localhost\nUser=meier\n"},
      {"with the host given", {"silenteng", "alphahost=fax1", "user=meier"}, false, "", 1,
       "[zentra]\nHost=fax1\nUser=meier\n"},
      {"a 64-bit mail client stops the printer alone", {"printerfra"}, true, kWide, 0, ""},
      {"but not with host and user", {"printerfra", "alphahost=fax1", "user=meier"}, true, "", 1,
       "[zentra]\nHost=fax1\nUser=meier\n"},
      {"an unknown word", {"printerger", "foo"}, false, "syntax error, foo  unknown\n" + std::string(UsageText()), 0,
       ""},
      {"a word not starting with a letter or digit", {"silenteng", "-debug"}, false,
       "syntax error silenteng <--here!\n" + std::string(UsageText()), 0, ""},
      {"a user id with a line break", {"silenteng", "user=mei\ner"}, false, UsageText(), 0, ""},
      {"a user id of 11 characters", {"silenteng", "user=abcdefghijk"}, false, UsageText(), 0, ""},
  };
  // Set in the environment, since the setup is a separate process, and kept for all cases, so the
  // mail client's registration alone makes the 64-bit cases differ.
  ScopedEnv wow64("ZT_WOW64", "1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one machine. An ini file or a mail client left by the case before would show
    // up in the next one's result, so both are cleared first; it does not matter when they are not
    // there.
    std::filesystem::remove(machine_.WindowsDir() + "/zentra.ini");
    RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths");
    if (c.wide_mail_client) WideMailClient();
    const Run run = Start(c.words);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(Ini(), c.ini);
  }
}

// Without "debug" a successful run prints nothing, as the cases above show; with it, one line for
// each action, in order. NT 5.1 has the rundll32 line that NT 4.0 lacks. Both runs use one
// machine, so the second must report "ok" although the first has already added the same printers.
TEST_F(Console, DebugTellsEachActionOfTheDriverInstallation) {
  struct Case {
    const char* winver;
    std::string said;
  } cases[] = {
      {"NT 5.1",
       "AddPrintProcessor InternalPPR... ok\nrundll32 printui.dll \nAddPort\nAddPrinter InternalFPR... ok\n"
       "AddPrinter FAX MAPI Printer... ok\n"},
      {"NT 4.0",
       "AddPrintProcessor InternalPPR... ok\nAddPort\nAddPrinter InternalFPR... ok\n"
       "AddPrinter FAX MAPI Printer... ok\n"},
  };
  for (const Case& c : cases) {
    ScopedEnv winver("ZT_WINVER", c.winver);
    const Run run = Start({"printereng", "debug"});
    EXPECT_EQ(run.output, c.said) << c.winver;
    EXPECT_EQ(run.code, 1) << c.winver;
  }
}

TEST_F(Console, ASecondInstallLeavesTheMachineAsOneDoes) {
  ASSERT_EQ(Start({"silentger", "user=meier"}).code, 1);
  // The setup changed the spooler's configuration from another process, so this process drops its
  // own state and loads the stored one before listing printers.
  SpoolerReset();
  SpoolerLoadConfiguration();
  // Tree yields only file names, so the files that a repeated install might extend, such as
  // mapisvc.inf and win.ini, are also kept by content.
  const std::vector<std::string> files = Machine::Tree(machine_.WindowsDir());
  const std::vector<std::string> printers = Printers();
  const std::string mapisvc = ReadFileBytes(machine_.WindowsDir() + "/mapisvc.inf");
  const std::string winini = ReadFileBytes(machine_.WindowsDir() + "/win.ini");
  const std::string apd = ReadFileBytes(machine_.SystemDir() + "/ztmapi32.apd");
  const std::string run_value = RegText(zt::setup::kRunKey, "ztprnwnd");

  ASSERT_EQ(Start({"silentger", "user=meier"}).code, 1);
  SpoolerReset();
  SpoolerLoadConfiguration();
  EXPECT_EQ(Machine::Tree(machine_.WindowsDir()), files);
  EXPECT_EQ(Printers(), printers);
  // A fixed count besides the comparison: two equal lists could both be empty, or both hold a
  // printer too many.
  EXPECT_EQ(printers.size(), 2u);
  EXPECT_EQ(ReadFileBytes(machine_.WindowsDir() + "/mapisvc.inf"), mapisvc);
  EXPECT_EQ(ReadFileBytes(machine_.WindowsDir() + "/win.ini"), winini);
  EXPECT_EQ(ReadFileBytes(machine_.SystemDir() + "/ztmapi32.apd"), apd);
  EXPECT_EQ(RegText(zt::setup::kRunKey, "ztprnwnd"), run_value);
  EXPECT_EQ(Ini(), "[zentra]\nHost=localhost\nUser=meier\n");
}

}  // namespace
