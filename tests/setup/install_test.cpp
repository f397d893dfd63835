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
#include "platform/base/error_text.h"
#include "platform/mapi/mapisvc.h"
#include "platform/ui/dialog/dialogs.h"
#include "setup/ztsetupw/connector_parts.h"
#include "setup/ztsetupw/connector_setup.h"
#include "tests/setup/setup_machine.h"

namespace {

using zt::testing::Machine;
using zt::mapi::InstalledServices;
using zt::mapi::ReadServiceDefinition;
using zt::mapi::ServiceDefinition;
using zt::ui::HWND;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::TypeInto;

// The style of a successful result box; the failure box in the abort test has the error icon
// instead.
constexpr int kOk = MB_ICONINFORMATION | MB_SETFOREGROUND;
// The caption under the default brand. The brand test builds its own from the product name.
constexpr const char* kCaption = "MORVELIN MAPI connector install 5.9.1.4";

// What a person chooses in the options dialog and types into the server's.
struct Choice {
  // The number is the id of the dialog's language button and is clicked as it stands. Host and
  // user are typed only when via_server is set, because the server dialog does not appear
  // otherwise.
  int language = 2001;  // English
  bool via_server = false;
  bool connector = true;
  std::string host = "faxhost", user = "meier";
};

class DialogInstall : public zt::testing::SetupMachine {
 protected:
  // Expects the dialogs of one install with its result box; the result.
  int InstallByDialogs(const Choice& c, const std::string& result_text, int result_style = kOk) {
    // Expectations are queued in the order the windows appear, all before DialogMode runs:
    // options, server, progress, result, restart question. The functions given here run later,
    // while their dialog is open.
    Boxes().ExpectDialog(201, [c](HWND dialog) {
      ClickWindow(zt::ui::GetDlgItem(dialog, c.language));
      // The buttons come in pairs: 2003 is via the server and 2004 by mail, 2006 is the connector
      // and 2005 the printer alone.
      ClickWindow(zt::ui::GetDlgItem(dialog, c.via_server ? 2003 : 2004));
      ClickWindow(zt::ui::GetDlgItem(dialog, c.connector ? 2006 : 2005));
      ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
    });
    if (c.via_server)
      Boxes().ExpectDialog(202, [c](HWND dialog) {
        // Field 1000 takes the host and 1002 the user id.
        TypeInto(zt::ui::GetDlgItem(dialog, 1000), c.host);
        TypeInto(zt::ui::GetDlgItem(dialog, 1002), c.user);
        ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
      });
    // Nothing is clicked in the progress dialog; the handler only waits for the steps to end it
    // and fails the test if they do not.
    Boxes().ExpectDialog(102, [](HWND dialog) { EXPECT_TRUE(zt::ui::testing::WaitUntilDialogEnded(dialog, 50000)); });
    Boxes().ExpectBox(result_text, result_style, IDOK, {}, kCaption);
    // Windows 98 asks for a restart after the result box. The answer is No, so the test goes on to
    // look at the machine.
    if (Win95())
      Boxes().ExpectBox(
          "You must restart your computer before the new settings will take effect.\n\n"
          "Do you want to restart your computer now?",
          MB_YESNO | MB_ICONQUESTION, IDNO);
    // Runs the whole install and returns 1 when it went through, 0 when it was cancelled or
    // aborted.
    return zt::setup::DialogMode();
  }

  // Lists the system folder without what lies below spool, since the print processor and driver
  // folders are compared on their own.
  std::vector<std::string> SystemFiles() const {
    std::vector<std::string> files;
    for (const std::string& f : Machine::Tree(machine_.SystemDir()))
      if (f.rfind("spool/", 0) != 0) files.push_back(f);
    return files;
  }

  std::string WindowsFile(const char* name) const { return ReadFileBytes(machine_.WindowsDir() + "/" + name); }
};

// The complete mapisvc.inf expected after installing the connector: one service entry, its
// section, and a section for each of the two providers it names. It is compared as a whole, so the
// order of the lines and the last line break count.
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
  // Also becomes the end of the test's name, where GoogleTest takes no spaces or punctuation;
  // hence the words run together.
  const char* what;
  const char* winver;
  Choice choice;
  std::vector<std::string> system_files;
  std::vector<std::string> driver_files;
  const char* result;
};

// The file lists are in the sorted order Tree gives. kovpr.dll appears just in the modes via the
// server and ztmapi32.dll just in those with the connector, so the printer alone by mail has
// neither. rundll32.exe is there before any install. The result text depends on the connector:
// with it the box says "has been installed", plus the restart request on Windows 98; without it
// "Setup ... ok".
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

// Joins the dialog fixture with a case as parameter, so each mode runs as a test of its own with a
// new fixture.
class EachMode : public DialogInstall, public ::testing::WithParamInterface<Case> {};

TEST_P(EachMode, LeavesItsMachine) {
  const Case& c = GetParam();
  // The system must be set before Win95() is asked, because the answer decides about the spooler
  // service here and about the restart question in InstallByDialogs.
  ScopedEnv winver("ZT_WINVER", c.winver);
  ScopedEnv arch("ZT_ARCH", "x86");
  if (!Win95()) StartSpoolerService();
  // Fatal on purpose: after a failed install the checks below would only repeat that failure.
  ASSERT_EQ(InstallByDialogs(c.choice, c.result), 1);

  EXPECT_EQ(SystemFiles(), c.system_files);
  EXPECT_EQ(Machine::Tree(ProcessorDir()), std::vector<std::string>{"ztintppr.dll"});
  EXPECT_EQ(Machine::Tree(DriverDir()), c.driver_files);
  EXPECT_EQ(RegText(zt::setup::kUninstallKey, "DisplayName"), "MORVELIN MAPI connector 5.9.1.4");
  EXPECT_EQ(RegText(zt::setup::kUninstallKey, "UninstallString"), machine_.SystemDir() + "/rmztmapi.exe");
  EXPECT_EQ(RegText(zt::setup::kRunKey, "ztprnwnd"), machine_.SystemDir() + "/ztprnwnd.exe")
      << "the full path, never a name looked up";
  // The line break at the start of the searched text ties the match to the beginning of a line.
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
  // On Windows 98 the driver is registered under the environment "Windows 4.0"; on the other
  // systems null asks for the default one.
  EXPECT_EQ(Drivers(Win95() ? "Windows 4.0" : nullptr), std::vector<std::string>{"InternalFPR"});
  EXPECT_NE(WindowsFile("win.ini").find("NUL:="), std::string::npos);
  // Only the modes via the server write host and user. By mail, the text must be empty.
  EXPECT_EQ(WindowsFile("zentra.ini"), c.choice.via_server ? "[zentra]\nHost=faxhost\nUser=meier\n" : "");
  EXPECT_EQ(WindowsFile("mapisvc.inf"), c.choice.connector ? kMapisvc : "");
  EXPECT_EQ(MailerLog(), "ztprnwnd.exe | " + machine_.SystemDir() + " | leader\n");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EachMode, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// Reads the result back through the MAPI side's own reader, so the entries must be usable and not
// just match a text. The default Choice is the connector by mail in English.
TEST_F(DialogInstall, TheMailClientsMapiReadsTheServiceWithItsTwoProviders) {
  StartSpoolerService();
  ASSERT_EQ(InstallByDialogs(Choice{}, "MORVELIN MAPI connector has been installed."), 1);
  ServiceDefinition service;
  std::string problem;
  ASSERT_EQ(ReadServiceDefinition("ZENTRA", &service, &problem), S_OK) << problem;
  // Fatal because the next lines index both providers and would read past the end of a shorter
  // list.
  ASSERT_EQ(service.providers.size(), 2u);
  EXPECT_EQ(service.providers[0].section, "ZENTRA_AB");
  EXPECT_EQ(service.providers[1].section, "ZENTRA_XP");
}

// A marker file on the media picks the brand and the preset language. Both passes run in the same
// machine, so the second also installs over what the first brand left.
TEST_F(DialogInstall, TheMarkerFilesChooseTheBrand) {
  struct Case {
    const char* marker;
    bool english_preset;
    const char* product;
    const char* kovpr_title;
  } cases[] = {
      {"vendrin", true, "Vendrin MAPI connector", "KovTitle: Vendrin Fax"},
      {"qelm", false, "Talvessa MAPI connector", "KovTitle: Talvessa Fax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    machine_.AddSource(c.marker, "");  // only its being there counts
    // Started anew in each pass, since the end of the loop stops the services.
    StartSpoolerService();
    const std::string caption = std::string(c.product) + " install 5.9.1.4";
    bool english = false;
    Boxes().ExpectDialog(201, [&](HWND dialog) {
      // The preset can be read only while the dialog is open, so it is kept in a local and checked
      // after DialogMode returns. No language is clicked, so the result text below must come in
      // the preset one.
      english = zt::ui::IsDlgButtonChecked(dialog, 2001) == zt::ui::BST_CHECKED;
      ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
    });
    Boxes().ExpectDialog(102, [](HWND dialog) { EXPECT_TRUE(zt::ui::testing::WaitUntilDialogEnded(dialog, 50000)); });
    const std::string done = c.english_preset ? " has been installed." : " wurde installiert.";
    Boxes().ExpectBox(c.product + done, kOk, IDOK, {}, caption);
    EXPECT_EQ(zt::setup::DialogMode(), 1);
    EXPECT_EQ(english, c.english_preset);
    EXPECT_NE(ReadFileBytes(machine_.SystemDir() + "/kovpr.apd").find(c.kovpr_title), std::string::npos);
    EXPECT_EQ(MailerLog().empty(), false);
    // With this marker still on the media, the next pass would find two brands.
    std::filesystem::remove(machine_.Media() + "/" + c.marker);
    // Both leave the service ready for MAPI; the second brand under a name of its own.
    const std::vector<std::string> services = InstalledServices();
    if (std::string(c.marker) == "qelm") {
      // The first pass left ZENTRA in this machine, so the list with ZENTRALU alone also requires
      // the other brand's entry to be gone.
      EXPECT_EQ(services, std::vector<std::string>{"ZENTRALU"});
      char text[128] = {};
      // A bare file name makes the profile function look in the Windows folder, where the setup
      // writes mapisvc.inf.
      GetPrivateProfileString("Services", "ZENTRALU", "", text, sizeof text, "mapisvc.inf");
      EXPECT_EQ(std::string(text), "Talvessa MAPI connector (User)");
      ServiceDefinition service;
      EXPECT_EQ(ReadServiceDefinition("ZENTRALU", &service), S_OK);
      EXPECT_EQ(service.providers.size(), 2u);
    } else {
      EXPECT_EQ(services, std::vector<std::string>{"ZENTRA"});
    }
    StopRunningServices();
  }
}

TEST_F(DialogInstall, AbortAfterAFailedCopyStartsTheSpoolerAgainBeforeTheResult) {
  StartSpoolerService();
  // Taking one source file off the media makes a copy step fail with "file not found", whose
  // system text the question box must show.
  std::filesystem::remove(machine_.Media() + "/setup.exe");
  Boxes().ExpectDialog(201, [](HWND dialog) { ClickWindow(zt::ui::GetDlgItem(dialog, IDOK)); });
  Boxes().ExpectDialog(102, [](HWND dialog) { EXPECT_TRUE(zt::ui::testing::WaitUntilDialogEnded(dialog, 50000)); });
  // Each list takes the service log at the moment its box is shown. Taking it empties it, so the
  // second holds only what happened between the question and the result.
  std::vector<std::string> log_at_question, log_at_result;
  Boxes().ExpectBox("Die Dateien koennen nicht kopiert werden.\r\n" + std::string(ErrorText(ERROR_FILE_NOT_FOUND)) +
                        "\r\n",
                    MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_SETFOREGROUND, IDABORT,
                    [&] { log_at_question = ServiceLogTake(); }, kCaption);
  Boxes().ExpectBox("MORVELIN MAPI connector konnte nicht installiert werden.", MB_ICONERROR | MB_SETFOREGROUND, IDOK,
                    [&] { log_at_result = ServiceLogTake(); }, kCaption);
  EXPECT_EQ(zt::setup::DialogMode(), 0);
  // FaxRouter is stopped before the spooler and started after it, so it never runs without the
  // spooler. The exact lists check this order as well as the time.
  EXPECT_EQ(log_at_question,
            (std::vector<std::string>{"stop FaxRouter", "stopped FaxRouter", "stop spooler", "stopped spooler"}));
  EXPECT_EQ(log_at_result, (std::vector<std::string>{"start spooler", "start FaxRouter"}));
  EXPECT_TRUE(Printers().empty()) << "nothing after the aborted step";
  EXPECT_TRUE(MailerLog(0).empty()) << "it was never started";
}

TEST_F(DialogInstall, TheServerDialogRefusesAUserIdTheClientWouldNot) {
  StartSpoolerService();
  // Language and server are clicked but the connector choice is left at its preset, which the
  // result text shows to be the connector.
  Boxes().ExpectDialog(201, [](HWND dialog) {
    ClickWindow(zt::ui::GetDlgItem(dialog, 2001));
    ClickWindow(zt::ui::GetDlgItem(dialog, 2003));
    ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
  });
  // The first OK brings up the error box while this handler is still running; its expectation,
  // queued further down, is in place by then because DialogMode starts last. The id has 11
  // characters, one too many.
  Boxes().ExpectDialog(202, [this](HWND dialog) {
    TypeInto(zt::ui::GetDlgItem(dialog, 1000), "faxhost");
    TypeInto(zt::ui::GetDlgItem(dialog, 1002), "abcdefghijk");
    ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
    EXPECT_TRUE(zt::ui::IsWindowVisible(dialog)) << "it stays for a better one";
    // The field is emptied first, as typing would add to the refused id and give one that is still
    // too long.
    zt::ui::SetDlgItemText(dialog, 1002, "");
    TypeInto(zt::ui::GetDlgItem(dialog, 1002), "meier");
    ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
  });
  Boxes().ExpectBox(
      "The server host or the user id is not valid (a user id has at most 10 letters, digits or # . _ - +).",
      MB_OK | MB_ICONERROR, IDOK, {}, kCaption);
  Boxes().ExpectDialog(102, [](HWND dialog) { EXPECT_TRUE(zt::ui::testing::WaitUntilDialogEnded(dialog, 50000)); });
  Boxes().ExpectBox("MORVELIN MAPI connector has been installed.", kOk, IDOK, {}, kCaption);
  EXPECT_EQ(zt::setup::DialogMode(), 1);
  // Only the second id may reach the file; the refused one leaves no trace.
  EXPECT_EQ(WindowsFile("zentra.ini"), "[zentra]\nHost=faxhost\nUser=meier\n");
}

// With lang.eng gone from the media, button 2001 must be disabled while its neighbours 2000 and
// 2002 stay enabled. Cancel then ends the dialog, so no spooler service is needed here.
TEST_F(DialogInstall, ALanguageWithoutItsFileCannotBeChosen) {
  std::filesystem::remove(machine_.Media() + "/lang.eng");
  Boxes().ExpectDialog(201, [](HWND dialog) {
    EXPECT_TRUE(zt::ui::IsWindowEnabled(zt::ui::GetDlgItem(dialog, 2000)));
    EXPECT_FALSE(zt::ui::IsWindowEnabled(zt::ui::GetDlgItem(dialog, 2001)));
    EXPECT_TRUE(zt::ui::IsWindowEnabled(zt::ui::GetDlgItem(dialog, 2002)));
    ClickWindow(zt::ui::GetDlgItem(dialog, IDCANCEL));
  });
  EXPECT_EQ(zt::setup::DialogMode(), 0) << "Cancel installs nothing";
  // rundll32.exe belongs to the machine from the start, so finding it alone means that nothing was
  // copied.
  EXPECT_TRUE(Machine::Tree(machine_.SystemDir()) == std::vector<std::string>{"rundll32.exe"});
}

}  // namespace
