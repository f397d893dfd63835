// The spooler stopped and started with the services that depend on it, and
// the printer mailer closed while it is down.
#include <chrono>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/system_folders.h"
#include "platform/setup/service_control.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/messages.h"
#include "setup/install/install_library.h"

namespace zt::setup {
namespace {

constexpr DWORD kPollMs = 1000;
// How long a service may take to stop or start before the step fails.
constexpr std::chrono::seconds kPollBound{30};

// A handle of the service control manager or of one of its services,
// closed with the scope.
class ScHandle {
 public:
  explicit ScHandle(SC_HANDLE handle) : handle_(handle) {}
  ~ScHandle() {
    if (handle_) CloseServiceHandle(handle_);
  }
  ScHandle(const ScHandle&) = delete;
  ScHandle& operator=(const ScHandle&) = delete;
  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

ScHandle OpenManager() { return ScHandle(OpenSCManager(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)); }
ScHandle Open(SC_HANDLE manager, const std::string& name) {
  return ScHandle(OpenService(manager, name.c_str(), SERVICE_ALL_ACCESS));
}

// Polls the service until it is in state, within the bound.
bool AwaitState(SC_HANDLE service, DWORD state) {
  const auto deadline = ClockNow() + kPollBound;
  for (;;) {
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service, &status)) return false;
    if (status.dwCurrentState == state) return true;
    if (ClockNow() >= deadline) {
      SetLastError(ERROR_SERVICE_REQUEST_TIMEOUT);
      return false;
    }
    Sleep(kPollMs);
  }
}

std::vector<std::string> ActiveDependents(SC_HANDLE service) {
  DWORD needed = 0, count = 0;
  if (EnumDependentServices(service, SERVICE_ACTIVE, nullptr, 0, &needed, &count)) return {};
  if (GetLastError() != ERROR_MORE_DATA) return {};
  std::vector<unsigned char> buffer(needed);
  auto* entries = reinterpret_cast<ENUM_SERVICE_STATUS*>(buffer.data());
  if (!EnumDependentServices(service, SERVICE_ACTIVE, entries, needed, &needed, &count)) return {};
  std::vector<std::string> names;
  for (DWORD i = 0; i < count; ++i) names.push_back(entries[i].lpServiceName);
  return names;
}

// Stops the dependents (each with its own first, each waited for), then
// sends the service its stop without waiting. A service that does not run
// has stopped already.
bool StopWithDependents(SC_HANDLE manager, SC_HANDLE service, std::vector<StoppedService>* remembered) {
  for (const std::string& name : ActiveDependents(service)) {
    remembered->push_back(StoppedService{name, {}});
    ScHandle dependent = Open(manager, name);
    if (!dependent.get()) return false;
    if (!StopWithDependents(manager, dependent.get(), &remembered->back().dependents)) return false;
    if (!AwaitState(dependent.get(), SERVICE_STOPPED)) return false;
  }
  SERVICE_STATUS status{};
  return ControlService(service, SERVICE_CONTROL_STOP, &status) || GetLastError() == ERROR_SERVICE_NOT_ACTIVE;
}

bool StartAndAwait(SC_HANDLE service) {
  if (!StartService(service, 0, nullptr) && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING) return false;
  return AwaitState(service, SERVICE_RUNNING);
}

// Starts the services remembered below one: the later siblings before the
// earlier ones, each followed by those that depend on it.
bool StartRemembered(SC_HANDLE manager, std::vector<StoppedService>& remembered) {
  while (!remembered.empty()) {
    StoppedService last = std::move(remembered.back());
    remembered.pop_back();
    ScHandle service = Open(manager, last.name);
    const bool started = service.get() && StartAndAwait(service.get()) && StartRemembered(manager, last.dependents);
    if (!started) {  // kept for the retry
      remembered.push_back(std::move(last));
      return false;
    }
  }
  return true;
}

}  // namespace

void ClosePrinterMailer() {
  const std::string window_class = "ztprnwnd_" + CurrentUserName().substr(0, 128);
  zt::ui::HWND mailer = zt::ui::FindWindow(window_class.c_str(), nullptr);
  if (!mailer) return;
  zt::ui::SendMessage(mailer, zt::ui::WM_CLOSE, 0, 0);
  Sleep(1000);
}

bool StopSpooler() {
  if (IsWindows95()) {
    ClosePrinterMailer();
    return true;
  }
  ScHandle manager = OpenManager();
  if (!manager.get()) return RecordError();
  ScHandle spooler = Open(manager.get(), "spooler");
  if (!spooler.get()) return RecordError();
  State().stopped.clear();
  if (!StopWithDependents(manager.get(), spooler.get(), &State().stopped)) return RecordError();
  // Polled, as its dependents are, rather than trusting a fixed pause.
  if (!AwaitState(spooler.get(), SERVICE_STOPPED)) return RecordError();
  ClosePrinterMailer();
  return true;
}

bool StartSpooler() {
  if (IsWindows95()) return true;
  ScHandle manager = OpenManager();
  if (!manager.get()) return RecordError();
  ScHandle spooler = Open(manager.get(), "spooler");
  if (!spooler.get() || !StartAndAwait(spooler.get())) return RecordError();
  if (!StartRemembered(manager.get(), State().stopped)) return RecordError();
  return true;
}

}  // namespace zt::setup
