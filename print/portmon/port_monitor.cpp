// The port monitor's entry points. Built twice from this source: with the
// wide table of InitializePrintMonitor (ztportnt) and, with ZT_PORT_ANSI,
// the older ANSI table of InitializeMonitorEx (ztport95).
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "common/rpc/rpc_runtime.h"
#include "platform/com/ansi.h"
#include "platform/spool/winspool.h"
#include "print/portmon/port_config.h"
#include "print/portmon/port_job.h"
#include "print/portmon/port_trace.h"
#include "print/portmon/settings.h"

namespace portmon {
namespace {

#ifdef ZT_PORT_ANSI
using Char = char;
using Text = LPSTR;
using Info1 = PORT_INFO_1A;
using Info2 = PORT_INFO_2A;
using Table = MONITORA;
std::u16string ToWide(const Char* text) { return zt::com::AnsiToWide(text ? text : ""); }
std::basic_string<Char> FromAnsi(const char* text) { return text; }
#else
using Char = char16_t;
using Text = LPWSTR;
using Info1 = PORT_INFO_1W;
using Info2 = PORT_INFO_2W;
using Table = MONITOR;
// A null name becomes an empty string, so the callers below can pass on whatever the spooler hands
// them.
std::u16string ToWide(const LPWSTR text) {
  const auto* wide = reinterpret_cast<const char16_t*>(text);
  return wide ? std::u16string(wide) : std::u16string();
}
std::basic_string<Char> FromAnsi(const char* text) { return zt::com::AnsiToWide(text); }
#endif

// The spooler always gets this size asked for, whatever the level.
constexpr DWORD kEnumNeeded = 1024;

// Guards the enumeration and the configuration; jobs never take it.
std::mutex g_section;

// Copies text behind the records, from the buffer's end backwards.
Text PackString(LPBYTE buffer, DWORD& end, const std::basic_string<Char>& text) {
  // The size includes the terminator. With end at 1024, "Postscript->FAX" takes 16 UTF-16 units or
  // 32 bytes and moves end to 992; at level 1 "Ascii->FAX" follows with 22 bytes and starts at
  // 970.
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(Char));
  end -= bytes;
  std::memcpy(buffer + end, text.c_str(), bytes);
  return reinterpret_cast<Text>(buffer + end);
}

// Lays out two records at the front of the buffer and their strings at its back, so the records'
// pointers lead into the same block. Both counts are set before the checks: a refused call still
// reports 1024 bytes needed and no ports returned.
BOOL EnumPorts(Text, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed, DWORD* returned) {
  std::lock_guard<std::mutex> hold(g_section);
  PORT_TRACE(kTraceDebug, "EnumPorts(%d, Buf = %d)\n", static_cast<int>(level), static_cast<int>(size));
  *returned = 0;
  *needed = kEnumNeeded;
  if (level != 1 && level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  if (!buffer || size < kEnumNeeded) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const std::basic_string<Char> ports[] = {FromAnsi(kPostScriptPort), FromAnsi(kTextPort)};
  // Counts down from 1024 and not from size, so a larger buffer stays untouched beyond that point.
  // Another port or a longer name has to keep records and strings together within these 1024
  // bytes.
  DWORD end = kEnumNeeded;
  for (int i = 0; i < 2; ++i) {
    if (level == 1) {
      auto* info = reinterpret_cast<Info1*>(buffer) + i;
      info->pName = PackString(buffer, end, ports[i]);
    } else {
      auto* info = reinterpret_cast<Info2*>(buffer) + i;
      info->pPortName = PackString(buffer, end, ports[i]);
      info->pMonitorName = PackString(buffer, end, FromAnsi("FAX Portmonitor"));
      info->pDescription = PackString(buffer, end, FromAnsi("FAX Server"));
      info->fPortType = PORT_TYPE_WRITE;
      info->Reserved = 0;
    }
  }
  *returned = 2;
  return TRUE;
}

// The handle is the PortRecord itself, which lives until ClosePort deletes it. Only the kind of
// port is settled here; the job's own state is filled in from JobStart on.
BOOL OpenPort(Text name, HANDLE* handle) {
  PORT_TRACE(kTraceDebug, "OpenPort(%s)\n", zt::com::WideToAnsi(ToWide(name)).c_str());
  auto* port = new (std::nothrow) PortRecord;
  if (!port) {
    PORT_TRACE(kTraceError, "malloc() failed, err = %lx\n", static_cast<unsigned long>(ERROR_NOT_ENOUGH_MEMORY));
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  // The match is exact, case included. Any other name, even an empty one, still opens, but as a
  // port that is not PostScript.
  port->postscript = ToWide(name) == zt::com::AnsiToWide(kPostScriptPort);
  *handle = port;
  return TRUE;
}

BOOL ClosePort(HANDLE handle) {
  PORT_TRACE(kTraceDebug, "ClosePort()\n");
  delete static_cast<PortRecord*>(handle);
  return TRUE;
}

// The level and the document info are ignored: a job is identified by its printer name and job id
// alone.
BOOL StartDocPort(HANDLE handle, Text printer, DWORD job_id, DWORD, LPBYTE) {
  return JobStart(*static_cast<PortRecord*>(handle), ToWide(printer), job_id);
}

BOOL WritePort(HANDLE handle, LPBYTE buffer, DWORD size, DWORD* written) {
  return JobWrite(*static_cast<PortRecord*>(handle), buffer, size, written);
}

// Nothing is ever read from the server: no bytes.
BOOL ReadPort(HANDLE, LPBYTE, DWORD, DWORD* read) {
  if (read) *read = 0;
  return TRUE;
}

BOOL EndDocPort(HANDLE handle) { return JobEnd(*static_cast<PortRecord*>(handle)); }

// The two ports are fixed in the code, so adding one is refused with access denied, just as
// DeletePort refuses to remove one.
BOOL AddPort(Text, HWND, Text) {
  PORT_TRACE(kTraceDebug, "AddPort()\n");
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

BOOL DeletePort(Text, HWND, Text) {
  PORT_TRACE(kTraceDebug, "DeletePort()\n");
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// Holds g_section until the dialog function returns, so EnumPorts waits that long. The result is
// TRUE however the dialog ended.
BOOL ConfigurePort(Text, HWND window, Text) {
  std::lock_guard<std::mutex> hold(g_section);
  RunConfigurationDialog(window);
  return TRUE;
}

// The monitor's RPC runtime: started with the first initialisation, ended
// when the library is unloaded.
struct Runtime {
  bool started = false;
  // Ends only a runtime that Initialize started; one that was already up when the monitor was
  // initialised is left to its owner.
  ~Runtime() {
    if (started) RpcCleanup();
  }
} g_runtime;

// A repeated call finds RPC running and skips that step, but reads the settings from the profile
// again.
void Initialize() {
  if (!RpcInitialised()) {
    RpcInit();
    g_runtime.started = true;
  }
  SettingsLoad();
}

}  // namespace
}  // namespace portmon

using namespace portmon;

#ifdef ZT_PORT_ANSI
// Copies the table into the caller's structure. The entries are positional, so their order must be
// that of MONITORA, with null where the monitor offers no function.
extern "C" __attribute__((visibility("default"))) BOOL InitializeMonitorEx(LPSTR, MONITORA* monitor) {
  PORT_TRACE(kTraceDebug, "InitializePrintMonitorEx()\n");
  Initialize();
  static const MONITORA table = {&EnumPorts, &OpenPort,   nullptr,        &StartDocPort, &WritePort,
                                 &ReadPort,  &EndDocPort, &ClosePort,     &AddPort,      nullptr,
                                 &ConfigurePort, &DeletePort, nullptr};
  if (monitor) *monitor = table;
  return TRUE;
}
#else
extern "C" __attribute__((visibility("default"))) MONITOREX* InitializePrintMonitor(LPWSTR) {
  PORT_TRACE(kTraceDebug, "InitializePrintMonitor()\n");
  Initialize();
  // Static because the caller receives its address and goes on using it after the return. The
  // leading size covers the MONITOR table alone, not the whole MONITOREX.
  static MONITOREX table = {sizeof(MONITOR),
                            {&EnumPorts, &OpenPort, nullptr, &StartDocPort, &WritePort, &ReadPort, &EndDocPort,
                             &ClosePort, &AddPort, nullptr, &ConfigurePort, &DeletePort, nullptr, nullptr}};
  return &table;
}
#endif
