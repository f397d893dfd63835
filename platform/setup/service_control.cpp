/*
 * Runs services as processes described by a table in the registry. ServiceTableAdd writes an
 * entry, and Table and Find read the registry afresh on each call. StartLocked launches a program
 * after the services it depends on, and ControlService asks it to end with SIGTERM. No thread
 * watches the processes: StateOf works out the state when asked and moves it on, so queries also
 * do the cleaning up. g_running and g_log are shared by all handles under g_lock, while a service
 * handle holds just a name.
 */
#include "platform/setup/service_control.h"

#include <signal.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/base/clock.h"
#include "platform/base/kernel_objects.h"
#include "platform/registry/registry.h"
#include "platform/setup/inf_text.h"

namespace {

constexpr const char* kServices = "SYSTEM\\CurrentControlSet\\Services";
// How long a query waits for a stopped program to end, in real time.
constexpr DWORD kEndWaitMs = 10000;

// Kept from a successful start until StateOf finds the service stopped; it owns both handles,
// which StateOf closes as it erases the entry.
struct Running {
  HANDLE process = nullptr;
  DWORD state = SERVICE_STOPPED;
  // When the stop was sent, by ClockNow; StateOf reports the end only once that clock has moved
  // past it.
  std::chrono::system_clock::time_point stop_at{};
  HANDLE ready = nullptr;  // the event its program sets once it serves
};

// What an SC_HANDLE points to. The manager's has an empty name; a service's carries the table's
// spelling.
struct Handle {
  bool manager = false;
  std::string name;
};

std::mutex g_lock;
std::map<std::string, Running> g_running;  // by lower-case name
std::vector<std::string> g_log;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

std::vector<std::string> MultiString(HKEY key, const char* name) {
  std::vector<std::string> out;
  DWORD type = 0, size = 0;
  // The first call passes no buffer and learns the type and size; a missing value or another type
  // gives an empty list.
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_MULTI_SZ) return out;
  std::string bytes(size, '\0');
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS)
    return out;
  bytes.resize(size);
  size_t at = 0;
  // An empty string ends the list: a NUL b NUL NUL gives a and b.
  while (at < bytes.size() && bytes[at]) {
    const size_t end = bytes.find('\0', at);
    out.push_back(bytes.substr(at, end - at));
    // The last item had no NUL. Going on would wrap npos + 1 to 0 and read the list again from its
    // start.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

std::string Text(HKEY key, const char* name) {
  char value[512] = {};
  // One byte is held back, so the zeroed buffer ends in a NUL even if the stored text has none. A
  // value over 511 bytes does not fit and reads as empty.
  DWORD type = 0, size = sizeof value - 1;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  return value;
}

struct Entry {
  std::string name;  // as the table spells it
  std::vector<std::string> argv;
  std::vector<std::string> depends_on;
  std::string ready_event;
};

// Every service of the table, in name order.
std::vector<Entry> Table() {
  std::vector<Entry> entries;
  HKEY services = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kServices, 0, 0, &services) != ERROR_SUCCESS) return entries;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Set again each round, because the call overwrites it with the length of the name.
    DWORD chars = sizeof name;
    if (RegEnumKeyEx(services, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY key = nullptr;
    if (RegOpenKeyEx(services, name, 0, 0, &key) != ERROR_SUCCESS) continue;
    entries.push_back(
        {name, MultiString(key, "ImagePath"), MultiString(key, "DependOnService"), Text(key, "ReadyEvent")});
    RegCloseKey(key);
  }
  RegCloseKey(services);
  return entries;
}

// Takes the first entry whose name matches without case; *out is left alone when there is none.
bool Find(const std::string& name, Entry* out) {
  for (Entry& e : Table())
    if (zt::setup::SameName(e.name, name)) {
      *out = std::move(e);
      return true;
    }
  return false;
}

// Reads the state of a service now (g_lock held).
DWORD StateOf(const std::string& name) {
  auto it = g_running.find(Lower(name));
  if (it == g_running.end()) return SERVICE_STOPPED;
  Running& r = it->second;
  // A pending start always has a ready event, so both handles are valid. The wait, up to
  // kEndWaitMs, happens with g_lock held, and on a timeout the state stays pending.
  if (r.state == SERVICE_START_PENDING) {
    const HANDLE either[] = {r.ready, r.process};
    const DWORD woke = WaitForMultipleObjects(2, either, FALSE, kEndWaitMs);
    // If both are signalled the lower index wins, so a program that got ready and then ended
    // counts as running here; the next test sees that it ended.
    if (woke == WAIT_OBJECT_0) r.state = SERVICE_RUNNING;
    if (woke == WAIT_OBJECT_0 + 1) r.state = SERVICE_STOPPED;
  }
  // Notices a program that ended by itself; this writes no log line.
  if (r.state == SERVICE_RUNNING && WaitForSingleObject(r.process, 0) == WAIT_OBJECT_0) r.state = SERVICE_STOPPED;
  // The clock is tested first, so a query at the very moment of the stop returns stop pending
  // without waiting.
  if (r.state == SERVICE_STOP_PENDING && ClockNow() > r.stop_at &&
      WaitForSingleObject(r.process, kEndWaitMs) == WAIT_OBJECT_0) {
    r.state = SERVICE_STOPPED;
    g_log.push_back("stopped " + name);
  }
  if (r.state == SERVICE_STOPPED) {
    CloseHandle(r.process);
    if (r.ready) CloseHandle(r.ready);
    // Ends the life of r, so the constant is returned rather than r.state.
    g_running.erase(it);
    return SERVICE_STOPPED;
  }
  return r.state;
}

void Fill(DWORD state, SERVICE_STATUS* status) {
  *status = SERVICE_STATUS{};
  status->dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status->dwCurrentState = state;
  status->dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  status->dwWaitHint = state == SERVICE_STOP_PENDING ? 1000 : 0;
}

// Sets the error itself for a null or manager handle, so callers just return FALSE.
Handle* ServiceOf(SC_HANDLE handle) {
  auto* h = reinterpret_cast<Handle*>(handle);
  if (!h || h->manager) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return h;
}

// Starts name and, first, what it depends on (g_lock held); seen guards
// against a table whose dependencies go round.
BOOL StartLocked(const std::string& name, std::vector<std::string>* seen) {
  // If a needs b and b needs a, the second visit to a finds it in seen and fails instead of
  // recursing for ever.
  for (const std::string& s : *seen)
    if (zt::setup::SameName(s, name)) return Fail(ERROR_INVALID_PARAMETER);
  seen->push_back(name);
  Entry entry;
  if (!Find(name, &entry)) return Fail(ERROR_SERVICE_DOES_NOT_EXIST);
  // A pending start or stop is refused here as well.
  if (StateOf(entry.name) != SERVICE_STOPPED) return Fail(ERROR_SERVICE_ALREADY_RUNNING);
  for (const std::string& needed : entry.depends_on) {
    Entry dependency;
    if (!Find(needed, &dependency)) return Fail(ERROR_SERVICE_DOES_NOT_EXIST);
    // Skips what already runs. If a needs b and c, and b needs c, then c is started through b and
    // passed over when a reaches it.
    if (StateOf(dependency.name) == SERVICE_STOPPED && !StartLocked(dependency.name, seen)) return FALSE;
  }
  // Checked here too, because the registry may hold rows that ServiceTableAdd did not write. A
  // missing or mistyped ImagePath arrives as an empty argv.
  if (entry.argv.empty() || entry.argv[0].empty() || entry.argv[0][0] != '/') return Fail(ERROR_FILE_NOT_FOUND);
  HANDLE ready = nullptr;
  if (!entry.ready_event.empty()) {
    // Creating a named event that exists opens it with its old state, hence the reset. Both come
    // before the launch, or the new program's signal could be wiped out.
    ready = CreateEvent(nullptr, TRUE, FALSE, entry.ready_event.c_str());
    if (!ready) return FALSE;
    ResetEvent(ready);  // set by an earlier run
  }
  HANDLE process = ProcessCreateIn(entry.argv[0].c_str(), entry.argv, CREATE_NEW_PROCESS_GROUP, "/");
  if (!process) {
    if (ready) CloseHandle(ready);
    return FALSE;
  }
  // The map takes over both handles. StateOf has already erased an ended run, so no open handles
  // are overwritten. Without a ready event the service counts as running at once.
  g_running[Lower(entry.name)] = Running{process, ready ? SERVICE_START_PENDING : SERVICE_RUNNING, {}, ready};
  g_log.push_back("start " + entry.name);
  return TRUE;
}

}  // namespace

SC_HANDLE OpenSCManager(const char* machine, const char*, DWORD) {
  // Only this machine is served: the name must be null or empty.
  if (machine && *machine) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  return reinterpret_cast<SC_HANDLE>(new Handle{true, {}});
}

SC_HANDLE OpenService(SC_HANDLE manager, const char* name, DWORD) {
  auto* m = reinterpret_cast<Handle*>(manager);
  if (!m || !m->manager || !name) {
    SetLastError(m && m->manager ? ERROR_INVALID_NAME : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Entry entry;
  if (!Find(name, &entry)) {
    SetLastError(ERROR_SERVICE_DOES_NOT_EXIST);
    return nullptr;
  }
  // Keeps the table's spelling, whatever case the caller used.
  return reinterpret_cast<SC_HANDLE>(new Handle{false, entry.name});
}

BOOL CloseServiceHandle(SC_HANDLE handle) {
  if (!handle) return Fail(ERROR_INVALID_HANDLE);
  // Frees only the handle; the service runs on, since its state is held by name in g_running.
  delete reinterpret_cast<Handle*>(handle);
  return TRUE;
}

BOOL StartService(SC_HANDLE service, DWORD, const char**) {
  Handle* h = ServiceOf(service);
  if (!h) return FALSE;
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::string> seen;
  return StartLocked(h->name, &seen);
}

BOOL ControlService(SC_HANDLE service, DWORD control, SERVICE_STATUS* status) {
  Handle* h = ServiceOf(service);
  if (!h) return FALSE;
  if (control != SERVICE_CONTROL_STOP) return Fail(ERROR_INVALID_SERVICE_CONTROL);
  std::lock_guard<std::mutex> hold(g_lock);
  const DWORD state = StateOf(h->name);
  // Filled before the checks, so a refused stop still tells the caller the current state.
  if (status) Fill(state, status);
  if (state == SERVICE_STOPPED) return Fail(ERROR_SERVICE_NOT_ACTIVE);
  if (state == SERVICE_STOP_PENDING) return Fail(ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
  // A service cannot be stopped while one that names it as a dependency is not stopped.
  for (const Entry& e : Table())
    for (const std::string& needed : e.depends_on)
      if (zt::setup::SameName(needed, h->name) && StateOf(e.name) != SERVICE_STOPPED)
        return Fail(ERROR_DEPENDENT_SERVICES_RUNNING);
  Running& r = g_running[Lower(h->name)];
  const DWORD pid = GetProcessId(r.process);
  // kill with pid 0 would signal the caller's own process group, so a failed lookup must not get
  // there.
  if (pid) kill(static_cast<pid_t>(pid), SIGTERM);
  // Only pending: the program may take time to end, and a later StateOf collects it.
  r.state = SERVICE_STOP_PENDING;
  r.stop_at = ClockNow();
  g_log.push_back("stop " + h->name);
  if (status) Fill(r.state, status);
  return TRUE;
}

BOOL QueryServiceStatus(SC_HANDLE service, SERVICE_STATUS* status) {
  Handle* h = ServiceOf(service);
  if (!h) return FALSE;
  if (!status) return Fail(ERROR_INVALID_PARAMETER);
  std::lock_guard<std::mutex> hold(g_lock);
  Fill(StateOf(h->name), status);
  return TRUE;
}

BOOL EnumDependentServices(SC_HANDLE service, DWORD state, ENUM_SERVICE_STATUS* buffer, DWORD size, DWORD* needed,
                           DWORD* returned) {
  Handle* h = ServiceOf(service);
  if (!h) return FALSE;
  if (!needed || !returned || (!buffer && size)) return Fail(ERROR_INVALID_PARAMETER);
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::pair<std::string, DWORD>> found;
  for (const Entry& e : Table())
    for (const std::string& dependency : e.depends_on)
      if (zt::setup::SameName(dependency, h->name)) {
        const DWORD now = StateOf(e.name);
        const bool active = now != SERVICE_STOPPED;
        if ((active && (state & SERVICE_ACTIVE)) || (!active && (state & SERVICE_INACTIVE)))
          found.emplace_back(e.name, now);
        // Lists a service once even if it names the dependency twice.
        break;
      }
  DWORD total = static_cast<DWORD>(found.size() * sizeof(ENUM_SERVICE_STATUS));
  // Each name is stored twice, as display name and service name: spool takes 2 * 6 = 12 bytes
  // beyond its structure.
  for (const auto& f : found) total += static_cast<DWORD>(2 * (f.first.size() + 1));
  *needed = total;
  *returned = 0;
  // *needed is already set, so a caller can ask with size 0 and then allocate. With no dependents
  // the total is 0 and that first call succeeds.
  if (size < total) return Fail(ERROR_MORE_DATA);
  // Strings are laid down from the buffer's end towards the front while the structures grow from
  // its start; size >= total keeps them from meeting.
  char* strings = reinterpret_cast<char*>(buffer) + size;
  for (size_t i = 0; i < found.size(); ++i) {
    for (char** slot : {&buffer[i].lpDisplayName, &buffer[i].lpServiceName}) {
      strings -= found[i].first.size() + 1;
      memcpy(strings, found[i].first.c_str(), found[i].first.size() + 1);
      *slot = strings;
    }
    Fill(found[i].second, &buffer[i].ServiceStatus);
  }
  *returned = static_cast<DWORD>(found.size());
  return TRUE;
}

BOOL ServiceTableAdd(const char* name, const std::vector<std::string>& argv, const std::vector<std::string>& depends_on,
                     const std::string& ready_event) {
  // A '\' in the name would make a deeper key, which Table, reading one level, would not list
  // under that name.
  if (!name || !*name || strchr(name, '\\') || argv.empty() || argv[0].empty() || argv[0][0] != '/')
    return Fail(ERROR_INVALID_PARAMETER);
  HKEY key = nullptr;
  const std::string path = std::string(kServices) + "\\" + name;
  LONG rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return Fail(static_cast<DWORD>(rc));
  // Writes the form MultiString reads: a NUL after each item and one to end the list. An empty
  // item would therefore cut the list short on reading.
  auto multi = [](const std::vector<std::string>& items) {
    std::string bytes;
    for (const std::string& s : items) bytes.append(s).push_back('\0');
    bytes.push_back('\0');
    return bytes;
  };
  for (const auto& [value, items] : {std::pair<const char*, const std::vector<std::string>*>{"ImagePath", &argv},
                                     {"DependOnService", &depends_on}}) {
    const std::string bytes = multi(*items);
    rc = RegSetValueEx(key, value, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
    if (rc != ERROR_SUCCESS) break;
  }
  // The key may exist from an earlier add, so an old ReadyEvent has to go. The result is ignored,
  // as the value is often not there.
  if (rc == ERROR_SUCCESS && ready_event.empty()) RegDeleteValue(key, "ReadyEvent");
  if (rc == ERROR_SUCCESS && !ready_event.empty())
    rc = RegSetValueEx(key, "ReadyEvent", 0, REG_SZ, reinterpret_cast<const BYTE*>(ready_event.c_str()),
                       static_cast<DWORD>(ready_event.size() + 1));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? TRUE : Fail(static_cast<DWORD>(rc));
}

std::vector<std::string> ServiceLogTake() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::string> log;
  // The swap empties g_log under the lock, so each line is handed out once.
  log.swap(g_log);
  return log;
}
