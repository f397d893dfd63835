// The printer driver setup as a person runs it, into a fresh machine each,
// with the spooler program running as the machine's service: the language
// and INSTALL/REMOVE dialogs clicked, the progress left to its steps, the
// message dialog and the restart question answered. The machine's files,
// registry, spooler objects and the print server stand-in's start are the
// oracle.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/process.h"
#include "platform/base/profile.h"
#include "setup/install/install_library.h"
#include "tests/setup/printer_machine.h"

namespace {

namespace fs = std::filesystem;
using zt::setup::DialogMode;
using zt::setup::ThisRun;
using zt::setup::System;

// Expected as the caption of the error box when an install fails. It opens with the default brand
// word, which an OEM marker on the media replaces: with the vendrin marker the same caption reads
// "Vendrin Printer Driver Setup install Version 3.0".
constexpr const char* kInstallCaption = "Zentra Printer Driver Setup install Version 3.0";

// Adds nothing of its own. It gives the plain tests their suite name and is the common base of the
// parameterised fixtures below, so all of them share one machine setup.
class PrinterSetup : public zt::testing::PrinterMachine {};

// ---- Detection

struct DetectionCase {
  const char* winver;
  const char* line;    // what 1001 shows
  const char* subdir;  // empty when not supported
  const char* extension;
  System system;
};

// GoogleTest finds this by the type of its argument and prints the version name when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const DetectionCase& c, std::ostream* os) { *os << c.winver; }

class Detection : public PrinterSetup, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(Detection, NamesTheSystemItsFolderAndExtensionAndReportsWhatIsThere) {
  const DetectionCase& c = GetParam();
  Use(c.winver);
  // Support is read from the folder name rather than from a field of its own, so a new case for an
  // unsupported system has to leave subdir empty or the seeding and the wrong set of checks will
  // run.
  const bool supported = *c.subdir != '\0';
  // For the unsupported cases this still yields the NT name, which does no harm because the value
  // is used only where supported is true.
  const char* environment = c.system == System::kWindows95 ? "Windows 4.0" : "Windows NT x86";
  if (supported) {
    ASSERT_TRUE(WriteProfileString("ports", "NUL:", ""));
    ASSERT_NO_FATAL_FAILURE(SeedProcessor());
    ASSERT_NO_FATAL_FAILURE(SeedDriver(environment, "Zentra Printer Driver", "zentra.any"));
    ASSERT_NO_FATAL_FAILURE(SeedDriver(environment, "Zentra Telex Driver", "zentlx.any"));
    // A decoy, like the printer Elsewhere below. That printer sits on the same NUL: port as Faxes,
    // so its absence from the expected report shows that a printer is picked by its driver and not
    // by its port.
    ASSERT_NO_FATAL_FAILURE(SeedDriver(environment, "Other Driver", "other.any"));
    ASSERT_NO_FATAL_FAILURE(SeedPrinter("Faxes", "Zentra Printer Driver", "NUL:"));
    ASSERT_NO_FATAL_FAILURE(SeedPrinter("Elsewhere", "Other Driver", "NUL:"));
  }
  // install_enabled starts as true so that an unsupported case passes only when the handler has
  // really run and read a disabled button.
  std::string line, report;
  bool install_enabled = true;
  Boxes().ExpectDialog(zt::setup::kLanguageDialog, [](zt::ui::HWND dialog) {
    zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
  });
  // The handlers are queued before DialogMode is called, since that call returns only once the
  // dialogs are done. The controls are read while the dialog is open and before the click that
  // ends it; the captured locals outlive the call.
  Boxes().ExpectDialog(zt::setup::kActionDialog, [&](zt::ui::HWND dialog) {
    line = Text(dialog, zt::setup::kSystemLine);
    report = Text(dialog, zt::setup::kReport);
    install_enabled = zt::ui::IsWindowEnabled(zt::ui::GetDlgItem(dialog, zt::setup::kInstallButton));
    zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, IDCANCEL));
  });
  ExpectRestartQuestion();
  // Cancelling counts as success: the result is 1 here even on a system that is not supported. The
  // failed install further down is the case that returns 0.
  EXPECT_EQ(DialogMode(), 1);

  EXPECT_EQ(line, c.line);
  EXPECT_EQ(install_enabled, supported);
  EXPECT_EQ(ThisRun().subdir, c.subdir);
  EXPECT_EQ(ThisRun().extension, c.extension);
  EXPECT_EQ(ThisRun().system, c.system);
  if (supported) {
    EXPECT_EQ(ThisRun().environment, environment);
    EXPECT_EQ(report,
              "Installed PrintProcessor zntprint found\r\nPrinter Driver Zentra Printer Driver found\r\n"
              "Printer Driver Zentra Telex Driver found\r\nPrinter Faxes found\r\n Port NUL: found\r\n ");
    EXPECT_TRUE(ThisRun().installed);
    EXPECT_TRUE(ThisRun().nul_port);
  } else {
    // Both unsupported cases have the system kUnsupported, so the version name decides: Win32s
    // expects an empty report, NT 6.1 expects "not supported!". The name is made a std::string
    // because comparing two char pointers would compare addresses.
    EXPECT_EQ(report, c.system == System::kUnsupported && std::string(c.winver) == "Win32s" ? "" : "not supported!");
  }
  EXPECT_EQ(ThisRun().action, zt::setup::kNothing);
}

// NT 5.0 and NT 5.1 share one folder and one system value and differ only in the line shown.
// Windows 95 is the one case with the drv extension.
INSTANTIATE_TEST_SUITE_P(
    Systems, Detection,
    ::testing::Values(DetectionCase{"NT 3.51", "Microsoft Windows NT Version - 3.51", "nt_351", "dll", System::kNT351},
                      DetectionCase{"NT 4.0", "Microsoft Windows NT Version - 4.0", "nt_40", "dll", System::kNT4},
                      DetectionCase{"NT 5.0", "Microsoft Windows NT Version - 5.0", "W2K", "dll", System::kNT5},
                      DetectionCase{"NT 5.1", "Microsoft Windows NT Version - 5.1", "W2K", "dll", System::kNT5},
                      DetectionCase{"95", "Microsoft Windows 95 Version - 4.0", "95", "drv", System::kWindows95},
                      DetectionCase{"NT 6.1", "Microsoft Windows NT Version - 6.1\r\n", "", "", System::kUnsupported},
                      DetectionCase{"Win32s", "Microsoft Windows NT or Windows 95 required!", "", "",
                                    System::kUnsupported}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a test name, so every other
      // character becomes an underscore: "NT 3.51" gives OnNT_3_51. The cast keeps isalnum defined
      // where char is signed and holds a negative value.
      std::string name = std::string("On") + info.param.winver;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(PrinterSetup, EachEnumerationThatFailsIsToldInTheErrorDialogAndCounted) {
  Use("NT 5.1");
  StopRunningServices();  // nobody serves the spooler's socket
  Boxes().ExpectDialog(zt::setup::kLanguageDialog, [](zt::ui::HWND dialog) {
    zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
  });
  // Print processors, drivers, printers and ports, while the dialog opens.
  for (int i = 0; i < 4; ++i) ExpectMessage(SystemText(ERROR_FILE_NOT_FOUND));
  // Starts with a word the dialog would not show, so the check for an empty report also proves
  // that the handler ran.
  std::string report = "unread";
  Boxes().ExpectDialog(zt::setup::kActionDialog, [&report](zt::ui::HWND dialog) {
    report = Text(dialog, zt::setup::kReport);
    zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, IDCANCEL));
  });
  ExpectRestartQuestion();
  EXPECT_EQ(DialogMode(), 1);
  // One error is counted for each of the four messages, yet DialogMode still returns 1: a failed
  // enumeration leaves the lists empty and does not end the run.
  EXPECT_EQ(ThisRun().errors, 4);
  EXPECT_EQ(report, "");
  EXPECT_FALSE(ThisRun().installed);
}

TEST_F(PrinterSetup, TheFirstOemMarkerBrandsTheCaptionsAndPresetsEnglish) {
  Use("NT 5.1");
  WriteFileBytes(machine_.Media() + "/vendrin", "");
  std::string language_title, action_title;
  bool english = false;
  Boxes().ExpectDialog(zt::setup::kLanguageDialog, [&](zt::ui::HWND dialog) {
    char title[128] = {};
    zt::ui::GetWindowText(dialog, title, sizeof title);
    language_title = title;
    // Read before OK is clicked. The test has selected nothing up to here, so a checked button can
    // only be the setup's own preset.
    english = zt::ui::IsDlgButtonChecked(dialog, 2001) == zt::ui::BST_CHECKED;
    zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
  });
  Boxes().ExpectDialog(zt::setup::kActionDialog, [&](zt::ui::HWND dialog) {
    char title[128] = {};
    zt::ui::GetWindowText(dialog, title, sizeof title);
    action_title = title;
    zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, IDCANCEL));
  });
  ExpectRestartQuestion();
  EXPECT_EQ(DialogMode(), 1);
  EXPECT_EQ(language_title, "Vendrin Printer Driver Setup install Version 3.0");
  EXPECT_EQ(action_title, language_title);
  EXPECT_TRUE(english);
  EXPECT_EQ(zt::setup::State().product, "Vendrin Printer driver ");
  EXPECT_EQ(zt::setup::State().brand_word, "Vendrin");
  // Unlike the install caption and the product name, the remove caption does not carry the brand
  // word.
  EXPECT_EQ(zt::setup::State().remove_caption, "FAX Printer Driver remove Version 3.0");
  EXPECT_EQ(zt::setup::State().language, "eng");
}

// ---- Install

struct InstallCase {
  const char* what;
  const char* winver;
  std::vector<std::string> system_files;     // besides the machine's own
  std::vector<std::string> processor_files;  // in the environment's folder
  std::vector<std::string> driver_files;
  std::vector<std::string> printers;  // "name driver port processor datatype attributes"
  std::vector<std::string> fax_dependents;
  const char* result;
};

// The lists are compared as whole vectors, so order counts as well as content: a new file or
// printer must be entered at the place where the listing returns it. Windows 95 differs from NT by
// a third printer on FILE:, by driver files ending in drv and by a result that asks for a restart.
const InstallCase kInstalls[] = {
    {"OnNT5",
     "NT 5.1",
     {"kelbory.exe", "pdsetup.apd", "rmpdset.exe", "zntdrv32.dll"},
     {"zntprint.dll"},
     {"stdnames.gpd", "tty.dll", "ttyres.dll", "ttyui.dll", "ttyui.hlp", "unidrv.dll", "unidrv.hlp", "unidrvui.dll",
      "unires.dll", "zentlx.gpd", "zentlx.ini", "zentra.dll", "zentra.gpd"},
     {"Zentra Printer Driver Zentra Printer Driver NUL: zntprint RAW 4162",
      "Zentra Telex Driver Zentra Telex Driver NUL: zntprint RAW 4162"},
     {"zentra.dll", "unidrv.dll", "unidrvui.dll", "unires.dll", "unidrv.hlp", "stdnames.gpd"},
     "Zentra Printer driver has been installed."},
    {"OnWindows95",
     "95",
     {"dorvmix.dll", "pdsetup.apd", "rmpdset.exe", "ztdrvw32.dll"},
     {"zntprint.dll"},
     {"unidrv.dll", "unidrv.hlp", "zentlx.drv", "zentra.drv"},
     {"Zentra Merge Driver Zentra Printer Driver FILE: zntprint RAW 64",
      "Zentra Printer Driver Zentra Printer Driver NUL: zntprint RAW 68",
      "Zentra Telex Driver Zentra Telex Driver NUL: zntprint RAW 68"},
     {"zentra.drv"},
     "Zentra Printer driver has been installed. Please restart Windows."},
};

void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.what; }

class Install : public PrinterSetup, public ::testing::WithParamInterface<InstallCase> {
 protected:
  // Leaves out what is checked elsewhere or was there before the install. The rfind with position
  // 0 matches only at the start, so it is a prefix test: everything below spool/ is dropped, while
  // a file with that text later in its path would stay.
  std::vector<std::string> SystemFiles() const {
    std::vector<std::string> files;
    for (const std::string& f : FilesIn(machine_.SystemDir()))
      if (f.rfind("spool/", 0) != 0 && f != "rundll32.exe") files.push_back(f);
    return files;
  }

  // The fax driver's dependent files as their names.
  static std::vector<std::string> FaxDependents(const char* environment) {
    std::vector<BYTE> buffer;
    DWORD count = 0;
    std::vector<std::string> names;
    // A failed enumeration returns the single name "refused", so the comparison fails with a
    // telling value and cannot be mistaken for a driver without dependent files. The structures
    // point into buffer, which is why the names are copied out before it goes.
    if (!zt::setup::ListAll(
            [environment](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) {
              return EnumPrinterDrivers(nullptr, environment, 3, b, size, needed, n);
            },
            &buffer, &count))
      return {"refused"};
    for (DWORD i = 0; i < count; ++i) {
      const auto& d = reinterpret_cast<const DRIVER_INFO_3A*>(buffer.data())[i];
      if (std::string(d.pName) != "Zentra Printer Driver") continue;
      // The dependent files are one block of strings, each ended by a null, with an empty string
      // at the end. Stepping by the length plus one lands on the next name: from "a.dll" the
      // pointer moves on by 6.
      for (const char* at = d.pDependentFiles; *at; at += strlen(at) + 1)
        names.push_back(fs::path(at).filename().string());
    }
    return names;
  }
};

TEST_P(Install, PutsTheFilesDriversPrintersAndEntriesOfTheSystemInPlace) {
  const InstallCase& c = GetParam();
  Use(c.winver);
  const bool nt = std::string(c.winver) != "95";
  const char* environment = nt ? "Windows NT x86" : "Windows 4.0";
  // The expectations are queued in the order in which the setup brings up its windows: choice,
  // progress, result message, restart question.
  ExpectChoice(zt::setup::kInstallButton);
  ExpectProgress();
  ExpectMessage(c.result);
  ExpectRestartQuestion();
  EXPECT_EQ(DialogMode(), 1);

  EXPECT_EQ(SystemFiles(), c.system_files);
  EXPECT_EQ(FilesIn(SpoolDir("prtprocs", environment)), c.processor_files);
  EXPECT_EQ(FilesIn(SpoolDir("drivers", environment)), c.driver_files);
  EXPECT_EQ(Printers(), c.printers);
  EXPECT_EQ(Drivers(environment), (std::vector<std::string>{"Zentra Printer Driver", "Zentra Telex Driver"}));
  EXPECT_EQ(FaxDependents(environment), c.fax_dependents);
  EXPECT_EQ(Processors(), std::vector<std::string>{"zntprint"});
  const char* uninstall = zt::setup::kUninstallKey;
  EXPECT_EQ(RegText(uninstall, "DisplayName"), "Zentra Printer driver ");
  EXPECT_EQ(RegText(uninstall, "UninstallString"), machine_.SystemDir() + "/rmpdset.exe");
  const std::string catalog = ReadFileBytes(machine_.SystemDir() + "/pdsetup.apd");
  EXPECT_NE(catalog.find("ProductName: Zentra Printer driver\n"), std::string::npos) << "the brand word for its @";
  if (nt) {
    EXPECT_EQ(RegText(zt::setup::kRunKey, "zntPRINT"), machine_.SystemDir() + "/kelbory.exe") << "by its full path";
    EXPECT_EQ(MailerLog(), "kelbory.exe | " + machine_.SystemDir() + "\n") << "the print server started";
  } else {
    EXPECT_EQ(RegText(zt::setup::kRunKey, "zntPRINT"), "<missing>");
  }
  // The starting text and the default differ so that a failure tells its cause: "unset" means the
  // call wrote nothing, "missing" means there is no entry. Eight bytes just hold the seven letters
  // of "missing" and its null.
  char port[8] = "unset";
  GetProfileString("ports", "NUL:", "missing", port, sizeof port);
  EXPECT_STREQ(port, "");
}

INSTANTIATE_TEST_SUITE_P(Systems, Install, ::testing::ValuesIn(kInstalls),
                         [](const ::testing::TestParamInfo<InstallCase>& info) { return info.param.what; });

TEST_F(PrinterSetup, APrintProcessorThatCannotLoadAsksForTheFaxClientAndFailsTheInstall) {
  Use("NT 5.1");
  // Overwrites the library in the folder that NT 5.1 installs from with plain text, so the file is
  // present and can be copied but cannot be loaded.
  WriteFileBytes(machine_.Media() + "/W2K/zntprint.dll", "no library\n");
  ExpectChoice(zt::setup::kInstallButton);
  ExpectProgress();
  ExpectMessage("Please install the fax client first.");
  // Ignore is the answer that lets the setup go on to its closing message; the install still
  // counts as failed and DialogMode returns 0.
  Boxes().ExpectBox("The printer drivers cannot be installed.\r\n" + SystemText(ERROR_DLL_NOT_FOUND),
                    MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_SETFOREGROUND, IDIGNORE, {}, kInstallCaption);
  ExpectMessage("Zentra Printer driver could not be installed.");
  ExpectRestartQuestion();
  EXPECT_EQ(DialogMode(), 0);
  EXPECT_TRUE(Processors().empty());
  EXPECT_TRUE(Printers().empty());
}

// ---- What an earlier installation left

// On NT 5 the drivers go with their files, before it the files by name.
class OldInstallation : public PrinterSetup, public ::testing::WithParamInterface<const char*> {};

TEST_P(OldInstallation, GoesWithThePrintServerClosedWhateverTheNumberOfOtherPrinters) {
  Use(GetParam());
  ASSERT_NO_FATAL_FAILURE(SeedProcessor());
  // The other printers use this processor, so replacing zntprint does not concern them and they
  // have to survive.
  ASSERT_NO_FATAL_FAILURE(SeedProcessor("winprint"));
  ASSERT_NO_FATAL_FAILURE(SeedDriver("Windows NT x86", "FAX Bitmap Driver", "zentrapd.dll"));
  // A loose file that no seeded driver refers to, unlike zentrapd.dll, which belongs to the FAX
  // Bitmap Driver. Both must be gone at the end.
  WriteFileBytes(SpoolDir("drivers", nullptr) + "/zentlx95.dll", "the predecessor's telex driver");
  ASSERT_NO_FATAL_FAILURE(SeedDriver("Windows NT x86", "Other Driver", "other.dll"));
  ASSERT_NO_FATAL_FAILURE(SeedPrinter("Old Fax", "FAX Bitmap Driver", "NUL:"));
  // More printers than a list of 16 KB holds.
  std::vector<std::string> others;
  // Each name has 8 + 3 + 200 = 211 characters and each port 154. With the driver and processor
  // names and the nulls that is 389 bytes a printer, 15,560 for 40, and the structures themselves
  // take a level 2 list past 16,384.
  for (int i = 0; i < 40; ++i) {
    others.push_back("Printer " + std::to_string(100 + i) + std::string(200, 'x'));
    ASSERT_NO_FATAL_FAILURE(SeedPrinter(others.back(), "Other Driver", "LPT" + std::string(150, 'p') + ":", "winprint"));
  }
  ProcessPipe server;
  ASSERT_TRUE(ProcessStartPiped({ZT_PUBLISHED_WINDOW, "KelboryClass"}, true, &server));
  char said[16] = {};
  // Waits until the child reports that its window is published; without this the setup could look
  // for the old print server before there is a window to find. Reading one byte less than the
  // zeroed buffer holds keeps the text terminated.
  ASSERT_GT(read(server.fd, said, sizeof said - 1), 0);
  close(server.fd);
  ASSERT_STREQ(said, "ready\n") << "the old print server runs";

  ExpectChoice(zt::setup::kInstallButton);
  ExpectProgress();
  ExpectMessage("Zentra Printer driver has been installed.");
  ExpectRestartQuestion();
  EXPECT_EQ(DialogMode(), 1);

  // The exit code tells how the window was closed: the same helper program ends with 10 after
  // WM_CLOSE in the connector's removal test.
  EXPECT_EQ(ProcessWait(server.pid), 11) << "closed by SC_CLOSE to its window";
  std::vector<std::string> printers;
  // Cuts the lines of the other printers back to their names. The new Zentra lines do not contain
  // the searched text, so find returns npos and substr keeps them whole, which is why expected
  // holds names for the first kind and full lines for the second.
  for (const std::string& p : Printers()) printers.push_back(p.substr(0, p.find(" Other Driver")));
  std::vector<std::string> expected = others;
  expected.push_back("Zentra Printer Driver Zentra Printer Driver NUL: zntprint RAW 4162");
  expected.push_back("Zentra Telex Driver Zentra Telex Driver NUL: zntprint RAW 4162");
  std::sort(expected.begin(), expected.end());
  std::sort(printers.begin(), printers.end());
  EXPECT_EQ(printers, expected) << "every other printer kept, the predecessor's gone";
  const std::vector<std::string> drivers = Drivers(nullptr);
  EXPECT_EQ(std::count(drivers.begin(), drivers.end(), "FAX Bitmap Driver"), 0);
  EXPECT_EQ(std::count(drivers.begin(), drivers.end(), "Other Driver"), 1);
  for (const char* file : {"zentrapd.dll", "zentlx95.dll"})
    EXPECT_FALSE(fs::exists(SpoolDir("drivers", nullptr) + "/" + file)) << file;
  EXPECT_TRUE(fs::exists(SpoolDir("drivers", nullptr) + "/other.dll"));
  EXPECT_EQ(MailerLog(), "kelbory.exe | " + machine_.SystemDir() + "\n") << "the new print server started";
}

INSTANTIATE_TEST_SUITE_P(Systems, OldInstallation, ::testing::Values("NT 5.1", "NT 4.0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "NT 4.0" ? "NT4" : "NT5";
                         });

TEST_F(PrinterSetup, RemoveWithoutThePrintProcessorDoesNothingAndSaysNothing) {
  Use("NT 5.1");
  ASSERT_NO_FATAL_FAILURE(SeedDriver("Windows NT x86", "Zentra Printer Driver", "zentra.dll"));
  // Neither progress nor a message is queued after the click on Remove, only the restart question.
  // The driver is seeded without its print processor, and the run ends with the action back at
  // kNothing.
  ExpectChoice(zt::setup::kRemoveButton);
  ExpectRestartQuestion();
  EXPECT_EQ(DialogMode(), 1);
  EXPECT_EQ(ThisRun().action, zt::setup::kNothing);
  EXPECT_EQ(Drivers(nullptr), std::vector<std::string>{"Zentra Printer Driver"}) << "nothing removed";
}

// ---- Removal

struct RemovalCase {
  const char* winver;
  // Used only as the name of the test; the folder itself plays no part in the checks.
  const char* subdir;
  std::vector<std::string> driver_files_left;  // those the drivers' removal keeps
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.winver; }

class Removal : public PrinterSetup, public ::testing::WithParamInterface<RemovalCase> {
 protected:
  // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT here returns from the
  // helper alone and the test would go on with a half-installed machine.
  void InstallByDialogs() {
    ExpectChoice(zt::setup::kInstallButton);
    ExpectProgress();
    ExpectMessage("Zentra Printer driver has been installed.");
    ExpectRestartQuestion();
    ASSERT_EQ(DialogMode(), 1);
    ASSERT_EQ(MailerLog(), "kelbory.exe | " + machine_.SystemDir() + "\n");
    // Clears the results of the install so that the next DialogMode starts from a fresh run.
    zt::setup::ThisRun() = zt::setup::PrinterRun{};
  }
};

TEST_P(Removal, BothWaysTakeTheSameFiles) {
  const RemovalCase& c = GetParam();
  Use(c.winver);
  ASSERT_NO_FATAL_FAILURE(InstallByDialogs());
  ExpectChoice(zt::setup::kRemoveButton);
  ExpectProgress();
  ExpectMessage("Zentra Printer driver has been removed.");
  ExpectRestartQuestion();
  EXPECT_EQ(DialogMode(), 1);
  // Taken after the removal by dialogs, as the reference for what the uninstall copy may leave
  // behind.
  const std::vector<std::string> interactive = FilesIn(machine_.WindowsDir());

  // Again, and removed by the uninstall copy, run as the uninstall entry
  // runs it, in a process of its own. The machine's spooler stays the
  // test's; the copy's own stop and start reach a service that lingers.
  zt::setup::ThisRun() = zt::setup::PrinterRun{};
  // The second install has to start like the first: default state, and the media as the setup's
  // own folder.
  zt::setup::State() = zt::setup::InstallState{};
  zt::setup::SetOwnFolder(machine_.Media());
  ASSERT_NO_FATAL_FAILURE(InstallByDialogs());
  ASSERT_TRUE(ServiceTableAdd("spooler", {ZT_MAILER_STANDIN, "--service"}, {}));
  const std::string copy = machine_.SystemDir() + "/rmpdset.exe";
  ProcessPipe out;
  ASSERT_TRUE(ProcessStartReading({copy}, "", ProcessErrors::kDiscard, &out));
  char buffer[4096];
  // Reads until the child closes its end, so the copy cannot block on a full pipe and is done
  // writing before its exit code is collected.
  while (read(out.fd, buffer, sizeof buffer) > 0) {
  }
  close(out.fd);
  EXPECT_EQ(ProcessWait(out.pid), 1);

  std::vector<std::string> expected = interactive;
  // Removal by dialogs may leave the uninstall copy and its catalog behind, while the copy takes
  // both away. Apart from these two files the folders must match.
  std::erase(expected, "system32/pdsetup.apd");
  std::erase(expected, "system32/rmpdset.exe");
  EXPECT_EQ(FilesIn(machine_.WindowsDir()), expected) << "the same files, its own copy and catalog";
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_FALSE(fs::exists(machine_.SystemDir() + "/kelbory.exe"));
  EXPECT_FALSE(fs::exists(machine_.SystemDir() + "/zntdrv32.dll"));
  EXPECT_FALSE(fs::exists(SpoolDir("prtprocs", nullptr) + "/zntprint.dll"));
  EXPECT_EQ(FilesIn(SpoolDir("drivers", nullptr)), c.driver_files_left);
  EXPECT_TRUE(Printers().empty());
  EXPECT_TRUE(Processors().empty());
  EXPECT_TRUE(Drivers(nullptr).empty());
  EXPECT_EQ(RegText(zt::setup::kUninstallKey, "DisplayName"), "<missing>");
  EXPECT_EQ(RegText(zt::setup::kRunKey, "zntPRINT"), "<missing>");
}

// On NT 4.0 three rasdd files stay in the driver folder after the removal; on NT 5.1 the folder
// must be empty.
INSTANTIATE_TEST_SUITE_P(Systems, Removal,
                         ::testing::Values(RemovalCase{"NT 5.1", "W2K", {}},
                                           RemovalCase{"NT 4.0", "nt_40", {"rasdd.dll", "rasddui.dll", "rasddui.hlp"}}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.subdir; });

}  // namespace
