// The printer user interface's add-driver entry, as setups start it through
// rundll32 ("printui.dll,PrintUIEntry /ia /m <model> /f <inf>"): the model's
// driver is installed from a printer INF. Of such an INF only this is read:
// [Manufacturer] ("name"=section), the manufacturer section's model line
// ("model"=install section), and the install section's DriverFile,
// DataFile (the section's name when missing), ConfigFile, HelpFile and
// CopyFiles, the files copied to the printer driver folder (directory id
// 66000; 66001 is the print processor folder, 66002 the system folder) from
// the INF's own folder.
#ifndef ZT_PLATFORM_SETUP_PRINTUI_H
#define ZT_PLATFORM_SETUP_PRINTUI_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/base/win_types.h"

// Runs the entry with its words (after "printui.dll,PrintUIEntry"); only
// "/ia" with "/m" and "/f" is known. 0 on success, else the Windows error
// (ERROR_INVALID_PARAMETER for other words, ERROR_UNKNOWN_PRINTER_DRIVER
// for a model the INF does not name, the INF's or the spooler's error).
DWORD PrintUIEntry(const std::vector<std::string>& words);

#pragma GCC visibility pop
#endif
