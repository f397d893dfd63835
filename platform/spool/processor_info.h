// Print processors as EnumPrintProcessors lists them, the checks of the
// server and environment that the processor and monitor calls take, and
// the list's form on the spooler's socket. Shared by the spooler and the
// printing programs' side.
#ifndef ZT_PLATFORM_SPOOL_PROCESSOR_INFO_H
#define ZT_PLATFORM_SPOOL_PROCESSOR_INFO_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/spool/spool_types.h"

namespace zt_spool {

// The one environment this spooler has, as its configuration names it.
inline constexpr const char* kEnvironment = "Windows NT x86";

// Whether server and environment name this spooler (null or empty for
// either is this one): FALSE with ERROR_INVALID_NAME for another server,
// ERROR_INVALID_ENVIRONMENT for another environment.
BOOL LocalEnvironment(const char* server, const char* environment);

// Level 1 records of names into buffer, strings in the code page packed
// from its end; FALSE with ERROR_INVALID_LEVEL for another level, with too
// small a buffer ERROR_INSUFFICIENT_BUFFER, *needed the size, *returned 0.
BOOL ProcessorsPack(const std::vector<std::string>& names, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
                    DWORD* returned);

std::string NamesEncode(const std::vector<std::string>& names);
bool NamesDecode(const std::string& body, std::vector<std::string>* names);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
