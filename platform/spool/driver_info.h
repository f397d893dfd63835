// The spooler's folders, print processors registered by file name, and
// printer drivers as EnumPrinterDrivers lists them with their form on the
// spooler's socket. Shared by the spooler and the printing programs' side:
// the folders lie in the machine's Windows directory, which both see.
#ifndef ZT_PLATFORM_SPOOL_DRIVER_INFO_H
#define ZT_PLATFORM_SPOOL_DRIVER_INFO_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/spool/spool_config.h"
#include "platform/spool/spool_types.h"

namespace zt_spool {

// The environment's folder name ("w32x86", "win40") and its name as the
// configuration spells it; false with ERROR_INVALID_NAME for another server,
// ERROR_INVALID_ENVIRONMENT for another environment (null or empty is
// "Windows NT x86").
bool EnvironmentFolder(const char* server, const char* environment, std::string* name, std::string* canonical);

// The Windows directory's "system32/spool/<kind>/<environment folder>".
std::string SpoolFolder(const char* kind, const std::string& environment_folder);

// A plain file name: not empty, no folder, not "." or "..".
bool PlainName(const std::string& name);

// EnumPrinterDrivers' checks: clears *needed and *returned; FALSE with
// ERROR_INVALID_PARAMETER without them, ERROR_INVALID_LEVEL, or the
// environment's error. *folder the environment's driver folder,
// *canonical its name.
BOOL DriversQuery(const char* server, const char* environment, DWORD level, DWORD* needed, DWORD* returned,
                  std::string* folder, std::string* canonical);

// The records of level (1 to 3) into buffer, the files as full paths in
// folder, strings packed from its end; with too small a buffer FALSE,
// ERROR_INSUFFICIENT_BUFFER, *needed the size and *returned 0.
BOOL DriversPack(const std::vector<DriverRecord>& drivers, const std::string& folder, DWORD level, LPBYTE buffer,
                 DWORD size, DWORD* needed, DWORD* returned);

// A driver as AddPrinterDriver takes it from a level 2 or 3 record, the
// names as given; false with ERROR_INVALID_LEVEL or ERROR_INVALID_PARAMETER.
bool DriverRecordOf(DWORD level, LPBYTE info, DriverRecord* driver);

std::string DriverRecordEncode(const DriverRecord& driver);
bool DriverRecordDecode(const std::string& body, DriverRecord* driver);
std::string DriversEncode(const std::vector<DriverRecord>& drivers);
bool DriversDecode(const std::string& body, std::vector<DriverRecord>* drivers);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
