// Ports as EnumPorts lists them: what a monitor says of each, the level 1
// and 2 records they are packed into and their form on the spooler's
// socket. Shared by the spooler and the printing programs' side.
#ifndef ZT_PLATFORM_SPOOL_PORT_INFO_H
#define ZT_PLATFORM_SPOOL_PORT_INFO_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/spool/monitor_types.h"

namespace zt_spool {

struct PortEntry {
  std::u16string name;
  std::u16string monitor;
  std::u16string description;
  DWORD type = 0;
};

// EnumPorts' checks: FALSE with ERROR_INVALID_PARAMETER without the counts,
// ERROR_INVALID_LEVEL for a level other than 1 and 2, ERROR_INVALID_NAME
// for another server. Clears *needed and *returned.
BOOL PortsQuery(LPCWSTR server, DWORD level, DWORD* needed, DWORD* returned);

// The records of level into buffer, strings packed from its end; with too
// small a buffer FALSE, ERROR_INSUFFICIENT_BUFFER, *needed the size and
// *returned 0.
BOOL PortsPack(const std::vector<PortEntry>& ports, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
               DWORD* returned);

// The same with ANSI records (PORT_INFO_1A, PORT_INFO_2A).
BOOL PortsPackAnsi(const std::vector<PortEntry>& ports, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
                   DWORD* returned);

std::string PortsEncode(const std::vector<PortEntry>& ports);
// False for a body that is not a list of ports.
bool PortsDecode(const std::string& body, std::vector<PortEntry>* ports);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
