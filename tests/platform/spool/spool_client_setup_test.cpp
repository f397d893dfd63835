// What a setup asks of the spooler program from its own process: the
// folders, a print processor registered by its file name, printer drivers
// with their files, and the ports with win.ini's local ones, all over the
// spooler's socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "platform/spool/spool_client.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/platform/spool/add_driver.h"
#include "tests/platform/spool/buffer_sizes.h"
#include "tests/platform/spool/printer_list.h"
#include "tests/platform/spool/spooler_program.h"

namespace {

// A spooler with nothing registered, on a Windows directory of its own
// (named before the spooler starts, so that both processes see it).
class SpoolerForASetup : public SpoolerProgram {
 protected:
  // The base fixture's spooler starts with InternalFPR and its libraries; an empty saved state
  // leaves them out, so the tests have to register what they use.
  std::string Saved() const override { return ""; }

  // Asks once for the size and once for the path. The tests write straight into the folder it
  // returns, so they rely on the spooler having made it.
  std::string Folder(BOOL (*get)(const char*, const char*, DWORD, LPBYTE, DWORD, DWORD*), const char* environment) {
    DWORD needed = 0;
    EXPECT_FALSE(get(nullptr, environment, 1, nullptr, 0, &needed));
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(get(nullptr, environment, 1, buffer.data(), needed, &needed)) << GetLastError();
    return reinterpret_cast<const char*>(buffer.data());
  }

  // Adds a level 3 driver of environment whose driver, data and
  // configuration file is one.
  static BOOL AddDriver(const char* environment, const char* name, const char* driver, const char* help,
                        const std::string& dependents) {
    return AddDriverRecord({environment, name, driver, driver, driver, help, dependents, 0});
  }

  // Returns the single name "refused" when the listing fails, so that a failure cannot pass for an
  // environment without drivers.
  static std::vector<std::string> DriverNames(const char* environment) {
    DWORD needed = 0, count = 0;
    EnumPrinterDrivers(nullptr, environment, 1, nullptr, 0, &needed, &count);
    // The extra byte keeps the buffer from being empty when there are no drivers and needed is 0;
    // the call is still told the size needed.
    std::vector<BYTE> buffer(needed + 1);
    std::vector<std::string> names;
    if (!EnumPrinterDrivers(nullptr, environment, 1, buffer.data(), needed, &needed, &count)) return {"refused"};
    for (DWORD i = 0; i < count; ++i) names.emplace_back(reinterpret_cast<const DRIVER_INFO_1A*>(buffer.data())[i].pName);
    return names;
  }

  // As a member it is constructed before gtest calls SetUp and destroyed after TearDown.
  zt::testing::WindowsFolder windows_;
};

// Works in "Windows 4.0", not the default environment, so a call that lost its environment on the
// way to the spooler would find no drivers.
TEST_F(SpoolerForASetup, AddsListsAndDeletesDriversWithTheFilesNoOtherDriverUses) {
  const std::string dir = Folder(GetPrinterDriverDirectory, "Windows 4.0");
  EXPECT_EQ(dir, windows_.Path() + "/system32/spool/drivers/win40");
  for (const char* file : {"zentra.drv", "zentlx.drv", "unidrv.hlp"}) WriteFileBytes(dir + "/" + file, file);
  ASSERT_TRUE(AddDriver("Windows 4.0", "Zentra Printer Driver", "zentra.drv", "unidrv.hlp", "zentra.DRV"))
      << GetLastError();
  ASSERT_TRUE(AddDriver("Windows 4.0", "Zentra Telex Driver", "zentlx.drv", "unidrv.hlp", "zentlx.DRV"));
  // The refused driver must leave no trace: the listing that follows still expects two.
  EXPECT_FALSE(AddDriver("Windows 4.0", "Missing", "gone.drv", "", ""));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  ListIntoEverySize(
      2,
      [](LPBYTE buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPrinterDrivers(nullptr, "Windows 4.0", 3, buffer, size, needed, count);
      },
      [&](LPBYTE buffer) {
        const auto* drivers = reinterpret_cast<const DRIVER_INFO_3A*>(buffer);
        EXPECT_STREQ(drivers[0].pName, "Zentra Printer Driver");
        EXPECT_STREQ(drivers[0].pEnvironment, "Windows 4.0");
        EXPECT_EQ(std::string(drivers[0].pDriverPath), dir + "/zentra.drv");
        // Reading the list as a plain string gives its first name, which here is the one dependent
        // file. It was added as zentra.DRV.
        EXPECT_EQ(std::string(drivers[0].pDependentFiles), dir + "/zentra.drv") << "found without regard to case";
        EXPECT_STREQ(drivers[1].pName, "Zentra Telex Driver");
      });
  EXPECT_EQ(DriverNames(nullptr), std::vector<std::string>{}) << "the NT environment has none";

  ASSERT_TRUE(DeletePrinterDriverEx(nullptr, "Windows 4.0", "Zentra Printer Driver", DPD_DELETE_UNUSED_FILES, 0))
      << GetLastError();
  // The deleted driver named this file as driver, data, configuration and dependent file. Those
  // uses are all its own, so none of them keeps the file.
  EXPECT_FALSE(std::filesystem::exists(dir + "/zentra.drv"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/unidrv.hlp")) << "the telex driver still uses it";
  EXPECT_EQ(DriverNames("Windows 4.0"), std::vector<std::string>{"Zentra Telex Driver"});
  EXPECT_FALSE(DeletePrinterDriver(nullptr, "Windows 4.0", "Zentra Printer Driver"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  // The environment is checked ahead of the driver: the name exists under "Windows 4.0", yet the
  // error is about the environment.
  EXPECT_FALSE(DeletePrinterDriver(nullptr, "Windows 3.1", "Zentra Telex Driver"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
}

TEST_F(SpoolerForASetup, RegistersAProcessorByItsFileForAPrinterWhoseDriverThenStays) {
  const std::string processors = Folder(GetPrintProcessorDirectory, nullptr);
  EXPECT_EQ(processors, windows_.Path() + "/system32/spool/prtprocs/w32x86");
  // A file that is there but cannot be loaded gives the same error as an absent one, so
  // registering a processor does more than look for its name.
  WriteFileBytes(processors + "/broken.dll", "not a library");
  EXPECT_FALSE(AddPrintProcessor(nullptr, nullptr, "broken.dll", "Broken"));
  EXPECT_EQ(GetLastError(), ERROR_DLL_NOT_FOUND);
  EXPECT_FALSE(AddPrintProcessor(nullptr, nullptr, "absent.dll", "Absent"));
  EXPECT_EQ(GetLastError(), ERROR_DLL_NOT_FOUND);
  std::filesystem::copy_file(ZT_SAMPLE_PROCESSOR, processors + "/zntprint.dll");
  ASSERT_TRUE(AddPrintProcessor(nullptr, nullptr, "zntprint.dll", "zntprint")) << GetLastError();

  const std::string drivers = Folder(GetPrinterDriverDirectory, nullptr);
  // For a driver file it is enough to exist: plain text is accepted here, while the same kind of
  // content was refused for a processor.
  WriteFileBytes(drivers + "/zentra.dll", "driver");
  ASSERT_TRUE(AddDriver("Windows NT x86", "Zentra Printer Driver", "zentra.dll", "", ""));
  // Zeroed first, so the fields not set below are null or 0. The fields are plain char pointers,
  // hence the casts on the literals.
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<char*>("Zentra Printer Driver");
  info.pPortName = const_cast<char*>("NUL:");
  info.pDriverName = const_cast<char*>("Zentra Printer Driver");
  info.pPrintProcessor = const_cast<char*>("zntprint");
  info.pDatatype = const_cast<char*>("RAW");
  HANDLE printer = AddPrinter(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer, nullptr) << GetLastError();
  // The printer shares the driver's name, but it is pDriverName above that ties the driver to it.
  EXPECT_FALSE(DeletePrinterDriver(nullptr, nullptr, "Zentra Printer Driver"));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DRIVER_IN_USE);
  // Removes the printer through the handle that AddPrinter returned; the handle itself still has
  // to be closed.
  EXPECT_TRUE(DeletePrinter(printer));
  ClosePrinter(printer);
  EXPECT_TRUE(DeletePrinterDriver(nullptr, nullptr, "Zentra Printer Driver")) << GetLastError();
  EXPECT_TRUE(std::filesystem::exists(drivers + "/zentra.dll")) << "DeletePrinterDriver keeps the files";
}

TEST_F(SpoolerForASetup, ListsWinIniPortsAsTheSetupWroteThem) {
  // Written by this process while the spooler is already running, so the list has to follow
  // win.ini as it is at the time of the call and not as it was at the start.
  ASSERT_TRUE(WriteProfileString("ports", "NUL:", ""));
  ListIntoEverySize(
      1,
      [](LPBYTE buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPorts(nullptr, 1, buffer, size, needed, count);
      },
      [](LPBYTE buffer) { EXPECT_STREQ(reinterpret_cast<const PORT_INFO_1A*>(buffer)[0].pName, "NUL:"); });
}

}  // namespace
