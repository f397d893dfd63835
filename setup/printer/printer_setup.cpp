// The install and remove threads of the printer driver setup, and its two
// ways to run.
#include <strings.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/file_system.h"
#include "platform/base/module_path.h"
#include "platform/base/system_folders.h"
#include "platform/setup/setupapi.h"
#include "setup/install/install_dialogs.h"
#include "setup/install/install_library.h"
#include "setup/install/step_runner.h"
#include "setup/printer/printer_setup.h"

namespace zt::setup {
namespace {

using Spooler = Step::Spooler;

bool InitAndBrand() {
  if (!Init()) return false;
  ChoosePrinterBrand();
  return true;
}

// The catalog text of key with the product text in place of its "%s" (a
// catalog is a file: its text is never a format).
std::string WithProduct(const char* key) {
  std::string text = Text(key);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, State().product);
  return text;
}

const char* ResultKey(bool install, int result) {
  const bool w95 = ThisRun().system == System::kWindows95;
  if (!result) return install ? "SetupFailed" : "RemoveFailed";
  if (install) return w95 ? "SetupOk95" : "SetupOk";
  return w95 ? "RemoveOk95" : "RemoveOk";
}

int Progress(bool install) {
  const InstallState& s = State();
  return RunProgressDialog(kProgressDialog, kSystemLine, install ? s.install_caption : s.remove_caption,
                           install ? &InstallThread : &RemoveThread);
}

}  // namespace

int InstallThread() {
  const bool nt = NtFamily();
  std::vector<Step> steps = {
      {"SetupInit", "SetupCantInit", &InitAndBrand},
      {"SetupRemoveOld", "SetupCantRemoveOld", &RemoveOldInstallation},
  };
  if (nt) steps.push_back({"SetupStopSpooler", "SetupCantStopSpooler", &StopSpooler, Spooler::kStops});
  steps.push_back({"SetupInstallFiles", "SetupCantInstallFiles", &InstallPrinterFiles});
  if (nt) steps.push_back({"SetupStartSpooler", "SetupCantStartSpooler", &StartSpooler, Spooler::kStarts});
  // The last step: ignoring its failure ends the run as failed, as abort does.
  steps.push_back({"SetupInstallDriver", "SetupCantInstallDriver", &InstallPrinterDrivers});
  return RunSteps(steps, true);
}

int RemoveThread() {
  LoadInstalledCatalog("pdsetup.apd");
  const std::vector<Step> steps = {
      {"SetupInit", "SetupCantInit", &InitAndBrand},
      {"SetupRemoveOld", "SetupCantRemoveOld", &RemoveOldInstallation},
  };
  const int result = RunSteps(steps, false);
  if (State().show_step_text) State().show_step_text(WithProduct(ResultKey(false, result)));
  return result;
}

int DialogMode() {
  ChoosePrinterBrand();
  if (!OptionsDialog()) return 0;
  int result = 1;
  if (!ActionDialog()) ThisRun().action = kNothing;
  const int action = ThisRun().action;
  if (action != kNothing) {
    result = Progress(action == kInstall);
    MessageDialog(WithProduct(ResultKey(action == kInstall, result)));
  }
  // Asked through the responder, never done.
  SetupPromptReboot(nullptr, nullptr, FALSE);
  return result;
}

int RemoveMode() {
  ChoosePrinterBrand();
  // The uninstall entry's removal takes the package as there and deletes
  // the files of the detected system, as the interactive removal does.
  Detect();
  ThisRun().installed = true;
  const int result = Progress(false);
  if (!result) return 0;
  // Its own copy and catalog go last, by its own hand: no command
  // interpreter, no other process.
  const std::string program = ModulePathOfProgram();
  if (strcasecmp(program.substr(program.rfind('/') + 1).c_str(), "rmpdset.exe") == 0) unlink(program.c_str());
  DeleteFileQuietly(State().system_dir + "/pdsetup.apd");
  return 1;
}

}  // namespace zt::setup
