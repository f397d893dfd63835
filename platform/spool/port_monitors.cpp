// Port monitors: loaded from registered absolute paths through their wide
// table (InitializePrintMonitor) or, without it, the older ANSI one
// (InitializeMonitorEx); their ports listed and packed for EnumPorts, and
// the documents written to them.
#include "platform/spool/port_monitors.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/dynamic_library.h"
#include "platform/base/message_box.h"
#include "platform/base/profile.h"
#include "platform/com/ansi.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/library_check.h"
#include "platform/spool/port_info.h"
#include "platform/spool/spool_config.h"
#include "platform/spool/winspool.h"

namespace zt_spool {

// A monitor behind either table; strings go in and out as UTF-16.
struct Monitor {
  std::string name;
  // Monitor has no destructor that closes this, so the library stays loaded after the last shared
  // pointer is gone. Just MonitorLoad closes it, for a monitor it turns down.
  void* library = nullptr;
  // Chooses the table to call: w when true, a when false. The other one stays all null.
  bool wide = false;
  MONITOR w{};
  MONITORA a{};

  // The text of a string that must lie inside the buffer.
  template <class Char>
  static bool Inside(const Char* text, const std::vector<BYTE>& buffer, std::u16string* out) {
    const BYTE* at = reinterpret_cast<const BYTE*>(text);
    // A null pointer counts as an empty text, not as an error.
    if (!text) {
      out->clear();
      return true;
    }
    if (at < buffer.data() || at >= buffer.data() + buffer.size()) return false;
    // Whole characters from the text to the end of the buffer. A wide text starting 7 bytes before
    // the end has room for 3; if none of them is zero, the scan stops there and the text is
    // refused as unterminated.
    const size_t room = static_cast<size_t>(buffer.data() + buffer.size() - at) / sizeof(Char);
    size_t n = 0;
    while (n < room && text[n]) ++n;
    if (n == room) return false;
    if constexpr (sizeof(Char) == 1)
      *out = zt::com::AnsiToWide(std::string_view(reinterpret_cast<const char*>(text), n));
    else
      out->assign(reinterpret_cast<const char16_t*>(text), n);
    return true;
  }

  // Appends the monitor's ports to *ports without clearing it, so that PortsDescribe can gather
  // several monitors in one list. On failure the ports read so far stay in it. A level other than
  // 1 is read as level 2.
  bool Ports(DWORD level, std::vector<PortEntry>* ports) {
    DWORD needed = 0, count = 0;
    auto call = [&](LPBYTE buffer, DWORD size) {
      return wide ? w.pfnEnumPorts(nullptr, level, buffer, size, &needed, &count)
                  : a.pfnEnumPorts(nullptr, level, buffer, size, &needed, &count);
    };
    // Asks for the size; the result is ignored because a call without a buffer is expected to
    // fail.
    call(nullptr, 0);
    // Zero bytes means no ports, which is a success. More than 1 MiB is refused before anything is
    // allocated.
    if (needed == 0 || needed > (1u << 20)) return needed == 0;
    std::vector<BYTE> buffer(needed);
    if (!call(buffer.data(), needed)) return false;
    const size_t entry = level == 1 ? (wide ? sizeof(PORT_INFO_1W) : sizeof(PORT_INFO_1A))
                                    : (wide ? sizeof(PORT_INFO_2W) : sizeof(PORT_INFO_2A));
    // Widened before multiplying, so a huge count cannot wrap around and pass. The check uses
    // buffer.size() because the second call may have changed needed.
    if (static_cast<size_t>(count) * entry > buffer.size()) return false;
    for (DWORD i = 0; i < count; ++i) {
      PortEntry port;
      const BYTE* at = buffer.data() + i * entry;
      bool ok;
      if (level == 1 && wide) {
        ok = Inside(reinterpret_cast<const PORT_INFO_1W*>(at)->pName, buffer, &port.name);
      } else if (level == 1) {
        ok = Inside(reinterpret_cast<const PORT_INFO_1A*>(at)->pName, buffer, &port.name);
      } else if (wide) {
        const auto* info = reinterpret_cast<const PORT_INFO_2W*>(at);
        // The pointers come from the monitor, so each text is checked against the buffer before it
        // is read.
        ok = Inside(info->pPortName, buffer, &port.name) && Inside(info->pMonitorName, buffer, &port.monitor) &&
             Inside(info->pDescription, buffer, &port.description);
        port.type = info->fPortType;
      } else {
        const auto* info = reinterpret_cast<const PORT_INFO_2A*>(at);
        ok = Inside(info->pPortName, buffer, &port.name) && Inside(info->pMonitorName, buffer, &port.monitor) &&
             Inside(info->pDescription, buffer, &port.description);
        port.type = info->fPortType;
      }
      if (!ok) return false;
      ports->push_back(port);
    }
    return true;
  }

  // Asks the monitor anew each time, so ports added or deleted since the last call are seen. Names
  // must match exactly, and a monitor that fails to list its ports counts as serving none.
  bool Serves(const std::string& port) {
    std::vector<PortEntry> ports;
    if (!Ports(1, &ports)) return false;
    for (const PortEntry& entry : ports)
      if (entry.name == zt::com::Utf8ToWide(port)) return true;
    return false;
  }
};

namespace {

struct Monitors {
  // Guards the map, not the monitors in it. Their code is called with the lock released, on a
  // shared pointer taken while it was held.
  std::mutex lock;
  std::map<std::string, std::shared_ptr<Monitor>> loaded;
};

Monitors& TheMonitors() {
  // Never destroyed, so threads still running while the process exits find the lock and the map
  // intact.
  static Monitors* monitors = new Monitors;
  return *monitors;
}

// Copies the pointers under the lock, so callers can go through the monitors without holding it,
// even while one is being replaced or deleted.
std::vector<std::shared_ptr<Monitor>> AllMonitors() {
  Monitors& monitors = TheMonitors();
  std::lock_guard<std::mutex> guard(monitors.lock);
  std::vector<std::shared_ptr<Monitor>> all;
  for (const auto& entry : monitors.loaded) all.push_back(entry.second);
  return all;
}

// Monitors are asked in the order of their names, so the first by name wins when two serve the
// same port.
std::shared_ptr<Monitor> MonitorOfPort(const std::string& port) {
  for (const std::shared_ptr<Monitor>& monitor : AllMonitors())
    if (monitor->Serves(port)) return monitor;
  return nullptr;
}

// A document already started on an open port. It owns the port handle and gives it back in End, at
// the latest when destroyed.
class MonitorDocument : public PortDocument {
 public:
  MonitorDocument(std::shared_ptr<Monitor> monitor, HANDLE port) : monitor_(std::move(monitor)), port_(port) {}
  ~MonitorDocument() override { End(); }

  bool Write(const BYTE* bytes, DWORD size) override {
    DWORD done = 0;
    // A monitor may take less than it is offered. Of 10000 bytes taken 4096 at a time, the calls
    // offer 10000, 5904 and 1808. A size of 0 succeeds without a call.
    while (done < size) {
      DWORD written = 0;
      LPBYTE at = const_cast<LPBYTE>(bytes + done);
      const BOOL ok = monitor_->wide ? monitor_->w.pfnWritePort(port_, at, size - done, &written)
                                     : monitor_->a.pfnWritePort(port_, at, size - done, &written);
      if (!ok) return false;  // the monitor's last error stands
      // A success with nothing written would repeat forever, and a count above what was offered
      // would carry done past size.
      if (written == 0 || written > size - done) return Fail(ERROR_WRITE_FAULT);
      done += written;
    }
    return true;
  }

  // Closes the port even when EndDocPort fails, and returns EndDocPort's result. Clearing port_
  // makes a later call, such as the destructor's, do nothing and return true. No Write may follow.
  bool End() override {
    if (!port_) return true;
    const BOOL ended = monitor_->wide ? monitor_->w.pfnEndDocPort(port_) : monitor_->a.pfnEndDocPort(port_);
    if (monitor_->wide)
      monitor_->w.pfnClosePort(port_);
    else
      monitor_->a.pfnClosePort(port_);
    port_ = nullptr;
    return ended;
  }

 private:
  // Keeps the function table alive when the monitor is deleted or replaced while the document is
  // being written.
  std::shared_ptr<Monitor> monitor_;
  HANDLE port_;
};

}  // namespace

// Null comes back in two cases that *served tells apart: false when no monitor has the port, true
// when one has it but could not open it or start the document.
std::unique_ptr<PortDocument> PortDocumentStart(const std::string& port, const std::string& printer, DWORD job_id,
                                                const std::string& document, bool* served) {
  *served = false;
  std::shared_ptr<Monitor> monitor = MonitorOfPort(port);
  if (!monitor) return nullptr;
  *served = true;
  HANDLE handle = nullptr;
  // Held in variables of their own because the monitor's entries take pointers to non-const text,
  // which must last through the calls.
  std::u16string wide_port = zt::com::Utf8ToWide(port);
  std::u16string wide_printer = zt::com::Utf8ToWide(printer);
  std::u16string wide_document = zt::com::Utf8ToWide(document);
  std::string ansi_port = zt::com::WideToAnsi(wide_port);
  std::string ansi_printer = zt::com::WideToAnsi(wide_printer);
  std::string ansi_document = zt::com::WideToAnsi(wide_document);
  BOOL ok;
  if (monitor->wide) {
    DOC_INFO_1W info{reinterpret_cast<LPWSTR>(wide_document.data()), nullptr, nullptr};
    // StartDocPort runs only if OpenPort succeeded; the 1 is the level that goes with DOC_INFO_1W.
    ok = monitor->w.pfnOpenPort(reinterpret_cast<LPWSTR>(wide_port.data()), &handle) &&
         monitor->w.pfnStartDocPort(handle, reinterpret_cast<LPWSTR>(wide_printer.data()), job_id, 1,
                                    reinterpret_cast<LPBYTE>(&info));
  } else {
    DOC_INFO_1A info{ansi_document.data(), nullptr, nullptr};
    ok = monitor->a.pfnOpenPort(ansi_port.data(), &handle) &&
         monitor->a.pfnStartDocPort(handle, ansi_printer.data(), job_id, 1, reinterpret_cast<LPBYTE>(&info));
  }
  if (!ok) {
    // Saved because ClosePort may set an error of its own, and the caller should see why the start
    // failed.
    const DWORD error = GetLastError();
    if (handle) monitor->wide ? monitor->w.pfnClosePort(handle) : monitor->a.pfnClosePort(handle);
    SetLastError(error);
    return nullptr;
  }
  return std::make_unique<MonitorDocument>(monitor, handle);
}

// Loads a monitor and enters it under its name, taking the place of one already there. *replaced,
// if asked for, receives the earlier one or null, so that AddMonitor can put it back.
BOOL MonitorLoad(const char* name, const char* path, std::shared_ptr<Monitor>* replaced) {
  if (!name || !ConfigNameValid(name, false) || !path || path[0] != '/') return Fail(ERROR_INVALID_PARAMETER);
  // Checked before opening, since opening a library already runs its initializers. LibraryTrusted
  // has set the last error.
  if (!LibraryTrusted(path)) return FALSE;
  auto monitor = std::make_shared<Monitor>();
  monitor->name = name;
  monitor->library = DynamicLibraryOpen(path);
  if (!monitor->library) return zt_spool::Fail(ERROR_MOD_NOT_FOUND);
  std::u16string root = zt::com::Utf8ToWide(std::string("System\\CurrentControlSet\\Control\\Print\\Monitors\\") + name);
  std::string ansi_root = zt::com::WideToAnsi(root);
  bool ok = false;
  // The wide entry point is preferred. If it exists but gives no table, or one too short, the load
  // fails without trying the ANSI one.
  if (auto init = reinterpret_cast<InitializePrintMonitorFn>(DynamicLibrarySymbol(monitor->library, "InitializePrintMonitor"))) {
    MONITOREX* table = init(reinterpret_cast<LPWSTR>(root.data()));
    // A table smaller than ours lacks the entries at its end.
    if (table && table->dwMonitorSize >= offsetof(MONITOR, pfnAddPort)) {
      // Copies no more than either side holds. With 8-byte pointers MONITOR takes 112 bytes: a
      // table of 64 fills the first eight entries and leaves the rest null, and one of 120 is cut
      // to 112.
      std::memcpy(&monitor->w, &table->Monitor, std::min<size_t>(table->dwMonitorSize, sizeof(MONITOR)));
      monitor->wide = true;
      ok = true;
    }
  } else if (auto older = reinterpret_cast<InitializeMonitorExFn>(DynamicLibrarySymbol(monitor->library, "InitializeMonitorEx"))) {
    ok = older(ansi_root.data(), &monitor->a) != FALSE;
  }
  // These six are called elsewhere without a null check, so a monitor has to bring them all. Of
  // the others, those used here are tested at each call.
  const bool complete = monitor->wide ? monitor->w.pfnEnumPorts && monitor->w.pfnOpenPort && monitor->w.pfnStartDocPort &&
                                            monitor->w.pfnWritePort && monitor->w.pfnEndDocPort && monitor->w.pfnClosePort
                                      : monitor->a.pfnEnumPorts && monitor->a.pfnOpenPort && monitor->a.pfnStartDocPort &&
                                            monitor->a.pfnWritePort && monitor->a.pfnEndDocPort && monitor->a.pfnClosePort;
  if (!ok || !complete) {
    DynamicLibraryClose(monitor->library);
    return zt_spool::Fail(ERROR_MOD_NOT_FOUND);
  }
  zt_spool::Monitors& monitors = zt_spool::TheMonitors();
  // Taken only now, so the library's own start-up code has run without the lock.
  std::lock_guard<std::mutex> guard(monitors.lock);
  if (replaced) {
    const auto found = monitors.loaded.find(name);
    *replaced = found == monitors.loaded.end() ? nullptr : found->second;
  }
  // Documents open on a replaced monitor keep it through their own shared pointer.
  monitors.loaded[name] = monitor;
  return TRUE;
}

void MonitorsForget() {
  Monitors& monitors = TheMonitors();
  std::lock_guard<std::mutex> guard(monitors.lock);
  monitors.loaded.clear();
}

bool PortsDescribe(DWORD level, std::vector<PortEntry>* ports) {
  ports->clear();
  // One monitor that fails to list its ports fails the whole listing.
  for (const std::shared_ptr<Monitor>& monitor : AllMonitors())
    if (!monitor->Ports(level, ports)) return Fail(ERROR_INVALID_PARAMETER);
  // The local ports win.ini names ("NUL:", "FILE:"), unless a monitor
  // serves a port of that name.
  char names[8192];
  // A null key asks for the names of all keys in the section, each ended by a zero byte, with an
  // empty name after the last.
  const DWORD length = GetProfileString("ports", nullptr, "", names, sizeof names);
  // For "NUL:" and "FILE:" the names start at 0 and 5, and the step to 11 ends the loop.
  for (const char* name = names; name < names + length && *name; name += strlen(name) + 1) {
    const std::u16string wide = zt::com::AnsiToWide(name);
    bool listed = false;
    // The list also holds the names added by earlier rounds, so a name repeated in the section
    // appears once.
    for (const PortEntry& port : *ports) listed = listed || port.name == wide;
    if (!listed) ports->push_back({wide, u"Local Port", u"Local Port", PORT_TYPE_WRITE});
  }
  return true;
}

// Takes a monitor out of service unless it serves one of ports_in_use. The lock is let go in
// between, because Serves calls into the monitor.
BOOL MonitorDelete(const std::string& name, const std::vector<std::string>& ports_in_use) {
  std::shared_ptr<Monitor> monitor;
  {
    Monitors& monitors = TheMonitors();
    std::lock_guard<std::mutex> guard(monitors.lock);
    const auto found = monitors.loaded.find(name);
    if (found == monitors.loaded.end()) return Fail(ERROR_UNKNOWN_PRINT_MONITOR);
    monitor = found->second;
  }
  for (const std::string& port : ports_in_use)
    if (monitor->Serves(port)) return Fail(ERROR_PRINT_MONITOR_IN_USE);
  // The saved configuration goes first: if that fails, the monitor stays registered and keeps
  // serving.
  if (ConfigDeleteMonitor(name) != 0) return Fail(ERROR_CANTWRITE);
  Monitors& monitors = TheMonitors();
  std::lock_guard<std::mutex> guard(monitors.lock);
  // The library stays loaded: a document on one of its ports may still be
  // writing, and its code may be on a stack.
  monitors.loaded.erase(name);
  return TRUE;
}

}  // namespace zt_spool

using zt_spool::Monitor;

// The monitor serves as soon as MonitorLoad returns, before it is saved; a failed save undoes
// that.
BOOL AddMonitor(const char* name, const char* path) {
  std::shared_ptr<Monitor> replaced;
  if (!zt_spool::MonitorLoad(name, path, &replaced)) return FALSE;
  if (zt_spool::ConfigSaveMonitor({name, path}) == 0) return TRUE;
  // As saved: the monitor registered before, if any, serves again.
  zt_spool::Monitors& monitors = zt_spool::TheMonitors();
  std::lock_guard<std::mutex> guard(monitors.lock);
  // A null pointer means the name was new, so the entry goes away altogether.
  if (replaced)
    monitors.loaded[name] = replaced;
  else
    monitors.loaded.erase(name);
  return zt_spool::Fail(ERROR_CANTWRITE);
}

// The ports are listed afresh at each call, so a size learned from an earlier call may have become
// too small.
BOOL EnumPortsW(LPWSTR server, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed, DWORD* returned) {
  if (!zt_spool::PortsQuery(server, level, needed, returned)) return FALSE;
  std::vector<zt_spool::PortEntry> ports;
  if (!zt_spool::PortsDescribe(level, &ports)) return FALSE;
  return zt_spool::PortsPack(ports, level, buffer, size, needed, returned);
}

BOOL EnumPorts(const char* server, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed, DWORD* returned) {
  const std::u16string wide_server = server ? zt::com::AnsiToWide(server) : u"";
  // Null is passed on as null. Otherwise the pointer leads into wide_server, which has to outlive
  // the call.
  if (!zt_spool::PortsQuery(server ? reinterpret_cast<LPCWSTR>(wide_server.c_str()) : nullptr, level, needed,
                            returned))
    return FALSE;
  std::vector<zt_spool::PortEntry> ports;
  if (!zt_spool::PortsDescribe(level, &ports)) return FALSE;
  return zt_spool::PortsPackAnsi(ports, level, buffer, size, needed, returned);
}

namespace {

// The monitor serving port, or the one named; null with the last error.
std::shared_ptr<Monitor> Serving(const std::string& port) {
  std::shared_ptr<Monitor> monitor = zt_spool::MonitorOfPort(port);
  // Set here because MonitorOfPort returns null without an error of its own.
  if (!monitor) SetLastError(ERROR_INVALID_PARAMETER);
  return monitor;
}

}  // namespace

namespace {

// A port call passed to the monitor that serves port, through whichever
// table it has; FALSE when it has no such entry.
using WidePortCall = BOOL (*MONITOR::*)(LPWSTR, HWND, LPWSTR);
using AnsiPortCall = BOOL (*MONITORA::*)(LPSTR, HWND, LPSTR);

// The two member pointers must name the same entry in the two tables; the monitor's kind decides
// which is used. When the entry is called, its result and last error are the monitor's own.
BOOL PassToPort(WidePortCall wide_call, AnsiPortCall ansi_call, LPWSTR server, HWND window, LPWSTR port) {
  const std::u16string wide = port ? std::u16string(reinterpret_cast<const char16_t*>(port)) : u"";
  std::shared_ptr<Monitor> monitor = Serving(zt::com::WideToUtf8(wide));
  if (!monitor) return FALSE;
  if (monitor->wide) {
    auto call = monitor->w.*wide_call;
    return call ? call(server, window, port) : zt_spool::Fail(ERROR_NOT_SUPPORTED);
  }
  std::string ansi = zt::com::WideToAnsi(wide);
  auto call = monitor->a.*ansi_call;
  // An ANSI monitor gets no server name; a wide one gets the caller's pointers unchanged.
  return call ? call(nullptr, window, ansi.data()) : zt_spool::Fail(ERROR_NOT_SUPPORTED);
}

}  // namespace

BOOL ConfigurePortW(LPWSTR server, HWND window, LPWSTR port) {
  return PassToPort(&MONITOR::pfnConfigurePort, &MONITORA::pfnConfigurePort, server, window, port);
}

BOOL DeletePortW(LPWSTR server, HWND window, LPWSTR port) {
  return PassToPort(&MONITOR::pfnDeletePort, &MONITORA::pfnDeletePort, server, window, port);
}

// The port does not exist yet, so the monitor is looked up by its own name and not by a port it
// serves.
BOOL AddPortW(LPWSTR server, HWND window, LPWSTR monitor_name) {
  const std::string name =
      monitor_name ? zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(monitor_name)) : std::string();
  std::shared_ptr<Monitor> monitor;
  {
    // Held for the lookup alone; the monitor may keep AddPort waiting on its window for long.
    zt_spool::Monitors& monitors = zt_spool::TheMonitors();
    std::lock_guard<std::mutex> guard(monitors.lock);
    const auto found = monitors.loaded.find(name);
    if (found != monitors.loaded.end()) monitor = found->second;
  }
  if (!monitor) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  // A monitor without the entry says so, rather than failing with no error.
  if (monitor->wide)
    return monitor->w.pfnAddPort ? monitor->w.pfnAddPort(server, window, monitor_name)
                                 : zt_spool::Fail(ERROR_NOT_SUPPORTED);
  std::string ansi = zt::com::WideToAnsi(zt::com::Utf8ToWide(name));
  return monitor->a.pfnAddPort ? monitor->a.pfnAddPort(nullptr, window, ansi.data())
                               : zt_spool::Fail(ERROR_NOT_SUPPORTED);
}

// Printer, error and window have no effect. A null text or caption is shown as empty, and the
// message box's answer is returned as it is.
DWORD PrinterMessageBoxW(HANDLE /*printer*/, DWORD /*error*/, HWND /*window*/, LPWSTR text, LPWSTR caption,
                         DWORD type) {
  const std::string body = text ? zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(text)) : "";
  const std::string title = caption ? zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(caption)) : "";
  return static_cast<DWORD>(MessageBoxShow(title.c_str(), body.c_str(), type));
}
