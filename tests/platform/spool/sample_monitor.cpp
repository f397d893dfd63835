// Test port monitor: two ports, WritePort taking at most 1000 bytes a call,
// every call recorded for SampleMonitorLog. Built with ZT_SAMPLE_ANSI it
// offers only the older ANSI table (ports "Ansi\xe4" 1 and 2). A document
// named "fail-port" fails its first write with error 4321.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/spool/winspool.h"

namespace {

#ifdef ZT_SAMPLE_ANSI
using Char = char;
using Text = LPSTR;
// Plays a port monitor without any device: the spooler gets a table of functions, and a document
// passes from OpenPort through StartDocPort, WritePort and EndDocPort to ClosePort on one Port
// object. The bytes are only counted, not kept. These calls add their lines to log_text, which
// SampleMonitorLog hands out as a copy. Char and Text let the same functions serve the ANSI and
// the wide table. The port names are split into two literals because the digit after \xe4 would
// otherwise be read as part of the escape.
const std::string kPorts[] = {"Ansi\xe4" "1:", "Ansi\xe4" "2:"};
const std::string kMonitor = "Ansi Monitor";
#else
using Char = char16_t;
using Text = LPWSTR;
const std::u16string kPorts[] = {u"Wide1:", u"Wide2:"};
const std::u16string kMonitor = u"Wide Monitor";
#endif
using String = std::basic_string<Char>;

// Guards log_text, as the spooler may call from several threads.
std::mutex log_lock;
std::string log_text;

// A null text gives an empty string.
std::string Narrow(const Char* text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text);  // the tests use plain letters
  return out;
}

void Log(const std::string& line) {
  std::lock_guard<std::mutex> guard(log_lock);
  log_text += line + "\n";
}

// Made by OpenPort and freed by ClosePort; failing is set anew by each StartDocPort.
struct Port {
  std::string name;
  bool failing = false;
};

BOOL EnumPorts(Text, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed, DWORD* returned) {
  *returned = 0;
  if (level != 1 && level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const String description = level == 2 ? String(kMonitor) : String();
  // Level 2 has three string pointers and two DWORDs, level 1 just the name.
  const size_t entry = level == 1 ? sizeof(Text) : sizeof(Text) * 3 + 2 * sizeof(DWORD);
  size_t total = 0;
  for (const String& port : kPorts) {
    // With 8-byte pointers the wide level 1 needs 2 * (8 + 14) = 44 bytes, "Wide1:" taking 7 * 2
    // with its terminator.
    total += entry + (port.size() + 1) * sizeof(Char);
    if (level == 2) total += 2 * (kMonitor.size() + 1) * sizeof(Char);
  }
  *needed = static_cast<DWORD>(total);
  if (!buffer || size < total) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Strings fill the buffer from its end downwards and records from its start, so spare room is
  // left between them.
  LPBYTE end = buffer + size;
  auto place = [&end](const String& text) {
    const size_t bytes = (text.size() + 1) * sizeof(Char);
    end -= bytes;
    std::memcpy(end, text.c_str(), bytes);
    return reinterpret_cast<Text>(end);
  };
  for (size_t i = 0; i < 2; ++i) {
    Text fields[3] = {place(kPorts[i]), nullptr, nullptr};
    if (level == 2) {
      fields[1] = place(kMonitor);
      fields[2] = place(kMonitor);
    }
    std::memcpy(buffer + i * entry, fields, level == 1 ? sizeof(Text) : sizeof fields);
    if (level == 2) {
      const DWORD type[2] = {PORT_TYPE_WRITE, 0};
      std::memcpy(buffer + i * entry + sizeof fields, type, sizeof type);
    }
  }
  *returned = 2;
  return TRUE;
}

BOOL OpenPort(Text name, HANDLE* handle) {
  Log("open " + Narrow(name));
  *handle = new Port{Narrow(name)};
  return TRUE;
}

BOOL StartDocPort(HANDLE handle, Text printer, DWORD job, DWORD level, LPBYTE info) {
  // A level 1 record begins with the document's name; at other levels the name counts as empty.
  const Char* document = level == 1 ? *reinterpret_cast<Text*>(info) : nullptr;
  Log("start " + Narrow(printer) + " job " + std::to_string(job) + " doc " + Narrow(document));
  static_cast<Port*>(handle)->failing = Narrow(document) == "fail-port";
  return TRUE;
}

BOOL WritePort(HANDLE handle, LPBYTE, DWORD size, DWORD* written) {
  if (static_cast<Port*>(handle)->failing) {
    Log("write refused");
    SetLastError(4321);
    return FALSE;
  }
  *written = size < 1000 ? size : 1000;
  Log("write " + std::to_string(*written));
  return TRUE;
}

BOOL EndDocPort(HANDLE) {
  Log("end");
  return TRUE;
}

BOOL ClosePort(HANDLE handle) {
  Log("close");
  delete static_cast<Port*>(handle);
  return TRUE;
}

BOOL ConfigurePort(Text, HWND, Text port) {
  Log("configure " + Narrow(port));
  return TRUE;
}

#ifndef ZT_SAMPLE_ANSI
// Only the wide monitor can add ports.
BOOL AddPort(Text, HWND, Text monitor) {
  Log("add " + Narrow(monitor));
  return TRUE;
}
#endif

BOOL DeletePort(Text, HWND, Text) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

}  // namespace

// A copy the caller frees. Not kept per thread: the sanitizers' leak check
// trips over thread-local storage of a library that was loaded at run time.
extern "C" char* SampleMonitorLog() {
  std::lock_guard<std::mutex> guard(log_lock);
  return strdup(log_text.c_str());
}

#ifdef ZT_SAMPLE_ANSI
extern "C" BOOL InitializeMonitorEx(LPSTR root, MONITORA* monitor) {
  Log("init " + Narrow(root));
  *monitor = MONITORA{};
  // Entries not set here stay null from the clearing above.
  monitor->pfnEnumPorts = EnumPorts;
  monitor->pfnOpenPort = OpenPort;
  monitor->pfnStartDocPort = StartDocPort;
  monitor->pfnWritePort = WritePort;
  monitor->pfnEndDocPort = EndDocPort;
  monitor->pfnClosePort = ClosePort;
  monitor->pfnConfigurePort = ConfigurePort;
  monitor->pfnDeletePort = DeletePort;
  return TRUE;
}
#else
extern "C" MONITOREX* InitializePrintMonitor(LPWSTR root) {
  Log("init " + Narrow(root));
  // Static because the caller keeps using the table after the return.
  static MONITOREX table{};
  // The size of the inner MONITOR, not of the whole MONITOREX.
  table.dwMonitorSize = sizeof(MONITOR);
  table.Monitor.pfnEnumPorts = EnumPorts;
  table.Monitor.pfnOpenPort = OpenPort;
  table.Monitor.pfnStartDocPort = StartDocPort;
  table.Monitor.pfnWritePort = WritePort;
  table.Monitor.pfnEndDocPort = EndDocPort;
  table.Monitor.pfnClosePort = ClosePort;
  table.Monitor.pfnConfigurePort = ConfigurePort;
  table.Monitor.pfnDeletePort = DeletePort;
  table.Monitor.pfnAddPort = AddPort;
  return &table;
}
#endif
