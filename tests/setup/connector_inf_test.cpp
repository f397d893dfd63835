// The connector setup's INF for each mode and system, line by line.
#include "setup/ztsetupw/connector_inf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zt::setup::ConnectorInf;
using zt::setup::InfChoice;
using zt::setup::SystemKind;

// Each expected text ends with this block. The string stops inside [SourceDisksFiles], with its
// line break, so that Sources can append further entries to that section. The entries here name
// only disk 1 and no subfolder, unlike the appended ones.
const std::string kSources =
    "[SourceDisksNames]\n1=\"MAPI Distribution Disk\"\n"
    "[SourceDisksFiles]\nztmapi32.dll=1\nztmspl32.dll=1\nztprshtl.exe=1\nztprnwnd.exe=1\nkovpr.dll=1\n";

// Builds the end of the INF from the two subfolders that vary. Sources("NT", "NT\\ger") turns
// ppr_x86.dll into "ppr_x86.dll=1,NT" and unidrv.dll into "unidrv.dll=1,NT\ger".
std::string Sources(const std::string& data, const std::string& language) {
  std::string s = kSources;
  // The two folders alternate over four loops because the whole text is compared, order included;
  // merging the loops with the same folder would move lines. Both architectures' processors are
  // listed in each case.
  for (const char* f : {"ppr_x86.dll", "ppr_amd64.dll", "internalppr.dll", "internalfpr.drv", "internaltpr.drv"})
    s += std::string(f) + "=1," + data + "\n";
  for (const char* f : {"unidrv.dll", "unidrv.hlp"}) s += std::string(f) + "=1," + language + "\n";
  for (const char* f : {"internalfpr.dll", "internaltpr.dll"}) s += std::string(f) + "=1," + data + "\n";
  for (const char* f : {"rasdd.dll", "rasddui.dll", "rasddui.hlp"}) s += std::string(f) + "=1," + language + "\n";
  return s;
}

// The part between [Version] and the first file list, equal in each case. [Version] stays outside
// because its signature changes with the system.
const std::string kHead =
    "[Install_MAPI]\nCopyFiles=MAPI_Files, MAPI_PrintProc_Files, MAPI_Driver_Files\nDelFiles=RM_Files\n"
    "[DestinationDirs]\nMAPI_Files=78000\nMAPI_PrintProc_Files=78001\nMAPI_Driver_Files=78002\n";

// The choice's two flags are connector, then via server. By mail, the connector copies
// ztmapi32.dll and lists kovpr.dll under [RM_Files]; the printer alone via the server does the
// reverse. The connector via the server needs both, so its [RM_Files] heading stands empty. For
// amd64 the source name changes to ppr_amd64.dll while the installed name stays ztintppr.dll.
TEST(ConnectorInf, EachModeAndSystemWritesItsLines) {
  struct Case {
    const char* what;
    InfChoice choice;
    std::string expected;
  } cases[] = {
      {"connector by mail on NT 5",
       {SystemKind::kNT5, true, false, "x86", "ger"},
       "[Version]\nSignature=$Windows NT$\nProvider=Velmora\n" + kHead +
           "[MAPI_Files]\nztprnwnd.exe,,0x8\nztmapi32.dll,,0x8\nztmspl32.dll,,0x8\nztprlib.dll,,0x8\n"
           "ztprshtl.exe,,0x8\n[RM_Files]\nkovpr.dll\n[MAPI_PrintProc_Files]\nztintppr.dll,ppr_x86.dll,,0x8\n"
           "[MAPI_Driver_Files]\n" +
           Sources("NT", "NT\\ger")},
      {"printer only via the server on Windows 98",
       {SystemKind::kWindows95, false, true, "x86", "eng"},
       "[Version]\nSignature=$Windows 95$\nProvider=Velmora\n" + kHead +
           "[MAPI_Files]\nztprnwnd.exe,,0x8\nkovpr.dll,,0x8\nztmspl32.dll,,0x8\nztprlib.dll,,0x8\n"
           "ztprshtl.exe,,0x8\n[RM_Files]\nztmapi32.dll\n[MAPI_PrintProc_Files]\nztintppr.dll,ppr_x86.dll,,0x8\n"
           "[MAPI_Driver_Files]\nunidrv.dll\nunidrv.hlp\nztintfpr.drv,internalfpr.drv,,0x4\n" +
           Sources("95", "95\\eng")},
      {"printer only by mail on NT 4, amd64",
       {SystemKind::kNT4, false, false, "amd64", "fre"},
       "[Version]\nSignature=$Windows NT$\nProvider=Velmora\n" + kHead +
           "[MAPI_Files]\nztprnwnd.exe,,0x8\n[RM_Files]\nkovpr.dll\nztmapi32.dll\nztmspl32.dll\nztprshtl.exe\n"
           "ztprlib.dll\n[MAPI_PrintProc_Files]\nztintppr.dll,ppr_amd64.dll,,0x8\n[MAPI_Driver_Files]\n"
           "rasdd.dll\nrasddui.dll\nrasddui.hlp\nztintfpr.dll,internalfpr.dll,,0x4\n" +
           Sources("NT", "NT\\fre")},
      {"connector via the server on NT 4",
       {SystemKind::kNT4, true, true, "x86", "ger"},
       "[Version]\nSignature=$Windows NT$\nProvider=Velmora\n" + kHead +
           "[MAPI_Files]\nztprnwnd.exe,,0x8\nztmapi32.dll,,0x8\nkovpr.dll,,0x8\nztmspl32.dll,,0x8\n"
           "ztprlib.dll,,0x8\nztprshtl.exe,,0x8\n[RM_Files]\n[MAPI_PrintProc_Files]\nztintppr.dll,ppr_x86.dll,,0x8\n"
           "[MAPI_Driver_Files]\nrasdd.dll\nrasddui.dll\nrasddui.hlp\nztintfpr.dll,internalfpr.dll,,0x4\n"
           "ztinttpr.dll,internaltpr.dll,,0x4\n" +
           Sources("NT", "NT\\ger")},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(ConnectorInf(c.choice), c.expected) << c.what;
}

}  // namespace
