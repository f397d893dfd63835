// The printer user interface's add-driver entry, started as a setup starts
// it: the rundll32 stand-in in the Windows directory's system32 folder,
// waited for, adding the fixture INF's model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/setup/printui.h"
#include "platform/spool/winspool.h"
#include "tests/platform/setup/machine.h"

namespace {

using zt::testing::Machine;

// Adds printer drivers from a setup's INF and checks what the spooler then lists and which files
// reach the driver folder. SetUp lays out media with the package's INF and placeholder driver
// files, and puts the rundll32 program into the machine's system folder. One test runs that
// program as a separate process and waits for it, the other calls PrintUIEntry directly to see its
// error codes. Both read the outcome through Driver, which asks the spooler instead of trusting
// the exit code.
class PrinterUi : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(machine_.Media() + "/2k/drivers");
    std::filesystem::copy_file(ZT_PACKAGE "/2k/oemprint.inf", machine_.Media() + "/2k/oemprint.inf");
    // Each placeholder holds its own name as content; the tests compare file names only.
    for (const char* file : {"ZTINTFPR.GPD", "ZTINTTPR.GPD"}) machine_.AddSource(std::string("2k/") + file, file);
    for (const char* file : {"UNIDRV.DLL", "UNIDRVUI.DLL", "UNIDRV.HLP", "UNIRES.DLL"})
      machine_.AddSource(std::string("2k/drivers/") + file, file);
    rundll32_ = machine_.WindowsDir() + "/system32/rundll32.exe";
    std::filesystem::copy_file(ZT_RUNDLL32, rundll32_);
  }

  // The driver of that name at level 3, or an empty name.
  static std::vector<std::string> Driver(const char* name) {
    DWORD needed = 0, count = 0;
    // The first call has no buffer and is made only to learn the size; its result is ignored
    // because it fails as soon as a driver exists.
    EnumPrinterDrivers(nullptr, nullptr, 3, nullptr, 0, &needed, &count);
    // One byte more than needed, so that the vector has storage to point at even when no driver is
    // installed and needed is 0.
    std::vector<BYTE> buffer(needed + 1);
    // A failed enumeration gives the same empty list as an unknown name, so an empty result alone
    // does not prove the driver is absent.
    if (!EnumPrinterDrivers(nullptr, nullptr, 3, buffer.data(), needed, &needed, &count)) return {};
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_3A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
      if (std::string(drivers[i].pName) != name) continue;
      std::vector<std::string> files = {std::filesystem::path(drivers[i].pDriverPath).filename(),
                                        std::filesystem::path(drivers[i].pDataFile).filename(),
                                        std::filesystem::path(drivers[i].pConfigFile).filename(),
                                        std::filesystem::path(drivers[i].pHelpFile).filename()};
      // The dependent files lie one after another, each ended by a zero, with an empty string
      // closing the list; every step skips a name and its terminator.
      for (const char* at = drivers[i].pDependentFiles; *at; at += strlen(at) + 1)
        files.push_back(std::filesystem::path(at).filename());
      return files;
    }
    return {};
  }

  Machine machine_;
  std::string rundll32_;
};

TEST_F(PrinterUi, TheStandInStartedAndWaitedForAddsTheModelsDriver) {
  // The INF is given relative to the media folder, which is why the process is started there:
  // 2k\oemprint.inf would not be found from the test's own directory.
  HANDLE process = ProcessCreateIn(rundll32_.c_str(),
                                   {"rundll32.exe", "printui.dll,PrintUIEntry /ia /m InternalFPR /f 2k\\oemprint.inf"},
                                   0, machine_.Media().c_str());
  ASSERT_NE(process, nullptr) << GetLastError();
  ASSERT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  // Not 0, so a failed query of the exit code cannot pass for success.
  DWORD code = 99;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  EXPECT_EQ(code, 0u);
  // Driver lists the driver, data, configuration and help file first and the dependent files after
  // them, so names that fill both roles appear twice.
  EXPECT_EQ(Driver("InternalFPR"),
            (std::vector<std::string>{"UNIDRV.DLL", "ZTINTFPR.GPD", "UNIDRVUI.DLL", "UNIDRV.HLP", "ZTINTFPR.GPD",
                                      "UNIDRV.DLL", "UNIDRVUI.DLL", "UNIDRV.HLP", "UNIRES.DLL"}));
  EXPECT_EQ(Machine::Tree(machine_.DriverDir()),
            (std::vector<std::string>{"UNIDRV.DLL", "UNIDRV.HLP", "UNIDRVUI.DLL", "UNIRES.DLL", "ZTINTFPR.GPD"}))
      << "the telex model's files stay out";
  EXPECT_TRUE(Driver("InternalTPR").empty());
}

TEST_F(PrinterUi, UnknownModelsAndWordsAreErrors) {
  const std::string inf = machine_.Media() + "/2k/oemprint.inf";
  EXPECT_EQ(PrintUIEntry({"/ia", "/m", "NoSuchModel", "/f", inf}), ERROR_UNKNOWN_PRINTER_DRIVER);
  EXPECT_EQ(PrintUIEntry({"/dl", "/n", "InternalFPR"}), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(PrintUIEntry({"/ia", "/m", "InternalFPR"}), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(PrintUIEntry({"/ia", "/m", "InternalFPR", "/f", machine_.Media() + "/missing.inf"}), ERROR_FILE_NOT_FOUND);
  // Checked before the valid call, so it shows that the four refused calls copied nothing. The
  // success that follows proves the INF itself was usable.
  EXPECT_TRUE(Machine::Tree(machine_.DriverDir()).empty());
  EXPECT_EQ(PrintUIEntry({"/ia", "/m", "InternalTPR", "/f", inf}), 0u);
  EXPECT_FALSE(Driver("InternalTPR").empty());
}

}  // namespace
