// The INF the printer driver setup writes for its files: which of them go
// into the system, print processor and printer driver folders, and where
// below the setup's folder each one lies, for the running system.
#include <string>

#include "setup/install/inf_lines.h"
#include "setup/printer/printer_setup.h"

namespace zt::setup {
namespace {

// When a line is written.
enum class When { kAlways, k95, kNT, kNT5, kNTBefore5 };

// The "%s" of a line: nothing, the driver subdirectory or its language
// folder.
enum class Fill { kNone, kSubdir, kLanguage };

using Line = InfLine<When, Fill>;

// The order of the lines is the order of the INF, and an entry belongs to the nearest section
// header above it. A file named in one of the three copy sections also needs a line under
// [SourceDisksFiles] that applies to the same systems, or its source folder is unknown. One kNT
// line there can serve two copy lines: zentra.dll is listed for kNTBefore5 and for kNT5. The files
// that DriversOf names for a system have to be among its [Driver_Files].
const Line kLines[] = {
    {"[Version]"},
    {"Signature=$Windows 95$", When::k95},
    {"Signature=$Windows NT$", When::kNT},
    {"Provider=Velmora"},
    {"[Install_Printer]"},
    {"CopyFiles=Printer_Files, PrintProc_Files, Driver_Files"},
    {"[DestinationDirs]"},
    {"Printer_Files=78000"},
    {"PrintProc_Files=78001"},
    {"Driver_Files=78002"},
    {"[Printer_Files]"},
    {"ztdrvw32.dll,,0x4", When::k95},
    {"dorvmix.dll,,0x4", When::k95},
    {"kelbory.exe,,0x4", When::kNT},
    {"zntdrv32.dll,,0x4", When::kNT},
    {"[PrintProc_Files]"},
    {"zntprint.dll,,0x4"},
    {"[Driver_Files]"},
    {"unidrv.dll", When::k95},
    {"unidrv.hlp", When::k95},
    {"zentra.drv", When::k95},
    {"zentlx.drv", When::k95},
    {"rasdd.dll", When::kNTBefore5},
    {"rasddui.dll", When::kNTBefore5},
    {"rasddui.hlp", When::kNTBefore5},
    {"zentra.dll", When::kNTBefore5},
    {"zentlx.dll", When::kNTBefore5},
    {"unidrv.dll", When::kNT5},
    {"unidrvui.dll", When::kNT5},
    {"unidrv.hlp", When::kNT5},
    {"unires.dll", When::kNT5},
    {"tty.dll", When::kNT5},
    {"ttyui.dll", When::kNT5},
    {"ttyui.hlp", When::kNT5},
    {"ttyres.dll", When::kNT5},
    {"zentra.gpd", When::kNT5},
    {"zentlx.gpd", When::kNT5},
    {"zentra.dll", When::kNT5},
    {"zentlx.ini", When::kNT5},
    {"stdnames.gpd", When::kNT5},
    {"[SourceDisksNames]"},
    {"1=\"Zentra Printer Driver Setup Disk\""},
    {"[SourceDisksFiles]"},
    {"zntprint.dll=1,%s", When::kAlways, Fill::kSubdir},
    {"dorvmix.dll=1,%s", When::k95, Fill::kSubdir},
    {"ztdrvw32.dll=1,%s", When::k95, Fill::kSubdir},
    {"zentra.drv=1,%s", When::k95, Fill::kSubdir},
    {"zentlx.drv=1,%s", When::k95, Fill::kSubdir},
    {"unidrv.dll=1,%s", When::k95, Fill::kLanguage},
    {"unidrv.hlp=1,%s", When::k95, Fill::kLanguage},
    {"zntdrv32.dll=1,%s", When::kNT, Fill::kSubdir},
    {"kelbory.exe=1,%s", When::kNT, Fill::kSubdir},
    {"zentra.dll=1,%s", When::kNT, Fill::kSubdir},
    {"zentlx.ini=1,%s", When::kNT5, Fill::kSubdir},
    {"zentra.gpd=1,%s", When::kNT5, Fill::kSubdir},
    {"zentlx.gpd=1,%s", When::kNT5, Fill::kSubdir},
    {"stdnames.gpd=1,%s", When::kNT5, Fill::kSubdir},
    {"unidrv.dll=1,%s", When::kNT5, Fill::kLanguage},
    {"unidrvui.dll=1,%s", When::kNT5, Fill::kLanguage},
    {"unidrv.hlp=1,%s", When::kNT5, Fill::kLanguage},
    {"unires.dll=1,%s", When::kNT5, Fill::kLanguage},
    {"tty.dll=1,%s", When::kNT5, Fill::kLanguage},
    {"ttyui.dll=1,%s", When::kNT5, Fill::kLanguage},
    {"ttyui.hlp=1,%s", When::kNT5, Fill::kLanguage},
    {"ttyres.dll=1,%s", When::kNT5, Fill::kLanguage},
    {"zentlx.dll=1,%s", When::kNTBefore5, Fill::kSubdir},
    {"rasdd.dll=1,%s", When::kNTBefore5, Fill::kLanguage},
    {"rasddui.dll=1,%s", When::kNTBefore5, Fill::kLanguage},
    {"rasddui.hlp=1,%s", When::kNTBefore5, Fill::kLanguage},
};

// The conditions overlap: kNT4 takes the lines marked kAlways, kNT and kNTBefore5, while kNT5
// takes kAlways, kNT and kNT5. A file for the whole NT family therefore needs one kNT line, not
// two.
bool Applies(When when, System system) {
  const bool w95 = system == System::kWindows95, nt5 = system == System::kNT5;
  switch (when) {
    case When::kAlways: return true;
    case When::k95: return w95;
    // Everything but Windows 95 counts as NT, so a new System value would get these lines and the
    // kNTBefore5 ones unless the tests here are changed.
    case When::kNT: return !w95;
    case When::kNT5: return nt5;
    case When::kNTBefore5: return !w95 && !nt5;
  }
  // Reached only by a value outside the enumeration; such a line does not apply.
  return false;
}

}  // namespace

// The subdirectory is the one ReadSystem chose, so both arguments have to describe the same
// system: the first selects the lines, the second fills in their folders.
std::string PrinterInf(System system, const std::string& subdir, const std::string& language) {
  // With subdir "nt_40" and language "xx", the kSubdir line of zntprint.dll ends in "nt_40" and
  // the kLanguage line of rasdd.dll in "nt_40\xx". kNone would also get the language folder, but
  // its lines have no "%s" to fill.
  return InfText(
      kLines, [system](When when) { return Applies(when, system); },
      [&](Fill fill) { return fill == Fill::kSubdir ? subdir : subdir + "\\" + language; });
}

}  // namespace zt::setup
