// A machine stand-in for the connector setup: the Windows directory with
// its folders, the registry store with the spooler and a service that
// depends on it, a mail client whose component path leads to the Windows
// directory, the rundll32 stand-in, and the setup's media copied from the
// build (a stand-in in the printer mailer's place that writes down how it
// was started). The fixed clock moves on whenever a setup step waits on it.
//
// Built with ZT_SPOOLER, the machine's "spooler" service is that spooler
// program and the setup reaches it over its socket; otherwise the service
// is a program that only lingers and the setup's spooler is its own
// process's.
#ifndef ZT_TESTS_SETUP_SETUP_MACHINE_H
#define ZT_TESTS_SETUP_SETUP_MACHINE_H

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/profile.h"
#include "platform/registry/registry.h"
#include "platform/setup/service_control.h"
#include "platform/spool/winspool.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "setup/install/install_library.h"
#include "tests/platform/base/fixed_clock.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/setup/machine.h"

namespace zt::testing {

class SetupMachine : public zt::ui::testing::DialogsTest {
 protected:
  SetupMachine()
      : runtime_("ZT_RUNTIME_DIR", runtime_folder_.path().string()),
        mailer_log_env_("ZT_TEST_MAILER_LOG", machine_.Outside() + "/mailer.log") {}

  void SetUp() override {
    zt::ui::testing::DialogsTest::SetUp();
    std::filesystem::create_directories(machine_.Outside());
    // A pipe the stand-in writes its line into; held open both ways here,
    // so its writers never wait.
    const std::string log = machine_.Outside() + "/mailer.log";
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    mailer_log_ = open(log.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(mailer_log_, 0);
    std::filesystem::copy(ZT_SETUP_MEDIA, machine_.Media(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ReplaceMediaFile("ztprnwnd.exe", ZT_MAILER_STANDIN);
    std::filesystem::copy_file(ZT_RUNDLL32, machine_.SystemDir() + "/rundll32.exe");
#ifdef ZT_SPOOLER
    ASSERT_TRUE(ServiceTableAdd("spooler", {ZT_SPOOLER, "--ready-event", kSpoolerReady}, {}, kSpoolerReady));
#else
    ASSERT_TRUE(ServiceTableAdd("spooler", {ZT_LINGER}, {}));
    SpoolerReset();
#endif
    ASSERT_TRUE(ServiceTableAdd("FaxRouter", {ZT_LINGER}, {"spooler"}));
    SetMailClient();
    zt::setup::State() = zt::setup::InstallState{};
    zt::setup::SetOwnFolder(machine_.Media());
    ticker_ = std::thread([this] {
      while (!stop_ticking_) {
        if (ClockAwaitSleepers(1, std::chrono::milliseconds(20))) ClockAdvance(std::chrono::milliseconds(tick_ms_));
      }
    });
  }

  void TearDown() override {
    if (mailer_log_ >= 0) close(mailer_log_);
    StopService("FaxRouter");
    StopService("spooler");
    stop_ticking_ = true;
    ticker_.join();
#ifndef ZT_SPOOLER
    SpoolerReset();
#endif
    zt::setup::SetOwnFolder("");
    zt::setup::State() = zt::setup::InstallState{};
    zt::ui::testing::DialogsTest::TearDown();
  }

  // The spooler runs, as on a machine in use (its dependent too).
  void StartSpoolerService() {
    SC_HANDLE manager = OpenSCManager(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    for (const char* name : {"spooler", "FaxRouter"}) {
      SC_HANDLE s = OpenService(manager, name, SERVICE_ALL_ACCESS);
      EXPECT_TRUE(StartService(s, 0, nullptr)) << name;
      CloseServiceHandle(s);
    }
    CloseServiceHandle(manager);
    ServiceLogTake();
  }

  // Stops what this process runs of the spooler and its dependent.
  static void StopRunningServices() {
    StopService("FaxRouter");
    StopService("spooler");
    ServiceLogTake();
  }

  void ReplaceMediaFile(const std::string& name, const std::string& with) {
    std::filesystem::copy_file(with, machine_.Media() + "/" + name, std::filesystem::copy_options::overwrite_existing);
  }

  // The line the printer mailer stand-in wrote when it started, waited for
  // (it runs on its own); empty when none came within wait_ms.
  std::string MailerLog(int wait_ms = 20000) const {
    std::string line;
    char c = 0;
    pollfd ready{mailer_log_, POLLIN, 0};
    while (line.empty() || line.back() != '\n') {
      if (poll(&ready, 1, wait_ms) != 1 || read(mailer_log_, &c, 1) != 1) break;
      line += c;
    }
    return line;
  }

  // The folders of the running system's environment.
  std::string ProcessorDir() const {
    return machine_.SystemDir() + (Win95() ? "/spool/prtprocs/win40" : "/spool/prtprocs/w32x86");
  }
  std::string DriverDir() const {
    return machine_.SystemDir() + (Win95() ? "/spool/drivers/win40" : "/spool/drivers/w32x86");
  }

  // A text value of HKLM; "<missing>" when there is none.
  static std::string RegText(const char* key, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<missing>";
    char buffer[1024] = {};
    DWORD size = sizeof buffer - 1, type = 0;
    const LONG rc = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? std::string(buffer) : "<missing>";
  }

  // Every printer as "name driver port processor datatype attributes".
  static std::vector<std::string> Printers() {
    DWORD needed = 0, count = 0;
    EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    std::vector<std::string> out;
    if (!EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return out;
    const auto* p = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
      out.push_back(std::string(p[i].pPrinterName) + " " + p[i].pDriverName + " " + p[i].pPortName + " " +
                    p[i].pPrintProcessor + " " + p[i].pDatatype + " " + std::to_string(p[i].Attributes));
    return out;
  }

  static std::vector<std::string> Processors() {
    DWORD needed = 0, count = 0;
    EnumPrintProcessors(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    std::vector<std::string> out;
    if (!EnumPrintProcessors(nullptr, nullptr, 1, buffer.data(), needed, &needed, &count)) return out;
    const auto* p = reinterpret_cast<const PRINTPROCESSOR_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) out.push_back(p[i].pName);
    return out;
  }

  static std::vector<std::string> Drivers(const char* environment) {
    DWORD needed = 0, count = 0;
    EnumPrinterDrivers(nullptr, environment, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    std::vector<std::string> out;
    if (!EnumPrinterDrivers(nullptr, environment, 1, buffer.data(), needed, &needed, &count)) return out;
    const auto* d = reinterpret_cast<const DRIVER_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) out.push_back(d[i].pName);
    return out;
  }

  static bool Win95() {
    const char* v = std::getenv("ZT_WINVER");
    return v && (std::string(v) == "95" || std::string(v) == "98");
  }

#ifdef ZT_SPOOLER
  static constexpr const char* kSpoolerReady = "zt.setup.spooler.ready";
#endif

  Machine machine_;
  FixedClock clock_;
  std::atomic<int> tick_ms_{1000};  // how far the clock moves on for a waiting step

 private:
  static void SetMailClient() {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\Microsoft Outlook", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    const std::map<std::string, std::string> values = {{"MSIComponentID", "{FF1D0740-D227-11D1-A4B0-006008AF820E}"},
                                                       {"MSIApplicationLCID", "Software\\Outlook\\LastUILanguage"},
                                                       {"MSIOfficeLCID", "Software\\Office\\InstallLanguage"}};
    for (const auto& [name, value] : values)
      RegSetValueEx(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                    static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
  }

  static void StopService(const char* name) {
    SC_HANDLE manager = OpenSCManager(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    SC_HANDLE s = OpenService(manager, name, SERVICE_ALL_ACCESS);
    SERVICE_STATUS status{};
    if (s && ControlService(s, SERVICE_CONTROL_STOP, &status)) {
      ClockAdvance(std::chrono::milliseconds(1000));
      QueryServiceStatus(s, &status);
    }
    if (s) CloseServiceHandle(s);
    CloseServiceHandle(manager);
  }

  ScratchDir runtime_folder_{"zt_setup_runtime"};
  ScopedEnv runtime_;
  ScopedEnv mailer_log_env_;
  int mailer_log_ = -1;
  std::thread ticker_;
  std::atomic<bool> stop_ticking_{false};
};

}  // namespace zt::testing

#endif
