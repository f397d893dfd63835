// The install and remove threads of the connector setup.
#include "setup/ztsetupw/connector_setup.h"

#include <string>
#include <vector>

#include "platform/base/file_system.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/profile.h"
#include "platform/base/system_folders.h"
#include "platform/registry/registry.h"
#include "setup/install/install_library.h"
#include "setup/install/step_runner.h"
#include "setup/ztsetupw/connector_parts.h"

namespace zt::setup {
namespace {

// Null until SetConsoleWriter is called; Say drops its text as long as it is.
void (*g_console)(const std::string&) = nullptr;

using Spooler = Step::Spooler;

// An empty host or user is skipped, so a value already in the ini file stays.
void WriteServerSettings() {
  const InstallState& s = State();
  if (!s.host.empty()) WritePrivateProfileString("zentra", "Host", s.host.c_str(), "ZENTRA.INI");
  if (!s.user.empty()) WritePrivateProfileString("zentra", "User", s.user.c_str(), "ZENTRA.INI");
}

// Starts the program without waiting for it. Closing the handle only gives up this process's
// reference; the program runs on.
bool StartPrinterMailer() {
  const std::string& system = State().system_dir;
  const std::string mailer = system + "/ztprnwnd.exe";
  HANDLE process = ProcessCreateIn(mailer.c_str(), {"ztprnwnd.exe"}, CREATE_NEW_PROCESS_GROUP, system.c_str());
  if (!process) return RecordError();
  CloseHandle(process);
  return true;
}

bool InitAndBrand() {
  if (!Init()) return false;
  ChooseBrand();
  return true;
}

// What removal deletes, by folder.
struct Removed {
  // A function rather than a string, so the folder is read from State() at the time of use.
  std::string (*folder)();
  std::vector<const char*> files;
};
std::string SystemFolder() { return State().system_dir; }
std::string ProcessorFolder() { return State().processor_dir; }
std::string DriverFolder() { return State().driver_dir; }

// RemoveFilesAndKeys and LeftOver both use this list, so what is deleted and what is checked
// agree. It names the files of all modes, so some may not exist. NT 5 gets no driver folder entry,
// as ConnectorInf copies no driver files there.
std::vector<Removed> RemovedFiles() {
  std::vector<Removed> removed = {
      {&SystemFolder, {"ztmapi32.dll", "ztmapi32.apd", "ztmspl32.dll", "ztprshtl.exe", "ztprlib.dll", "ztprnwnd.exe",
                       "kovpr.dll", "kovpr.apd"}},
      {&ProcessorFolder, {"internalppr.dll", "ztintppr.dll"}},
  };
  if (IsWindows95())
    removed.push_back({&DriverFolder, {"internalfpr.drv", "internaltpr.drv", "ztintfpr.drv", "ztinttpr.drv"}});
  else if (!IsNT5())
    removed.push_back({&DriverFolder, {"internalfpr.dll", "internaltpr.dll", "ztintfpr.dll", "ztinttpr.dll"}});
  return removed;
}

// Runs while the spooler is still up, since printers and drivers are removed through it. The null
// value deletes the "NUL:" port entry; this must follow RemoveOldPrinters, which adds that port.
bool RemoveConnectorEntries() {
  RemoveOldPrinters();
  WriteProfileString("ports", "NUL:", nullptr);
  RemoveConnectorSections(State().system_dir + "/mapisvc.inf");
  RemoveConnectorSections(MailClientMapisvc());
  return true;
}

// Runs with the spooler stopped, because a loaded print processor file could not be deleted.
// Failures are not reported here; LeftOver finds what stayed.
bool RemoveFilesAndKeys() {
  for (const Removed& r : RemovedFiles())
    for (const char* file : r.files) DeleteFileQuietly(r.folder() + "/" + file);
  RegDeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey);
  DeleteRegistryValue(kRunKey, "ztprnwnd");
  return true;
}

// A null value asks for the key alone. A key that cannot be opened, for whatever reason, counts as
// absent.
bool KeyThere(const char* key, const char* value) {
  HKEY k = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  const bool there = !value || RegQueryValueEx(k, value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(k);
  return there;
}

// What the removal steps should have taken away and did not.
std::vector<std::string> LeftOver() {
  std::vector<std::string> left;
  for (const Removed& r : RemovedFiles())
    for (const char* file : r.files) {
      const std::string path = r.folder() + "/" + file;
      if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) left.push_back(path);
    }
  if (KeyThere(kUninstallKey, nullptr)) left.push_back(std::string("HKLM\\") + kUninstallKey);
  if (KeyThere(kRunKey, "ztprnwnd")) left.push_back(std::string("HKLM\\") + kRunKey + "\\ztprnwnd");
  return left;
}

}  // namespace

void SetConsoleWriter(void (*write)(const std::string& text)) { g_console = write; }

void Say(const std::string& text) {
  if (State().debug && g_console) g_console(text);
}

// Old printers go while the spooler runs, files are replaced while it is stopped, and the driver
// is added once it runs again.
int InstallSteps() {
  std::vector<Step> steps = {
      {"SetupInit", "SetupCantInit", &InitAndBrand},
      {"SetupRemoveOld", "SetupCantRemoveOld", &RemoveOldPrinters},
      {"SetupStopSpooler", "SetupCantStopSpooler", &StopSpooler, Spooler::kStops},
      {"SetupInstallFiles", "SetupCantInstallFiles", &InstallFiles},
      {"SetupStartSpooler", "SetupCantStartSpooler", &StartSpooler, Spooler::kStarts},
      {"SetupInstallDriver", "SetupCantInstallDriver", &InstallDriver},
  };
  // Read while the list is built, before SetupInit runs, so the caller must have set the mode by
  // then.
  if (State().connector) steps.push_back({"SetupInstallConnector", "SetupCantInstallConnector", &InstallConnector});
  // Stands before StartPrinterMailer so that the host and user are in the ini file when that
  // program starts. It has no catalog keys and always succeeds.
  steps.push_back({nullptr, nullptr, [] {
                     WriteServerSettings();
                     return true;
                   }});
  steps.push_back({"StartDriver", "SetupCantStartDriver", &StartPrinterMailer});
  return RunSteps(steps, true);
}

// The catalog is loaded first because RemoveFilesAndKeys deletes that very file. Removal takes two
// steps with the same texts, one on each side of the spooler stop.
int RemoveSteps(std::vector<std::string>* left) {
  LoadInstalledCatalog("ztmapi32.apd");
  const std::vector<Step> steps = {
      {"SetupInit", "SetupCantInit", &InitAndBrand},
      {"SetupRemoveOld", "SetupCantRemoveOld", &RemoveConnectorEntries},
      {"SetupStopSpooler", "SetupCantStopSpooler", &StopSpooler, Spooler::kStops},
      {"SetupRemoveOld", "SetupCantRemoveOld", &RemoveFilesAndKeys},
      {"SetupStartSpooler", "SetupCantStartSpooler", &StartSpooler, Spooler::kStarts},
  };
  int result = RunSteps(steps, false);
  *left = LeftOver();
  // Anything left over turns a successful run into a failure: a result of 1 with one file still
  // present returns 0, and *left names that file.
  if (!left->empty()) result = 0;
  return result;
}

}  // namespace zt::setup
