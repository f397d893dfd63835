// SetupInstallDriver: the print processor, the fax and telex printer
// drivers of the running system with their printers on "NUL:" (and on
// Windows 95 and 98 the merge printer on "FILE:").
#include <string>
#include <vector>

#include "platform/spool/winspool.h"
#include "setup/install/install_library.h"
#include "setup/printer/printer_setup.h"

namespace zt::setup {
namespace {

// A driver's record for a system: its files in the driver folder.
struct DriverFiles {
  DWORD version;
  const char* driver;
  const char* data;
  const char* config;
  const char* help;
  std::vector<const char*> dependents;
};

// Both drivers of one system, which InstallPrinterDrivers adds one after the other.
struct DriverSet {
  DriverFiles fax, telex;
};

// On Windows 95 one file serves as driver, data and configuration. On kNT5 both drivers share
// unidrv.dll and differ in their .gpd data file. The last return covers both kNT351 and kNT4,
// where rasdd.dll is shared and the data file is a .dll.
DriverSet DriversOf(System system) {
  if (system == System::kWindows95)
    return {{0, "zentra.drv", "zentra.drv", "zentra.drv", nullptr, {"zentra.DRV"}},
            {0, "zentlx.drv", "zentlx.drv", "zentlx.drv", nullptr, {"zentlx.DRV"}}};
  if (system == System::kNT5)
    return {{0, "unidrv.dll", "zentra.gpd", "unidrvui.dll", "unidrv.hlp",
             {"zentra.dll", "unidrv.dll", "unidrvui.dll", "unires.dll", "unidrv.hlp", "stdnames.gpd"}},
            {0, "unidrv.dll", "zentlx.gpd", "unidrvui.dll", "unidrv.hlp",
             {"zentlx.ini", "tty.dll", "ttyres.dll", "ttyui.dll", "ttyui.hlp", "unires.dll", "stdnames.gpd"}}};
  return {{2, "rasdd.dll", "zentra.dll", "rasddui.dll", "rasddui.hlp",
           {"zentra.dll", "RASDD.DLL", "RASDDUI.DLL", "RASDDUI.HLP"}},
          {2, "rasdd.dll", "zentlx.dll", "rasddui.dll", "rasddui.hlp",
           {"zentlx.dll", "RASDD.DLL", "RASDDUI.DLL", "RASDDUI.HLP"}}};
}

bool AddDriver(const char* name, const DriverFiles& files) {
  std::string dependents;
  // Builds the list form the spooler expects: each name ends with a null and one more null ends
  // the list. The single name "zentra.DRV" thus takes 10 characters and two nulls, 12 bytes.
  for (const char* file : files.dependents) dependents += std::string(file) + '\0';
  dependents += '\0';
  DRIVER_INFO_3A info{};
  info.cVersion = files.version;
  info.pName = const_cast<char*>(name);
  info.pEnvironment = const_cast<char*>(ThisRun().environment.c_str());
  info.pDriverPath = const_cast<char*>(files.driver);
  info.pDataFile = const_cast<char*>(files.data);
  info.pConfigFile = const_cast<char*>(files.config);
  info.pHelpFile = const_cast<char*>(files.help);
  // Points into the local string, which has to stay unchanged until AddPrinterDriver returns.
  info.pDependentFiles = dependents.data();
  info.pDefaultDataType = const_cast<char*>("RAW");
  return AddPrinterDriver(nullptr, 3, reinterpret_cast<LPBYTE>(&info));
}

// Adds the printer of driver on port; with attributes, they are added to
// the printer's own. False with the last error.
bool AddDriverPrinter(const char* name, const char* driver, const char* port, DWORD attributes) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<char*>(name);
  info.pPortName = const_cast<char*>(port);
  info.pDriverName = const_cast<char*>(driver);
  info.pPrintProcessor = const_cast<char*>(kProcessor);
  info.pDatatype = const_cast<char*>("RAW");
  HANDLE printer = AddPrinter(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!printer) return false;
  bool ok = true;
  if (attributes) {
    DWORD needed = 0;
    // Called without a buffer just to learn the size of the record; the real read follows. The
    // extra byte keeps the vector from being empty if no size came back.
    GetPrinter(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> record(needed + 1);
    ok = GetPrinter(printer, 2, record.data(), needed, &needed);
    if (ok) {
      // The attributes are or-ed into the record just read, so those the printer already has are
      // kept when it is written back.
      reinterpret_cast<PRINTER_INFO_2A*>(record.data())->Attributes |= attributes;
      ok = SetPrinter(printer, 2, record.data(), 0);
    }
  }
  // ClosePrinter may change the last error, which the callers read after a false result, so it is
  // saved and put back.
  const DWORD error = GetLastError();
  ClosePrinter(printer);
  SetLastError(error);
  return ok;
}

}  // namespace

// The print processor comes first because AddDriverPrinter names it for each printer, and each
// driver comes before its printer for the same reason. A failure of the fax or merge printer is
// only shown; one of the telex driver or its printer fails the step.
bool InstallPrinterDrivers() {
  const PrinterRun& run = ThisRun();
  const bool w95 = run.system == System::kWindows95;
  const char* environment = run.environment.c_str();
  if (!AddPrintProcessor(nullptr, environment, "zntprint.dll", kProcessor)) {
    if (GetLastError() == ERROR_DLL_NOT_FOUND) {
      // Recorded before the message is shown, as the dialog's own calls may replace the last
      // error.
      RecordError();
      MessageDialog(Text("InstallClientFirst"));
      return false;
    }
    // On Windows 95 a failure is passed over if the detection found the print processor already
    // there.
    if (!w95 || !run.installed) return RecordError();
  }
  const DWORD attributes = w95 ? 4 : 4098;
  const DriverSet drivers = DriversOf(run.system);
  // The fax driver's problems are told and the step goes on.
  if (!AddDriver(kFaxDriver, drivers.fax) || !AddDriverPrinter(kFaxDriver, kFaxDriver, "NUL:", attributes))
    ErrorDialog(GetLastError());
  // Uses the fax driver added above. With attributes 0 the printer's record is neither read nor
  // written back.
  if (w95 && !AddDriverPrinter(kMergePrinter, kFaxDriver, "FILE:", 0)) ErrorDialog(GetLastError());
  if (!AddDriver(kTelexDriver, drivers.telex) || !AddDriverPrinter(kTelexDriver, kTelexDriver, "NUL:", attributes))
    return RecordError();
  return true;
}

}  // namespace zt::setup
