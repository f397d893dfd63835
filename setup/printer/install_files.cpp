// SetupInstallFiles: the "NUL:" port, the files of the generated INF, the
// uninstall copy and catalog, the uninstall entry and, on the NT family,
// the print server registered and started. It never fails: its problems go
// to the error dialog.
#include <string>

#include "platform/base/kernel_objects.h"
#include "setup/install/install_library.h"
#include "setup/printer/printer_setup.h"

namespace zt::setup {
namespace {

// Warn when skipped, force newer, force in use, language aware.
constexpr UINT kCopyFlags = 25120;

void InstallPort() {
  const PrinterRun& run = ThisRun();
  if (run.nul_port) return;
  StepText("Installing port...");
  if (run.system == System::kWindows95) StepText("Waiting for port..");
  // Waits, on Windows 95 and 98, a bounded time for the spooler to list it.
  if (!AddNulPort()) {
    ErrorDialog(State().error);
    return;
  }
  if (run.system == System::kWindows95) StepText("Port installed");
}

void Register() {
  const InstallState& s = State();
  StepText("Register");
  StepText("Register1");
  if (!WriteRegistryText(kUninstallKey, "DisplayName", s.product)) return ErrorDialog(s.error);
  StepText("Register2");
  if (!WriteRegistryText(kUninstallKey, "UninstallString", s.system_dir + "/rmpdset.exe")) ErrorDialog(s.error);
}

// The print server starts at logon by its full path: a bare name would
// start whatever program of that name is found first.
void StartPrintServer() {
  const InstallState& s = State();
  const std::string server = s.system_dir + "/kelbory.exe";
  if (!WriteRegistryText(kRunKey, "zntPRINT", server)) ErrorDialog(s.error);
  StepText("StartPrinter");
  HANDLE process = ProcessCreateIn(server.c_str(), {"kelbory.exe"}, 0, s.system_dir.c_str());
  if (!process) return ErrorDialog(GetLastError());
  CloseHandle(process);
}

}  // namespace

bool InstallPrinterFiles() {
  const PrinterRun& run = ThisRun();
  const InstallState& s = State();
  InstallPort();
  if (!InstallGeneratedInf(PrinterInf(run.system, run.subdir, s.language), "Install_Printer", kCopyFlags))
    ErrorDialog(s.error);
  if (!CopyFileTo(s.own_dir, "setup.exe", s.system_dir, "rmpdset.exe")) ErrorDialog(s.error);
  if (!WriteCatalog(s.own_dir, s.language_file, s.system_dir, "pdsetup.apd")) ErrorDialog(s.error);
  Register();
  if (NtFamily()) StartPrintServer();
  return true;
}

}  // namespace zt::setup
