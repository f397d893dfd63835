/*
 * Builds the text of the INF that copies the connector's files and deletes those the chosen mode
 * does not want. One ordered table holds every possible line, each with a condition and a kind of
 * "%s" filling. ConnectorInf derives the folder names from the choice and passes the table to
 * InfText with two callbacks: Writes decides whether a condition holds, the other supplies the
 * filling.
 */
#include "setup/ztsetupw/connector_inf.h"

#include <string>

#include "setup/install/inf_lines.h"

namespace zt::setup {
namespace {

// When a line is written.
enum class When {
  kAlways,
  kConnector,          // connector and printer
  kViaServer,          // send via the server
  kConnectorOrServer,  // either
  kNotViaServer,
  kNotConnector,
  kNeither,
  k95,
  k95Connector,
  kNT,  // either NT system
  kNT4,
  kNT4Connector,
};

// The "%s" of a line: nothing, the architecture word, the data folder or
// its language folder.
enum class Fill { kNone, kArchitecture, kData, kLanguage };

using Line = InfLine<When, Fill>;

// The order matters, because an entry belongs to the section header above it. [RM_Files] mirrors
// the conditional lines of [MAPI_Files]: each file there has the opposite condition here, so
// changing the mode removes what the former one installed. With neither connector nor server, only
// ztprnwnd.exe is copied to that section's folder and all five others are listed for deletion. A
// file added under a condition needs its counterpart, and a line in [SourceDisksFiles], where the
// source names stand whatever the mode.
const Line kLines[] = {
    {"[Version]"},
    {"Signature=$Windows 95$", When::k95},
    {"Signature=$Windows NT$", When::kNT},
    {"Provider=Velmora"},
    {"[Install_MAPI]"},
    {"CopyFiles=MAPI_Files, MAPI_PrintProc_Files, MAPI_Driver_Files"},
    {"DelFiles=RM_Files"},
    {"[DestinationDirs]"},
    {"MAPI_Files=78000"},
    {"MAPI_PrintProc_Files=78001"},
    {"MAPI_Driver_Files=78002"},
    {"[MAPI_Files]"},
    {"ztprnwnd.exe,,0x8"},
    {"ztmapi32.dll,,0x8", When::kConnector},
    {"kovpr.dll,,0x8", When::kViaServer},
    {"ztmspl32.dll,,0x8", When::kConnectorOrServer},
    {"ztprlib.dll,,0x8", When::kConnectorOrServer},
    {"ztprshtl.exe,,0x8", When::kConnectorOrServer},
    {"[RM_Files]"},
    {"kovpr.dll", When::kNotViaServer},
    {"ztmapi32.dll", When::kNotConnector},
    {"ztmspl32.dll", When::kNeither},
    {"ztprshtl.exe", When::kNeither},
    {"ztprlib.dll", When::kNeither},
    {"[MAPI_PrintProc_Files]"},
    {"ztintppr.dll,ppr_%s.dll,,0x8", When::kAlways, Fill::kArchitecture},
    {"[MAPI_Driver_Files]"},
    {"unidrv.dll", When::k95},
    {"unidrv.hlp", When::k95},
    {"ztintfpr.drv,internalfpr.drv,,0x4", When::k95},
    {"ztinttpr.drv,internaltpr.drv,,0x4", When::k95Connector},
    {"rasdd.dll", When::kNT4},
    {"rasddui.dll", When::kNT4},
    {"rasddui.hlp", When::kNT4},
    {"ztintfpr.dll,internalfpr.dll,,0x4", When::kNT4},
    {"ztinttpr.dll,internaltpr.dll,,0x4", When::kNT4Connector},
    {"[SourceDisksNames]"},
    {"1=\"MAPI Distribution Disk\""},
    {"[SourceDisksFiles]"},
    {"ztmapi32.dll=1"},
    {"ztmspl32.dll=1"},
    {"ztprshtl.exe=1"},
    {"ztprnwnd.exe=1"},
    {"kovpr.dll=1"},
    {"ppr_x86.dll=1,%s", When::kAlways, Fill::kData},
    {"ppr_amd64.dll=1,%s", When::kAlways, Fill::kData},
    {"internalppr.dll=1,%s", When::kAlways, Fill::kData},
    {"internalfpr.drv=1,%s", When::kAlways, Fill::kData},
    {"internaltpr.drv=1,%s", When::kAlways, Fill::kData},
    {"unidrv.dll=1,%s", When::kAlways, Fill::kLanguage},
    {"unidrv.hlp=1,%s", When::kAlways, Fill::kLanguage},
    {"internalfpr.dll=1,%s", When::kAlways, Fill::kData},
    {"internaltpr.dll=1,%s", When::kAlways, Fill::kData},
    {"rasdd.dll=1,%s", When::kAlways, Fill::kLanguage},
    {"rasddui.dll=1,%s", When::kAlways, Fill::kLanguage},
    {"rasddui.hlp=1,%s", When::kAlways, Fill::kLanguage},
};

// kNT means anything but Windows 95, while kNT4 leaves NT 5 out. On NT 5 [MAPI_Driver_Files]
// therefore keeps its header but gets no entries.
bool Writes(When when, const InfChoice& c) {
  const bool w95 = c.system == SystemKind::kWindows95, nt4 = c.system == SystemKind::kNT4;
  switch (when) {
    case When::kAlways: return true;
    case When::kConnector: return c.connector;
    case When::kViaServer: return c.via_server;
    case When::kConnectorOrServer: return c.connector || c.via_server;
    case When::kNotViaServer: return !c.via_server;
    case When::kNotConnector: return !c.connector;
    case When::kNeither: return !c.connector && !c.via_server;
    case When::k95: return w95;
    case When::k95Connector: return w95 && c.connector;
    case When::kNT: return !w95;
    case When::kNT4: return nt4;
    case When::kNT4Connector: return nt4 && c.connector;
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new condition lacks its case.
  return false;
}

}  // namespace

std::string ConnectorInf(const InfChoice& c) {
  // Both NT systems share the "NT" folder. Windows 95 with "eng" gives "95" and "95\eng".
  const std::string data = c.system == SystemKind::kWindows95 ? "95" : "NT";
  const std::string language = data + "\\" + c.language;
  return InfText(
      kLines, [&c](When when) { return Writes(when, c); },
      [&](Fill fill) {
        // Whatever is not kArchitecture or kData gets the language folder, so a new Fill value
        // needs its own branch. The architecture "x86" turns "ppr_%s.dll" into "ppr_x86.dll", a
        // name that must also stand in [SourceDisksFiles].
        return fill == Fill::kArchitecture ? c.architecture : fill == Fill::kData ? data : language;
      });
}

}  // namespace zt::setup
