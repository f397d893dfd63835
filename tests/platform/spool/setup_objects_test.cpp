// What the setups ask of the spooler: its folders per environment, print
// processors registered by file name, printer drivers with their files, and
// ports with win.ini's local ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "platform/spool/winspool.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/platform/spool/add_driver.h"
#include "tests/platform/spool/buffer_sizes.h"
#include "tests/platform/spool/spooler_folders.h"

namespace {

// Takes the spooler through what a setup does: asking for its folders, registering a print
// processor, adding, listing and deleting drivers, and listing ports. The tests put files into a
// Windows folder of the fixture's own before registering them by name, then check the result, the
// last error and what is left on disk. Folder shows the two-step call that the listings share: a
// first call without a buffer to learn the size, a second with that many bytes. SetupObjects
// resets the spooler after a test, so the next one starts without its drivers and printers.
std::string Folder(BOOL (*get)(const char*, const char*, DWORD, LPBYTE, DWORD, DWORD*), const char* environment) {
  DWORD needed = 0;
  EXPECT_FALSE(get(nullptr, environment, 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(needed);
  EXPECT_TRUE(get(nullptr, environment, 1, buffer.data(), needed, &needed));
  return reinterpret_cast<const char*>(buffer.data());
}

// A list of names, each ended by a NUL, as a literal writes it.
template <size_t N>
std::string Names(const char (&list)[N]) {
  // The length is given because a plain conversion would stop at the first NUL. For
  // "zentlx.dll\0RASDD.DLL\0" N is 22, so 21 characters are kept: 10 + 1 and 9 + 1. The string's
  // own terminator then follows as the empty name that ends the list.
  return std::string(list, N - 1);
}

class SetupObjects : public RuntimeFolder {
 protected:
  // gtest calls this before the fixture's members are destroyed, so the folders still exist during
  // the reset.
  void TearDown() override { SpoolerReset(); }

  // The path is spelled out here instead of being asked of the spooler, so that the folder test
  // can compare the two.
  std::string DriverDir() const { return windows_.Path() + "/system32/spool/drivers/w32x86"; }
  std::string ProcessorDir() const { return windows_.Path() + "/system32/spool/prtprocs/w32x86"; }
  // Makes the folder itself, so a test need not ask the spooler for it first. A file's content is
  // its own name; these tests look at the names alone.
  void DriverFiles(const std::vector<std::string>& names) const {
    std::filesystem::create_directories(DriverDir());
    for (const std::string& name : names) WriteFileBytes(DriverDir() + "/" + name, name);
  }

  // Adds a level 3 driver of the NT environment; the result.
  static BOOL AddDriver(const char* name, const char* driver, const char* data, const char* config,
                        const char* help, const std::string& dependents) {
    return AddDriverRecord({"Windows NT x86", name, driver, data, config, help, dependents});
  }

  // Declared before windows_, so it is constructed first and destroyed last.
  SpoolerFolders folders_;
  zt::testing::WindowsFolder windows_;
};

// A null environment gives the same folder as "Windows NT x86", which ends in w32x86, while
// "Windows 4.0" ends in win40.
TEST_F(SetupObjects, FoldersLieBelowTheSystemFolderPerEnvironment) {
  EXPECT_EQ(Folder(GetPrintProcessorDirectory, nullptr), ProcessorDir());
  EXPECT_EQ(Folder(GetPrinterDriverDirectory, "Windows NT x86"), DriverDir());
  EXPECT_EQ(Folder(GetPrinterDriverDirectory, "Windows 4.0"), windows_.Path() + "/system32/spool/drivers/win40");
  EXPECT_EQ(Folder(GetPrintProcessorDirectory, "Windows 4.0"), windows_.Path() + "/system32/spool/prtprocs/win40");
  // The test makes no folder itself: once a setup has been told the path it must be able to copy
  // files there.
  EXPECT_TRUE(std::filesystem::is_directory(DriverDir()));
  DWORD needed = 0;
  // There is room for an answer here, so the refusals below come from the environment and the
  // server name, not from the size.
  BYTE buffer[256];
  EXPECT_FALSE(GetPrinterDriverDirectory(nullptr, "Windows NT Alpha_AXP", 1, buffer, sizeof buffer, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
  EXPECT_FALSE(GetPrinterDriverDirectory("\\\\elsewhere", nullptr, 1, buffer, sizeof buffer, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(SetupObjects, AProcessorIsRegisteredFromItsFileInTheProcessorFolder) {
  std::filesystem::create_directories(ProcessorDir());
  // The folder is there but the file is not. The same name is accepted further down, once the file
  // has been copied in.
  EXPECT_FALSE(AddPrintProcessor(nullptr, nullptr, "ztintppr.dll", "InternalPPR"));
  EXPECT_EQ(GetLastError(), ERROR_DLL_NOT_FOUND);
  // A name with a folder in it is refused as a bad parameter and not looked up, because it would
  // lead out of the processor folder.
  EXPECT_FALSE(AddPrintProcessor(nullptr, nullptr, "../ztintppr.dll", "InternalPPR"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  std::filesystem::copy_file(ZT_SAMPLE_PROCESSOR, ProcessorDir() + "/ztintppr.dll");
  ASSERT_TRUE(AddPrintProcessor(nullptr, "Windows NT x86", "ztintppr.dll", "InternalPPR")) << GetLastError();
  DWORD needed = 0, count = 0;
  // Called for the size alone, so its result is not checked; the second call must succeed.
  EnumPrintProcessors(nullptr, nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPrintProcessors(nullptr, nullptr, 1, buffer.data(), needed, &needed, &count));
  ASSERT_EQ(count, 1u);
  EXPECT_STREQ(reinterpret_cast<PRINTPROCESSOR_INFO_1A*>(buffer.data())->pName, "InternalPPR");
}

// Both drivers name rasdd.dll, rasddui.dll and rasddui.hlp but have a data file each, so deleting
// one may remove just its data file.
TEST_F(SetupObjects, DriversAreAddedListedAndDeletedWithTheFilesNoOtherUses) {
  DriverFiles({"rasdd.dll", "rasddui.dll", "rasddui.hlp", "zentra.dll", "zentlx.dll"});
  // The dependents are written in capitals while the files on disk are in small letters. The names
  // are matched without regard to case, and the listing below gives them as they are on disk.
  ASSERT_TRUE(AddDriver("Zentra Printer Driver", "rasdd.dll", "zentra.dll", "rasddui.dll", "rasddui.hlp",
                        Names("zentra.dll\0RASDD.DLL\0RASDDUI.DLL\0RASDDUI.HLP\0")))
      << GetLastError();
  ASSERT_TRUE(AddDriver("Zentra Telex Driver", "rasdd.dll", "zentlx.dll", "rasddui.dll", "rasddui.hlp",
                        Names("zentlx.dll\0RASDD.DLL\0")));
  const std::string dir = DriverDir();
  ListIntoEverySize(
      2,
      [](LPBYTE buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPrinterDrivers(nullptr, nullptr, 3, buffer, size, needed, count);
      },
      [&](LPBYTE buffer) {
        const auto* drivers = reinterpret_cast<const DRIVER_INFO_3A*>(buffer);
        EXPECT_STREQ(drivers[0].pName, "Zentra Printer Driver");
        EXPECT_EQ(drivers[0].cVersion, 2u);
        EXPECT_STREQ(drivers[0].pEnvironment, "Windows NT x86");
        EXPECT_EQ(std::string(drivers[0].pDriverPath), dir + "/rasdd.dll");
        EXPECT_EQ(std::string(drivers[0].pDataFile), dir + "/zentra.dll");
        EXPECT_EQ(std::string(drivers[0].pHelpFile), dir + "/rasddui.hlp");
        EXPECT_STREQ(drivers[0].pDefaultDataType, "RAW");
        std::vector<std::string> dependents;
        // Steps over a name and its NUL at a time and stops at the empty name that closes the
        // list.
        for (const char* at = drivers[0].pDependentFiles; *at; at += strlen(at) + 1) dependents.emplace_back(at);
        EXPECT_EQ(dependents, (std::vector<std::string>{dir + "/zentra.dll", dir + "/rasdd.dll", dir + "/rasddui.dll",
                                                        dir + "/rasddui.hlp"}));
        EXPECT_STREQ(drivers[1].pName, "Zentra Telex Driver");
      });

  // The flag asks for the files to go too, but a file that another driver names has to stay: of
  // the five files just zentra.dll is removed.
  ASSERT_TRUE(DeletePrinterDriverEx(nullptr, "Windows NT x86", "Zentra Printer Driver", DPD_DELETE_UNUSED_FILES, 0))
      << GetLastError();
  // The telex driver still uses rasdd.dll, rasddui.dll and rasddui.hlp.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
  // A directory is read in no particular order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"rasdd.dll", "rasddui.dll", "rasddui.hlp", "zentlx.dll"}));
  DWORD needed = 0, count = 0;
  BYTE buffer[1024];
  ASSERT_TRUE(EnumPrinterDrivers(nullptr, nullptr, 1, buffer, sizeof buffer, &needed, &count));
  ASSERT_EQ(count, 1u);
  EXPECT_STREQ(reinterpret_cast<DRIVER_INFO_1A*>(buffer)->pName, "Zentra Telex Driver");
  EXPECT_FALSE(DeletePrinterDriver(nullptr, nullptr, "Zentra Printer Driver"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
}

// The driver cannot be deleted as long as a printer names it; deleting the printer is enough to
// free it.
TEST_F(SetupObjects, ADriverInUseByAPrinterStays) {
  DriverFiles({"ztintfpr.dll", "rasdd.dll"});
  ASSERT_TRUE(AddDriver("InternalFPR", "rasdd.dll", "ztintfpr.dll", "rasdd.dll", "", "ZTINTFPR.DLL"));
  // Comes before the printer, which has to name a processor and a driver that are already
  // registered.
  ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_SAMPLE_PROCESSOR)) << GetLastError();
  ASSERT_TRUE(SpoolerAddPrinter("FAX MAPI Printer", "InternalFPR", "NUL:", "InternalPPR", "RAW"));
  EXPECT_FALSE(DeletePrinterDriver(nullptr, nullptr, "InternalFPR"));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_DRIVER_IN_USE);
  ASSERT_TRUE(SpoolerDeletePrinter("FAX MAPI Printer"));
  EXPECT_TRUE(DeletePrinterDriver(nullptr, nullptr, "InternalFPR"));
  EXPECT_TRUE(std::filesystem::exists(DriverDir() + "/ztintfpr.dll")) << "DeletePrinterDriver keeps the files";
}

TEST_F(SetupObjects, ADriverNeedsItsFilesInTheDriverFolder) {
  DriverFiles({"rasdd.dll"});
  // One missing file, here the data file, is enough to refuse the driver although rasdd.dll
  // exists.
  EXPECT_FALSE(AddDriver("Missing", "rasdd.dll", "gone.dll", "rasdd.dll", "", ""));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Dependent names are checked like the others, and a backslash counts as a folder separator, so
  // this one is refused for leaving the driver folder.
  EXPECT_FALSE(AddDriver("Climbing", "rasdd.dll", "rasdd.dll", "rasdd.dll", "", "..\\..\\win.ini"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(AddDriver("Absolute", "/etc/passwd", "rasdd.dll", "rasdd.dll", "", ""));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A full path is accepted when it points into the driver folder, unlike the absolute path above.
  // The data file is again found despite its capitals.
  EXPECT_TRUE(AddDriver("Full path", (DriverDir() + "/rasdd.dll").c_str(), "RASDD.dll", "rasdd.dll", "", ""));
}

TEST_F(SetupObjects, PortsListWinIniLocalPorts) {
  // The key is the port's name and its value stays empty. NUL: is written before FILE: and must be
  // listed first, so the order is that of win.ini and not alphabetical.
  ASSERT_TRUE(WriteProfileString("ports", "NUL:", ""));
  ASSERT_TRUE(WriteProfileString("ports", "FILE:", ""));
  ListIntoEverySize(
      2,
      [](LPBYTE buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPorts(nullptr, 1, buffer, size, needed, count);
      },
      [](LPBYTE buffer) {
        const auto* ports = reinterpret_cast<const PORT_INFO_1A*>(buffer);
        EXPECT_STREQ(ports[0].pName, "NUL:");
        EXPECT_STREQ(ports[1].pName, "FILE:");
      });
  ListIntoEverySize(
      2,
      [](LPBYTE buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPorts(nullptr, 2, buffer, size, needed, count);
      },
      [](LPBYTE buffer) {
        const auto* ports = reinterpret_cast<const PORT_INFO_2A*>(buffer);
        EXPECT_STREQ(ports[0].pPortName, "NUL:");
        EXPECT_STREQ(ports[0].pMonitorName, "Local Port");
      });
  DWORD needed = 0, count = 0;
  // No buffer is given, so the size is what counts: with two ports to list it cannot be 0.
  EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count);
  EXPECT_GT(needed, 0u) << "the wide form lists them too";
}

}  // namespace
