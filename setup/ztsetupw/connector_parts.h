// The pieces the connector setup's steps are made of.
#ifndef ZT_SETUP_ZTSETUPW_CONNECTOR_PARTS_H
#define ZT_SETUP_ZTSETUPW_CONNECTOR_PARTS_H

#include <string>

namespace zt::setup {

inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ztmapi32";
inline constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// A console line of `debug` (nothing without it).
void Say(const std::string& text);

// Removes the printers, drivers and print processor of an older
// installation and adds the "NUL:" port; never fails.
bool RemoveOldPrinters();

// Copies the uninstall copy, writes the registry entries, installs the files
// with the generated INF and writes the two catalogs.
bool InstallFiles();

// Adds the print processor, the fax printer's driver, the port and the two
// printers.
bool InstallDriver();

// Removes the connector's services from the system's mapisvc.inf and writes
// them into the mail client's.
bool InstallConnector();

// Removes every service section the connector ever wrote from mapisvc.inf.
void RemoveConnectorSections(const std::string& mapisvc);

}  // namespace zt::setup

#endif
