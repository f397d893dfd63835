// Installing by the dialogs as a person does, into a fresh machine each:
// the options and server dialogs clicked and typed, the progress dialog
// left to its steps, the result box answered. The machine's files,
// registry, spooler objects, ini files and the mailer's start are the
// oracle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "platform/mapi/mapisvc.h"
#include "platform/ui/dialog/dialogs.h"
#include "setup/ztsetupw/connector_parts.h"
#include "setup/ztsetupw/connector_setup.h"
#include "tests/setup/setup_machine.h"

namespace {

using zt::testing::Machine;
using zt::ui::HWND;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::TypeInto;

constexpr int kOk = MB_ICONINFORMATION | MB_SETFOREGROUND;
constexpr const char* kCaption = "MORVELIN MAPI connector install 5.9.1.4";

// What a person chooses in the options dialog and types into the server's.
struct Choice {
  int language = 2001;  // English
  bool via_server = false;
  bool connector = true;
  std::string host = "faxhost", user = "meier";
};

class DialogInstall : public zt::testing::SetupMachine {
 protected:
  // Expects the dialogs of one install with its result box; the result.
  int InstallByDialogs(const Choice& c, const std::string& result_text, int result_style = kOk) {
    Boxes().ExpectDialog(201, [c](HWND dialog) {
      ClickWindow(zt::ui::GetDlgItem(dialog, c.language));
      ClickWindow(zt::ui::GetDlgItem(dialog, c.via_server ? 2003 : 2004));
      ClickWindow(zt::ui::GetDlgItem(dialog, c.connector ? 2006 : 2005));
      ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
    });
    if (c.via_server)
      Boxes().ExpectDialog(202, [c](HWND dialog) {
        TypeInto(zt::ui::GetDlgItem(dialog, 1000), c.host);
        TypeInto(zt::ui::GetDlgItem(dialog, 1002), c.user);
        ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
      });
    Boxes().ExpectDialog(102, [](HWND dialog) { EXPECT_TRUE(zt::ui::testing::WaitUntilDialogEnded(dialog, 50000)); });
    Boxes().ExpectBox(result_text, result_style, IDOK, {}, kCaption);
    if (Win95())
      Boxes().ExpectBox(
          "You must restart your computer before the new settings will take effect.\n\n"
          "Do you want to restart your computer now?",
          MB_YESNO | MB_ICONQUESTION, IDNO);
    return zt::setup::DialogMode();
  }

  std::vector<std::string> SystemFiles() const {
    std::vector<std::string> files;
    for (const std::string& f : Machine::Tree(machine_.SystemDir()))
      if (f.rfind("spool/", 0) != 0) files.push_back(f);
    return files;
  }

  std::string WindowsFile(const char* name) const { return ReadFileBytes(machine_.WindowsDir() + "/" + name); }
};

const std::string kMapisvc =
    "[Services]\n"
    "ZENTRA=MORVELIN MAPI connector\n"
    "[ZENTRA]\n"
    "Providers=ZENTRA_AB, ZENTRA_XP\n"
    "PR_SERVICE_DLL_NAME=ztmapi.dll\n"
    "PR_SERVICE_ENTRY_NAME=ServiceEntry\n"
    "PR_SERVICE_SUPPORT_FILES=ztmapi.dll\n"
    "PR_SERVICE_DELETE_FILES=ztmapi.dll\n"
    "PR_RESOURCE_FLAGS=SERVICE_SINGLE_COPY | SERVICE_NO_PRIMARY_IDENTITY\n"
    "[ZENTRA_AB]\n"
    "PR_PROVIDER_DLL_NAME=ztmapi.dll\n"
    "PR_RESOURCE_TYPE=MAPI_AB_PROVIDER\n"
    "PR_PROVIDER_DISPLAY=MORVELIN Address Book\n"
    "PR_RESOURCE_FLAGS=STATUS_NO_PRIMARY_IDENTITY\n"
    "PR_DISPLAY_NAME=MORVELIN AdressBook Provider\n"
    "[ZENTRA_XP]\n"
    "PR_PROVIDER_DLL_NAME=ztmapi.dll\n"
    "PR_RESOURCE_TYPE=MAPI_TRANSPORT_PROVIDER\n"
    "PR_PROVIDER_DISPLAY=MORVELIN Transport\n"
    "PR_RESOURCE_FLAGS=STATUS_NO_PRIMARY_IDENTITY\n"
    "PR_DISPLAY_NAME=MORVELIN Transport Provider\n";

struct Case {
  const char* what;
  const char* winver;
  Choice choice;
  std::vector<std::string> system_files;
  std::vector<std::string> driver_files;
  const char* result;
};

const Case kCases[] = {
    {"ConnectorByMailOnNT5",
     "NT 5.1",
     {2001, false, true},
     {"kovpr.apd", "rmztmapi.exe", "rundll32.exe", "ztmapi32.apd", "ztmapi32.dll", "ztmspl32.dll", "ztprlib.dll",
      "ztprnwnd.exe", "ztprshtl.exe"},
     {"UNIDRV.DLL", "UNIDRV.HLP", "UNIDRVUI.DLL", "UNIRES.DLL", "ZTINTFPR.GPD"},
     "MORVELIN MAPI connector has been installed."},
    {"PrinterOnlyViaTheServerOnNT5",
     "NT 5.1",
     {2001, true, false},
     {"kovpr.apd", "kovpr.dll", "rmztmapi.exe", "rundll32.exe", "ztmapi32.apd", "ztmspl32.dll", "ztprlib.dll",
      "ztprnwnd.exe", "ztprshtl.exe"},
     {"UNIDRV.DLL", "UNIDRV.HLP", "UNIDRVUI.DLL", "UNIRES.DLL", "ZTINTFPR.GPD"},
     "Setup MORVELIN MAPI connector ok"},
    {"ConnectorViaTheServerOnWindows98",
     "98",
     {2001, true, true},
     {"kovpr.apd", "kovpr.dll", "rmztmapi.exe", "rundll32.exe", "ztmapi32.apd", "ztmapi32.dll", "ztmspl32.dll",
      "ztprlib.dll", "ztprnwnd.exe", "ztprshtl.exe"},
     {"unidrv.dll", "unidrv.hlp", "ztintfpr.drv", "ztinttpr.drv"},
     "MORVELIN MAPI connector has been installed. Please restart Windows."},
    {"PrinterOnlyByMailOnWindows98",
     "98",
     {2001, false, false},
     {"kovpr.apd", "rmztmapi.exe", "rundll32.exe", "ztmapi32.apd", "ztprnwnd.exe"},
     {"unidrv.dll", "unidrv.hlp", "ztintfpr.drv"},
     "Setup MORVELIN MAPI connector ok"},
};

class EachMode : public DialogInstall, public ::testing::WithParamInterface<Case> {};

TEST_P(EachMode, LeavesItsMachine) {
  const Case& c = GetParam();
  ScopedEnv winver("ZT_WINVER", c.winver);
  ScopedEnv arch("ZT_ARCH", "x86");
  if (!Win95()) StartSpoolerService();
  ASSERT_EQ(InstallByDialogs(c.choice, c.result), 1);

  EXPECT_EQ(SystemFiles(), c.system_files);
  EXPECT_EQ(Machine::Tree(ProcessorDir()), std::vector<std::string>{"ztintppr.dll"});
  EXPECT_EQ(Machine::Tree(DriverDir()), c.driver_files);
  EXPECT_EQ(RegText(zt::setup::kUninstallKey, "DisplayName"), "MORVELIN MAPI connector 5.9.1.4");
  EXPECT_EQ(RegText(zt::setup::kUninstallKey, "UninstallString"), machine_.SystemDir() + "/rmztmapi.exe");
  EXPECT_EQ(RegText(zt::setup::kRunKey, "ztprnwnd"), machine_.SystemDir() + "/ztprnwnd.exe")
      << "the full path, never a name looked up";
  EXPECT_NE(ReadFileBytes(machine_.SystemDir() + "/ztmapi32.apd").find("\nProductName: MORVELIN MAPI connector\n"),
            std::string::npos)
      << "the brand word for every @";
  EXPECT_NE(ReadFileBytes(machine_.SystemDir() + "/kovpr.apd").find("\nKovTitle: MORVELIN Fax\n"), std::string::npos);
  EXPECT_NE(ReadFileBytes(machine_.SystemDir() + "/ztmapi32.apd").find("SetupOk: %s has been installed."),
            std::string::npos)
      << "the English texts";
  // Raw only (4096), and local (64) as the spooler lists every printer of its own.
  EXPECT_EQ(Printers(), (std::vector<std::string>{"FAX MAPI Printer InternalFPR NUL: InternalPPR RAW 4160",
                                                  "InternalFPR InternalFPR NUL: InternalPPR RAW 4160"}));
  EXPECT_EQ(Processors(), std::vector<std::string>{"InternalPPR"});
  EXPECT_EQ(Drivers(Win95() ? "Windows 4.0" : nullptr), std::vector<std::string>{"InternalFPR"});
  EXPECT_NE(WindowsFile("win.ini").find("NUL:="), std::string::npos);
  EXPECT_EQ(WindowsFile("zentra.ini"), c.choice.via_server ? "[zentra]\nHost=faxhost\nUser=meier\n" : "");
  EXPECT_EQ(WindowsFile("mapisvc.inf"), c.choice.connector ? kMapisvc : "");
  EXPECT_EQ(MailerLog(), "ztprnwnd.exe | " + machine_.SystemDir() + " | leader\n");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EachMode, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
