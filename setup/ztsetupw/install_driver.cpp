// SetupInstallDriver: the print processor, the fax printer's driver for the
// running system, the "NUL:" port and the two printers on it.
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/base/profile.h"
#include "platform/spool/winspool.h"
#include "setup/install/install_library.h"
#include "setup/ztsetupw/connector_parts.h"

namespace zt::setup {
namespace {

bool Report(bool ok) {
  Say(ok ? " ok\n" : " failed\n");
  return ok;
}

bool AddLevel3Driver(const char* environment, const char* driver, const char* data, const char* config,
                     const char* help, const char* dependent) {
  std::string dependents = std::string(dependent) + '\0';  // the list ends with a second NUL
  DRIVER_INFO_3A info{};
  info.cVersion = 1;
  info.pName = const_cast<char*>("InternalFPR");
  info.pEnvironment = const_cast<char*>(environment);
  info.pDriverPath = const_cast<char*>(driver);
  info.pDataFile = const_cast<char*>(data);
  info.pConfigFile = const_cast<char*>(config);
  info.pHelpFile = const_cast<char*>(help);
  info.pDependentFiles = dependents.data();
  info.pMonitorName = nullptr;
  info.pDefaultDataType = const_cast<char*>("RAW");
  return AddPrinterDriver(nullptr, 3, reinterpret_cast<LPBYTE>(&info));
}

// Newer systems take the driver from its printer INF, through the printer
// user interface's entry; its answer is not what decides.
void AddDriverThroughPrinterUi() {
  Say("rundll32 printui.dll \n");
  const std::string rundll32 = WindowsDirectory() + "/system32/rundll32.exe";
  // Started in the setup's folder, where the INF's relative name points.
  HANDLE process = ProcessCreateIn(rundll32.c_str(),
                                   {"rundll32.exe", "printui.dll,PrintUIEntry /ia /m InternalFPR /f 2k\\oemprint.inf"},
                                   0, State().own_dir.c_str());
  if (!process) return;
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
}

bool AddDriver() {
  if (IsWindows95())
    return AddLevel3Driver("Windows 4.0", "ztintfpr.drv", "ztintfpr.drv", "ztintfpr.drv", "unidrv.hlp", "ZTINTFPR.DRV");
  if (IsNT5()) {
    AddDriverThroughPrinterUi();
    return true;
  }
  return AddLevel3Driver("Windows NT x86", "rasdd.dll", "ztintfpr.dll", "rasddui.dll", "rasddui.hlp", "ZTINTFPR.DLL");
}

bool AddFaxPrinter(const char* name) {
  PRINTER_INFO_2A info{};
  info.pPrinterName = const_cast<char*>(name);
  info.pPortName = const_cast<char*>("NUL:");
  info.pDriverName = const_cast<char*>("InternalFPR");
  info.pPrintProcessor = const_cast<char*>("InternalPPR");
  info.pDatatype = const_cast<char*>("RAW");
  info.Attributes = PRINTER_ATTRIBUTE_RAW_ONLY;
  HANDLE printer = AddPrinter(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!printer) return false;
  ClosePrinter(printer);
  return true;
}

}  // namespace

bool InstallDriver() {
  const char* environment = IsWindows95() ? "Windows 4.0" : nullptr;
  Say("AddPrintProcessor InternalPPR...");
  if (!Report(AddPrintProcessor(nullptr, environment, "ztintppr.dll", "InternalPPR")) && !IsWindows95())
    return RecordError();
  if (!AddDriver()) return RecordError();
  Say("AddPort\n");
  AddNulPort();
  Say("AddPrinter InternalFPR...");
  if (!Report(AddFaxPrinter("InternalFPR"))) return RecordError();
  Say("AddPrinter FAX MAPI Printer...");
  if (!Report(AddFaxPrinter("FAX MAPI Printer"))) return RecordError();
  return true;
}

}  // namespace zt::setup
