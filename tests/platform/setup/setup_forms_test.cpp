// The INFs the setups generate, one per form (the connector's modes on each
// system, the printer driver setup's systems, the port monitor's INF with
// AddReg), installed into a machine stand-in: exactly their files land in
// the system, print processor and printer driver folders.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/setup/inf_fixture.h"

namespace {

using zt::testing::InfInstall;
using zt::testing::Machine;

// The value picks the signature, the source folder names and the driver list. ConnectorInf puts
// kNT4 and kNT5 in the same "NT" folder and tells them apart only in [MAPI_Driver_Files], while
// PrinterDriverInf gives each of the three systems its own folder.
enum class System { k95, kNT4, kNT5 };

const char* Signature(System s) { return s == System::k95 ? "$Windows 95$" : "$Windows NT$"; }

// The connector setup's INF, as it writes it.
std::string ConnectorInf(System system, bool connector, bool via_server) {
  // These are folders on the media, written with the INF's backslash: k95 gives "95" and "95\ger".
  // FillMedia turns the backslash into a slash when it makes the files.
  const std::string data = system == System::k95 ? "95" : "NT";
  const std::string language = data + "\\ger";
  std::ostringstream o;
  o << "[Version]\nSignature=" << Signature(system) << "\nProvider=Velmora\n";
  o << "[Install_MAPI]\nCopyFiles=MAPI_Files, MAPI_PrintProc_Files, MAPI_Driver_Files\nDelFiles=RM_Files\n";
  // The trees expected in Forms() tie 78000 to the system directory, 78001 to kProc and 78002 to
  // kDrv. RM_Files has no entry here, and the delete test below expects its files to go from the
  // system directory.
  o << "[DestinationDirs]\nMAPI_Files=78000\nMAPI_PrintProc_Files=78001\nMAPI_Driver_Files=78002\n";
  o << "[MAPI_Files]\nztprnwnd.exe,,0x8\n";
  if (connector) o << "ztmapi32.dll,,0x8\n";
  if (via_server) o << "kovpr.dll,,0x8\n";
  // Either mode needs these three, so they are written once when at least one is on. ztprlib.dll
  // gets no line in [SourceDisksFiles], which is why the tests hand it to FillMedia as an extra
  // file.
  if (connector || via_server) o << "ztmspl32.dll,,0x8\nztprlib.dll,,0x8\nztprshtl.exe,,0x8\n";
  o << "[RM_Files]\n";
  // The delete list mirrors the copy list: an optional file is in exactly one of the two. With
  // connector on and via_server off only kovpr.dll is listed; with both on the section stays
  // empty. A file added to one list needs its counterpart here, or a change of mode would leave it
  // behind.
  if (!via_server) o << "kovpr.dll\n";
  if (!connector) o << "ztmapi32.dll\n";
  if (!connector && !via_server) o << "ztmspl32.dll\nztprshtl.exe\nztprlib.dll\n";
  // The target name comes first and the source name second, so ppr_x86.dll from the media is
  // installed as ztintppr.dll.
  o << "[MAPI_PrintProc_Files]\nztintppr.dll,ppr_x86.dll,,0x8\n";
  o << "[MAPI_Driver_Files]\n";
  // kNT5 takes neither branch. Its section keeps the header without any lines, so CopyFiles still
  // names a section that exists, and no file is expected in the driver folder.
  if (system == System::k95) {
    o << "unidrv.dll\nunidrv.hlp\nztintfpr.drv,internalfpr.drv,,0x4\n";
    if (connector) o << "ztinttpr.drv,internaltpr.drv,,0x4\n";
  } else if (system == System::kNT4) {
    o << "rasdd.dll\nrasddui.dll\nrasddui.hlp\nztintfpr.dll,internalfpr.dll,,0x4\n";
    if (connector) o << "ztinttpr.dll,internaltpr.dll,,0x4\n";
  }
  o << "[SourceDisksNames]\n1=\"MAPI Distribution Disk\"\n";
  o << "[SourceDisksFiles]\nztmapi32.dll=1\nztmspl32.dll=1\nztprshtl.exe=1\nztprnwnd.exe=1\nkovpr.dll=1\n";
  // The source list is the same for each mode and system apart from the folder, so it names more
  // files than a form copies. FillMedia makes them all, and the test can then notice a file that
  // was installed without being asked for.
  for (const char* f : {"ppr_x86.dll", "ppr_amd64.dll", "internalppr.dll", "internalfpr.drv", "internaltpr.drv"})
    o << f << "=1," << data << "\n";
  for (const char* f : {"unidrv.dll", "unidrv.hlp"}) o << f << "=1," << language << "\n";
  for (const char* f : {"internalfpr.dll", "internaltpr.dll"}) o << f << "=1," << data << "\n";
  for (const char* f : {"rasdd.dll", "rasddui.dll", "rasddui.hlp"}) o << f << "=1," << language << "\n";
  return o.str();
}

// The printer driver setup's INF, as it writes it.
std::string PrinterDriverInf(System system) {
  const std::string sub = system == System::k95 ? "95" : system == System::kNT4 ? "nt_40" : "W2K";
  const std::string language = sub + "\\ger";
  std::ostringstream o;
  o << "[Version]\nSignature=" << Signature(system) << "\nProvider=Velmora\n";
  o << "[Install_Printer]\nCopyFiles=Printer_Files, PrintProc_Files, Driver_Files\n";
  o << "[DestinationDirs]\nPrinter_Files=78000\nPrintProc_Files=78001\nDriver_Files=78002\n";
  o << "[Printer_Files]\n"
    << (system == System::k95 ? "ztdrvw32.dll,,0x4\ndorvmix.dll,,0x4\n" : "kelbory.exe,,0x4\nzntdrv32.dll,,0x4\n");
  o << "[PrintProc_Files]\nzntprint.dll,,0x4\n[Driver_Files]\n";
  std::vector<std::string> drivers;
  // The three conditions exclude each other, so exactly one fills the list. Names stand alone on
  // their lines because these files keep their source name.
  if (system == System::k95) drivers = {"unidrv.dll", "unidrv.hlp", "zentra.drv", "zentlx.drv"};
  if (system == System::kNT4) drivers = {"rasdd.dll", "rasddui.dll", "rasddui.hlp", "zentra.dll", "zentlx.dll"};
  if (system == System::kNT5)
    drivers = {"unidrv.dll", "unidrvui.dll", "unidrv.hlp", "unires.dll", "tty.dll", "ttyui.dll", "ttyui.hlp",
               "ttyres.dll", "zentra.gpd", "zentlx.gpd", "zentra.dll", "zentlx.ini", "stdnames.gpd"};
  for (const std::string& d : drivers) o << d << "\n";
  o << "[SourceDisksNames]\n1=\"Zentra Printer Driver Setup Disk\"\n";
  o << "[SourceDisksFiles]\nzntprint.dll=1," << sub << "\n";
  // Writes one source line per file into o, which it holds by reference. For example,
  // lines({"zentlx.dll"}, "nt_40") adds "zentlx.dll=1,nt_40".
  auto lines = [&](std::initializer_list<const char*> files, const std::string& folder) {
    for (const char* f : files) o << f << "=1," << folder << "\n";
  };
  if (system == System::k95) {
    lines({"dorvmix.dll", "ztdrvw32.dll", "zentra.drv", "zentlx.drv"}, sub);
    lines({"unidrv.dll", "unidrv.hlp"}, language);
  } else {
    lines({"zntdrv32.dll", "kelbory.exe", "zentra.dll"}, sub);
    if (system == System::kNT5) {
      lines({"zentlx.ini", "zentra.gpd", "zentlx.gpd", "stdnames.gpd"}, sub);
      lines({"unidrv.dll", "unidrvui.dll", "unidrv.hlp", "unires.dll", "tty.dll", "ttyui.dll", "ttyui.hlp",
             "ttyres.dll"},
            language);
    } else {
      lines({"zentlx.dll"}, sub);
      lines({"rasdd.dll", "rasddui.dll", "rasddui.hlp"}, language);
    }
  }
  return o.str();
}

// The port monitor's INF, as it comes with the monitor.
std::string PortMonitorInf() {
  // One INF serves both systems, and the install section that the caller names decides which DLL
  // is copied and registered. %MonitorKey% is replaced from [Strings], so the key there must stay
  // the same as the one the test reads back. DefaultDestDir covers both copy sections, as neither
  // has a destination of its own.
  return "[Version]\nSignature=\"$Chicago$\"\n\n"
         "[Portmon_Install.NT]\nCopyFiles=Monitor_NT\nAddReg=Monitor_Reg_NT\n"
         "[Portmon_Install.Win]\nCopyFiles=Monitor_95\nAddReg=Monitor_Reg_95\n"
         "[DestinationDirs]\nDefaultDestDir=11\n"
         "[Monitor_NT]\nztportnt.dll\n[Monitor_95]\nztport95.dll\n"
         "[Monitor_Reg_NT]\nHKLM,\"%MonitorKey%\",\"Driver\",,\"ztportnt.dll\"\n"
         "[Monitor_Reg_95]\nHKLM,\"%MonitorKey%\",\"Driver\",,\"ztport95.dll\"\n"
         "[SourceDisksNames]\n1=%Disk%,,,\n[SourceDisksFiles]\nztportnt.dll=1\nztport95.dll=1\n"
         "[Strings]\nDisk=\"Port Monitor Disk\"\n"
         "MonitorKey=\"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\FAX Postscript Port\"\n";
}

// Makes every file the INF's [SourceDisksFiles] names, plus extra ones at
// the media root, each holding its own relative path.
void FillMedia(const Machine& machine, const std::string& inf, const std::vector<std::string>& extra) {
  std::istringstream in(inf);
  std::string line;
  bool in_files = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      // Each header switches the flag, so the next section ends the file list. The header must
      // match exactly, with no trailing blanks.
      in_files = line == "[SourceDisksFiles]";
      continue;
    }
    if (!in_files || line.find('=') == std::string::npos) continue;
    const std::string name = line.substr(0, line.find('='));
    // The disk number between '=' and the comma is dropped. "unidrv.dll=1,95\ger" gives the folder
    // "95\ger" and in the end "95/ger/unidrv.dll"; "kovpr.dll=1" has no comma and lands at the
    // media root.
    const size_t comma = line.find(',');
    std::string folder = comma == std::string::npos ? "" : line.substr(comma + 1);
    for (char& c : folder)
      if (c == '\\') c = '/';
    const std::string relative = folder.empty() ? name : folder + "/" + name;
    // With the path as content, an installed file shows which source it came from even after it
    // was renamed.
    machine.AddSource(relative, relative);
  }
  for (const std::string& name : extra) machine.AddSource(name, name);
}

// One INF with the install call to make and the result to expect. The installed list is compared
// element by element with Machine::Tree, so it has to be complete and in path order. The
// copied_from list may be a sample or empty; it is meant for targets whose source folder or name
// is worth checking.
struct FormCase {
  const char* name;
  std::string inf;
  const char* section;
  UINT copy_flags;
  std::vector<std::string> installed;  // relative to the system directory
  std::vector<std::pair<std::string, std::string>> copied_from;  // target, its source's relative path
  const char* monitor_driver;  // the AddReg value expected, or null
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FormCase's namespace.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

// Both prefixes are relative to the system directory and use slashes, so they fit the entries of
// Machine::Tree and can also be appended to SystemDir() to read a file.
const std::string kProc = "spool/prtprocs/w32x86/";
const std::string kDrv = "spool/drivers/w32x86/";

// The connector cases each take a different mode: connector alone on NT4, server alone on NT5,
// neither on 95. In ConnectorNT4, for instance, via_server is off, so kovpr.dll must be absent
// although the media holds it.
std::vector<FormCase> Forms() {
  return {
      {"ConnectorNT4",
       ConnectorInf(System::kNT4, true, false),
       "Install_MAPI",
       16420,
       {kDrv + "rasdd.dll", kDrv + "rasddui.dll", kDrv + "rasddui.hlp", kDrv + "ztintfpr.dll", kDrv + "ztinttpr.dll",
        kProc + "ztintppr.dll", "ztmapi32.dll", "ztmspl32.dll", "ztprlib.dll", "ztprnwnd.exe", "ztprshtl.exe"},
       {{kProc + "ztintppr.dll", "NT/ppr_x86.dll"}, {kDrv + "rasdd.dll", "NT/ger/rasdd.dll"},
        {kDrv + "ztinttpr.dll", "NT/internaltpr.dll"}},
       nullptr},
      {"ConnectorPrinterOnlyViaServerNT5",
       ConnectorInf(System::kNT5, false, true),
       "Install_MAPI",
       16420,
       {"kovpr.dll", kProc + "ztintppr.dll", "ztmspl32.dll", "ztprlib.dll", "ztprnwnd.exe", "ztprshtl.exe"},
       {{"kovpr.dll", "kovpr.dll"}},
       nullptr},
      {"ConnectorPrinterOnly95",
       ConnectorInf(System::k95, false, false),
       "Install_MAPI",
       16420,
       {kDrv + "unidrv.dll", kDrv + "unidrv.hlp", kDrv + "ztintfpr.drv", kProc + "ztintppr.dll", "ztprnwnd.exe"},
       {{kDrv + "ztintfpr.drv", "95/internalfpr.drv"}, {kDrv + "unidrv.hlp", "95/ger/unidrv.hlp"}},
       nullptr},
      {"PrinterDriver95",
       PrinterDriverInf(System::k95),
       "Install_Printer",
       25120,
       {"dorvmix.dll", kDrv + "unidrv.dll", kDrv + "unidrv.hlp", kDrv + "zentlx.drv", kDrv + "zentra.drv",
        kProc + "zntprint.dll", "ztdrvw32.dll"},
       {{kProc + "zntprint.dll", "95/zntprint.dll"}},
       nullptr},
      {"PrinterDriverNT4",
       PrinterDriverInf(System::kNT4),
       "Install_Printer",
       25120,
       {"kelbory.exe", kDrv + "rasdd.dll", kDrv + "rasddui.dll", kDrv + "rasddui.hlp", kDrv + "zentlx.dll",
        kDrv + "zentra.dll", kProc + "zntprint.dll", "zntdrv32.dll"},
       {{kDrv + "rasddui.hlp", "nt_40/ger/rasddui.hlp"}},
       nullptr},
      {"PrinterDriverNT5",
       PrinterDriverInf(System::kNT5),
       "Install_Printer",
       25120,
       {"kelbory.exe", kDrv + "stdnames.gpd", kDrv + "tty.dll", kDrv + "ttyres.dll", kDrv + "ttyui.dll",
        kDrv + "ttyui.hlp", kDrv + "unidrv.dll", kDrv + "unidrv.hlp", kDrv + "unidrvui.dll", kDrv + "unires.dll",
        kDrv + "zentlx.gpd", kDrv + "zentlx.ini", kDrv + "zentra.dll", kDrv + "zentra.gpd", kProc + "zntprint.dll",
        "zntdrv32.dll"},
       {{kDrv + "zentra.gpd", "W2K/zentra.gpd"}, {kDrv + "unires.dll", "W2K/ger/unires.dll"}},
       nullptr},
      {"PortMonitorNT", PortMonitorInf(), "Portmon_Install.NT", 16384, {"ztportnt.dll"}, {}, "ztportnt.dll"},
      {"PortMonitor95", PortMonitorInf(), "Portmon_Install.Win", 16384, {"ztport95.dll"}, {}, "ztport95.dll"},
  };
}

// The parameter is added in a subclass so that InfInstall itself remains usable with plain TEST_F,
// as the last test here does.
class SetupForms : public InfInstall, public ::testing::WithParamInterface<FormCase> {};

TEST_P(SetupForms, InstallExactlyTheirFiles) {
  const FormCase& form = GetParam();
  // The media must be filled before the install copies from it. Only the connector's INF can ask
  // for ztprlib.dll; for the other forms it is one more file that must not be installed.
  FillMedia(machine_, form.inf, {"ztprlib.dll"});
  ASSERT_TRUE(Open(form.inf));
  const UINT flags = form.monitor_driver ? 31 : SPINST_ALL;
  ASSERT_TRUE(Install(form.section, flags, form.copy_flags)) << GetLastError();
  // The whole tree is compared, so a surplus file fails the test just as a missing one does.
  EXPECT_EQ(Machine::Tree(machine_.SystemDir()), form.installed);
  // In ConnectorNT4 the target ztintppr.dll must hold the text "NT/ppr_x86.dll", which proves both
  // the folder and the renaming.
  for (const auto& [target, source] : form.copied_from)
    EXPECT_EQ(ReadFileBytes(machine_.SystemDir() + "/" + target), source) << target;
  if (form.monitor_driver) {
    EXPECT_EQ(RegText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\FAX Postscript Port",
                      "Driver"),
              form.monitor_driver);
  }
  // An install that had to ask the user something would have left a record here.
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Generated, SetupForms, ::testing::ValuesIn(Forms()),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; });

TEST_F(InfInstall, TheConnectorsDeleteSectionRemovesWhatAModeNoLongerNeeds) {
  // With both modes off, [RM_Files] lists all five optional files, the same five that are planted
  // below.
  const std::string inf = ConnectorInf(System::kNT5, false, false);
  FillMedia(machine_, inf, {"ztprlib.dll"});
  for (const char* old : {"kovpr.dll", "ztmapi32.dll", "ztmspl32.dll", "ztprshtl.exe", "ztprlib.dll"})
    WriteFileBytes(machine_.SystemDir() + "/" + old, "from the last installation");
  ASSERT_TRUE(Open(inf));
  ASSERT_TRUE(Install("Install_MAPI", SPINST_ALL, 16420)) << GetLastError();
  // NT5 has no driver files and neither mode is on, so only the print processor and the one
  // unconditional program remain.
  EXPECT_EQ(Machine::Tree(machine_.SystemDir()),
            (std::vector<std::string>{kProc + "ztintppr.dll", "ztprnwnd.exe"}));
}

}  // namespace
