// The port monitors the spooler has loaded and the documents it writes to
// their ports. Internal to the spooler.
#ifndef ZT_PLATFORM_SPOOL_PORT_MONITORS_H
#define ZT_PLATFORM_SPOOL_PORT_MONITORS_H
#pragma GCC visibility push(default)

#include <memory>
#include <string>
#include <vector>

#include "platform/spool/monitor_types.h"
#include "platform/spool/port_info.h"

namespace zt_spool {

// One document on a port, from StartDocPort to ClosePort.
class PortDocument {
 public:
  virtual ~PortDocument() = default;
  // Hands every byte to the port, in as many WritePort calls as it takes;
  // false with the monitor's last error.
  virtual bool Write(const BYTE* bytes, DWORD size) = 0;
  // EndDocPort and ClosePort.
  virtual bool End() = 0;
};

// Opens port for a job of printer: null (with the last error set) when the
// monitor refuses; an empty pointer with the last error 0 when no monitor
// serves the port.
std::unique_ptr<PortDocument> PortDocumentStart(const std::string& port, const std::string& printer, DWORD job_id,
                                                const std::string& document, bool* served);

struct Monitor;

// Loads the monitor at path as name without saving it (AddMonitor saves);
// *replaced (when asked for) is the one loaded under name before, if any.
BOOL MonitorLoad(const char* name, const char* path, std::shared_ptr<Monitor>* replaced = nullptr);

// Forgets every monitor (SpoolerReset); their libraries stay loaded.
void MonitorsForget();

// Every loaded monitor's ports at level 1 or 2; false with
// ERROR_INVALID_PARAMETER when a monitor's list does not hold together.
bool PortsDescribe(DWORD level, std::vector<PortEntry>* ports);

// Forgets the monitor and its saved entry, unless it serves one of
// ports_in_use (the printers' ports); FALSE with ERROR_UNKNOWN_PRINT_MONITOR,
// ERROR_PRINT_MONITOR_IN_USE or ERROR_CANTWRITE.
BOOL MonitorDelete(const std::string& name, const std::vector<std::string>& ports_in_use);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
