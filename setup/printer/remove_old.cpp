// The removal of an older installation, of this package or its predecessor:
// the print server closed, its Run value, the printers and drivers of both
// packages, the print processor, the uninstall key and the files. It never
// fails: its problems go to the error dialog.
#include <strings.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/spool/winspool.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/messages.h"
#include "setup/install/install_library.h"
#include "setup/printer/printer_setup.h"

namespace zt::setup {
namespace {

constexpr const char* kOldDrivers[] = {kPredecessorDriver, "Telex Driver W95", kFaxDriver, kTelexDriver};

bool OldDriver(const char* name) {
  for (const char* old : kOldDrivers)
    if (name && strcasecmp(name, old) == 0) return true;
  return false;
}

void ClosePrintServer() {
  zt::ui::HWND server = zt::ui::FindWindow("KelboryClass", nullptr);
  if (!server) return;
  StepText("ClosingPrintServer");
  zt::ui::PostMessage(server, zt::ui::WM_SYSCOMMAND, zt::ui::SC_CLOSE, 0);
}

// Deletes the printers of the old drivers (every one, however many the
// spooler has); false at the first that stays.
bool RemoveOldPrinters() {
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!ListOrTell([](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) {
        return EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, b, size, needed, n);
      },
                  &buffer, &count))
    return false;
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    if (printers[i].pDriverName && strcasecmp(printers[i].pDriverName, kPredecessorDriver) == 0)
      ThisRun().predecessor = true;
  for (DWORD i = 0; i < count; ++i) {
    if (!OldDriver(printers[i].pDriverName)) continue;
    if (!RemovePrinter(printers[i].pPrinterName)) {
      ErrorDialog(State().error);
      return false;
    }
  }
  return true;
}

// Deletes the old drivers of the environment, from NT 5 on with the files
// no other driver uses (DeletePrinterDriverEx is the spooler's own entry
// here, called directly rather than looked up in a library by name).
bool RemoveOldDrivers() {
  const char* environment = ThisRun().environment.c_str();
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!ListOrTell([environment](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) {
        return EnumPrinterDrivers(nullptr, environment, 1, b, size, needed, n);
      },
                  &buffer, &count))
    return false;
  std::vector<std::string> names;
  for (DWORD i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const DRIVER_INFO_1A*>(buffer.data())[i].pName;
    if (OldDriver(name)) names.emplace_back(name);
  }
  for (const std::string& name : names) {
    const BOOL deleted = ThisRun().system == System::kNT5
                             ? DeletePrinterDriverEx(nullptr, environment, name.c_str(), DPD_DELETE_UNUSED_FILES, 0)
                             : DeletePrinterDriver(nullptr, environment, name.c_str());
    if (!deleted) {
      ErrorDialog(GetLastError());
      return false;
    }
  }
  return true;
}

bool RemoveProcessor() {
  std::vector<BYTE> buffer;
  DWORD count = 0;
  if (!ListOrTell([](LPBYTE b, DWORD size, DWORD* needed, DWORD* n) {
        return EnumPrintProcessors(nullptr, nullptr, 1, b, size, needed, n);
      },
                  &buffer, &count))
    return false;
  for (DWORD i = 0; i < count; ++i)
    if (std::string(reinterpret_cast<const PRINTPROCESSOR_INFO_1A*>(buffer.data())[i].pName) == kProcessor &&
        !DeletePrintProcessor(nullptr, nullptr, kProcessor)) {
      Report(std::string("DeletePrintProcessor() ") + kProcessor + " failed.\r\n");
      return false;
    }
  return true;
}

// The files of the installation, or of the predecessor, with the detected
// system's driver extension.
void RemoveFiles() {
  const PrinterRun& run = ThisRun();
  const InstallState& s = State();
  const std::string ext = "." + run.extension;
  std::vector<std::string> files;
  if (run.predecessor) {
    files = {s.driver_dir + "/zentrapd" + ext, s.driver_dir + "/zentlx95" + ext};
  } else {
    files.push_back(s.processor_dir + "/zntprint.dll");
    if (run.system == System::kWindows95)
      files.insert(files.end(), {s.system_dir + "/dorvmix.dll", s.system_dir + "/ztdrvw32.dll"});
    else
      files.insert(files.end(), {s.system_dir + "/kelbory.exe", s.system_dir + "/zntdrv32.dll"});
    if (run.system != System::kNT5)
      files.insert(files.end(), {s.driver_dir + "/zentra" + ext, s.driver_dir + "/zentlx" + ext});
  }
  for (const std::string& file : files) DeleteFileQuietly(file);
}

}  // namespace

bool RemoveOldInstallation() {
  const bool nt = NtFamily();
  if (nt) ClosePrintServer();
  DeleteRegistryValue(kRunKey, "zntPRINT");
  if (RemoveOldPrinters() && RemoveOldDrivers() && RemoveProcessor()) {
    if (nt) {
      StepText("SetupStopSpooler");
      if (!StopSpooler()) ErrorDialog(State().error);
    }
    RegDeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    RemoveFiles();
  }
  if (nt) {
    StepText("SetupStartSpooler");
    if (!StartSpooler()) ErrorDialog(State().error);
  }
  return true;
}

}  // namespace zt::setup
