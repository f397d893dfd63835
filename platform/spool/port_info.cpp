/*
 * Checks a port query, packs the listed ports into wide or ANSI records and carries the list over
 * the spooler's socket. PortsQuery has to pass before packing, as the packers write *needed and
 * *returned unchecked and treat a level other than 1 as level 2. Both packers measure everything
 * before they write: records fill the buffer from its start and texts from its end, and at the
 * exact size the two meet.
 */
#include "platform/spool/port_info.h"

#include <array>
#include <cstring>

#include "platform/com/ansi.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/spool_wire.h"

namespace zt_spool {

BOOL PortsQuery(LPCWSTR server, DWORD level, DWORD* needed, DWORD* returned) {
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (level != 1 && level != 2) return Fail(ERROR_INVALID_LEVEL);
  // A null or empty server name stands for this machine.
  if (server && *server) return Fail(ERROR_INVALID_NAME);
  return TRUE;
}

BOOL PortsPack(const std::vector<PortEntry>& ports, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
               DWORD* returned) {
  const size_t entry = level == 1 ? sizeof(PORT_INFO_1W) : sizeof(PORT_INFO_2W);
  size_t total = ports.size() * entry;
  for (const PortEntry& port : ports) {
    // Two bytes per UTF-16 unit, terminator included. At level 2 with 8-byte pointers, "COM1" with
    // "Local Port" as both monitor and description takes 32 + 10 + 22 + 22 = 86 bytes.
    total += (port.name.size() + 1) * 2;
    if (level == 2) total += (port.monitor.size() + 1 + port.description.size() + 1) * 2;
  }
  *needed = static_cast<DWORD>(total);
  *returned = 0;
  // An empty list fits any buffer, even none.
  if (total > 0 && (!buffer || size < total)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // From the end, kept on the even addresses UTF-16 needs (total is even).
  LPBYTE end = buffer ? buffer + (size & ~1u) : nullptr;
  // Each call moves end down, so the texts placed first lie highest.
  auto place = [&end](const std::u16string& text) { return PackBelow(&end, text); };
  for (size_t i = 0; i < ports.size(); ++i) {
    if (level == 1) {
      PORT_INFO_1W info{place(ports[i].name)};
      std::memcpy(buffer + i * entry, &info, sizeof info);
    } else {
      PORT_INFO_2W info{};
      info.pPortName = place(ports[i].name);
      info.pMonitorName = place(ports[i].monitor);
      info.pDescription = place(ports[i].description);
      info.fPortType = ports[i].type;
      std::memcpy(buffer + i * entry, &info, sizeof info);
    }
  }
  *returned = static_cast<DWORD>(ports.size());
  return TRUE;
}

BOOL PortsPackAnsi(const std::vector<PortEntry>& ports, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed,
                   DWORD* returned) {
  const size_t entry = level == 1 ? sizeof(PORT_INFO_1A) : sizeof(PORT_INFO_2A);
  // Converted once and kept: the ANSI length can differ from the UTF-16 one, and the texts
  // measured must be the texts written.
  std::vector<std::array<std::string, 3>> texts;
  size_t total = ports.size() * entry;
  for (const PortEntry& port : ports) {
    texts.push_back({zt::com::WideToAnsi(port.name), zt::com::WideToAnsi(port.monitor),
                     zt::com::WideToAnsi(port.description)});
    total += texts.back()[0].size() + 1;
    if (level == 2) total += texts.back()[1].size() + 1 + texts.back()[2].size() + 1;
  }
  *needed = static_cast<DWORD>(total);
  *returned = 0;
  if (total > 0 && (!buffer || size < total)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // Bytes need no even address, so an odd size is used to its last byte.
  LPBYTE end = buffer ? buffer + size : nullptr;
  for (size_t i = 0; i < ports.size(); ++i) {
    if (level == 1) {
      PORT_INFO_1A info{PackBelow(&end, texts[i][0])};
      std::memcpy(buffer + i * entry, &info, sizeof info);
    } else {
      PORT_INFO_2A info{};
      info.pPortName = PackBelow(&end, texts[i][0]);
      info.pMonitorName = PackBelow(&end, texts[i][1]);
      info.pDescription = PackBelow(&end, texts[i][2]);
      info.fPortType = ports[i].type;
      std::memcpy(buffer + i * entry, &info, sizeof info);
    }
  }
  *returned = static_cast<DWORD>(ports.size());
  return TRUE;
}

// count, then per port: type (4 bytes), name \0 monitor \0 description \0 (UTF-8).
std::string PortsEncode(const std::vector<PortEntry>& ports) {
  std::string body = WireWord(static_cast<std::uint32_t>(ports.size()));
  // Unlike in a job, the last text is terminated too, since another port may follow. With monitor
  // and description empty, a port "A" takes 4 + 2 + 1 + 1 = 8 bytes.
  for (const PortEntry& port : ports)
    body += WireWord(port.type) + zt::com::WideToUtf8(port.name) + '\0' + zt::com::WideToUtf8(port.monitor) + '\0' +
            zt::com::WideToUtf8(port.description) + '\0';
  return body;
}

bool PortsDecode(const std::string& body, std::vector<PortEntry>* ports) {
  return WireReadList(body, ports, [](const std::string& list, size_t* at, PortEntry* port) {
    std::string name, monitor, description;
    // Same order as PortsEncode; the texts are converted once all of them have been read.
    if (!WireReadWord(list, at, &port->type) || !WireReadText(list, at, &name) ||
        !WireReadText(list, at, &monitor) || !WireReadText(list, at, &description))
      return false;
    port->name = zt::com::Utf8ToWide(name);
    port->monitor = zt::com::Utf8ToWide(monitor);
    port->description = zt::com::Utf8ToWide(description);
    return true;
  });
}

}  // namespace zt_spool
