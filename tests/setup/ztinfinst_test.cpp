// The port monitor's INF installer run as a person runs it, from its own
// folder with the "setup.inf" beside it: the section of the running system
// is installed and the restart asked for; what fails is told with its code
// and ends the program with a non-zero exit code. Its boxes are answered by
// the headless sink, which writes them to the error output read here.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/base/process.h"
#include "platform/base/profile.h"
#include "platform/registry/registry.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/setup/machine.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCaption = "FAX Posctscript Port Setup v1.0";
constexpr const char* kMonitorKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\FAX PostScript Port";

class PortMonitorInf : public ::testing::Test {
 protected:
  // Lays out the program's folder: ztinfinst, the INF named inf as
  // "setup.inf" (none when empty) and the monitor's files.
  void LayOut(const std::string& inf) {
    const std::string folder = machine_.Media();
    fs::copy_file(ZT_ZTINFINST, folder + "/ztinfinst.exe");
    for (const char* file : {"ztpsmon.dll", "ztpsmon.drv"})
      fs::copy_file(std::string(ZT_PORTMON_FIXTURES) + "/" + file, folder + "/" + file);
    if (!inf.empty()) fs::copy_file(std::string(ZT_PORTMON_FIXTURES) + "/" + inf, folder + "/setup.inf");
  }

  // Runs the program from another folder than its own; its exit code, and
  // what it wrote into *said.
  int Run(std::string* said) {
    ProcessPipe out;
    EXPECT_TRUE(ProcessStartReading({machine_.Media() + "/ztinfinst.exe"}, "", ProcessErrors::kMerge, &out));
    char buffer[4096];
    ssize_t got;
    while ((got = read(out.fd, buffer, sizeof buffer)) > 0) said->append(buffer, static_cast<size_t>(got));
    close(out.fd);
    return ProcessWait(out.pid);
  }

  static std::string MonitorDriver() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kMonitorKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<missing>";
    char value[256] = {};
    DWORD size = sizeof value - 1, type = 0;
    const LONG rc = RegQueryValueEx(key, "Driver", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? value : "<missing>";
  }

  zt::testing::Machine machine_;
};

struct SystemCase {
  const char* winver;
  const char* monitor;  // the file of the system's section
  const char* other;    // the other section's, never installed
};

void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.winver; }

class PortMonitorInfSystems : public PortMonitorInf, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(PortMonitorInfSystems, InstallsTheSectionOfTheSystemAndAsksForTheRestart) {
  const SystemCase& c = GetParam();
  ScopedEnv winver("ZT_WINVER", c.winver);
  LayOut("setup.inf");
  std::string said;
  EXPECT_EQ(Run(&said), 0) << said;

  EXPECT_TRUE(fs::exists(machine_.SystemDir() + "/" + c.monitor)) << said;
  EXPECT_FALSE(fs::exists(machine_.SystemDir() + "/" + c.other));
  EXPECT_EQ(MonitorDriver(), c.monitor);
  char port[32] = "unset";
  GetProfileString("ports", "FAXPS:", "missing", port, sizeof port);
  EXPECT_STREQ(port, "");
  const size_t asked = said.find("System Settings Change: ");
  const size_t told = said.find(std::string(kCaption) + ": You should reboot the system now!");
  EXPECT_NE(asked, std::string::npos) << said;
  EXPECT_NE(told, std::string::npos) << said;
  EXPECT_LT(asked, told) << "the restart is asked before the reminder";
}

INSTANTIATE_TEST_SUITE_P(Systems, PortMonitorInfSystems,
                         ::testing::Values(SystemCase{"98", "ztpsmon.drv", "ztpsmon.dll"},
                                           SystemCase{"95", "ztpsmon.drv", "ztpsmon.dll"},
                                           SystemCase{"NT 4.0", "ztpsmon.dll", "ztpsmon.drv"},
                                           SystemCase{"NT 5.1", "ztpsmon.dll", "ztpsmon.drv"}));

struct FailureCase {
  const char* inf;   // laid out as "setup.inf", none when empty
  const char* told;  // the box's text
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.told; }

class PortMonitorInfFailures : public PortMonitorInf, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PortMonitorInfFailures, TellsTheFailureWithItsCodeAndExitsNonZero) {
  const FailureCase& c = GetParam();
  LayOut(c.inf);
  std::string said;
  EXPECT_NE(Run(&said), 0) << said;
  EXPECT_NE(said.find(std::string(kCaption) + ": " + c.told), std::string::npos) << said;
  EXPECT_EQ(said.find("System Settings Change"), std::string::npos) << "no restart after a failure";
  EXPECT_EQ(MonitorDriver(), "<missing>") << "nothing of the section was written";
}

INSTANTIATE_TEST_SUITE_P(Failures, PortMonitorInfFailures,
                         ::testing::Values(FailureCase{"", "Can't read SETUP.INF! (2)"},
                                           FailureCase{"broken.inf", "Install failed! (2)"}));

}  // namespace
