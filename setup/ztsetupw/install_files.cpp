// SetupInstallFiles: the uninstall copy, the registry entries, the files of
// the generated INF and the two catalogs.
#include <string>

#include "setup/install/install_library.h"
#include "setup/ztsetupw/connector_inf.h"
#include "setup/ztsetupw/connector_parts.h"
#include "setup/ztsetupw/connector_setup.h"

namespace zt::setup {
namespace {

constexpr UINT kCopyFlags = 16420;  // warn when skipped, language aware, only newer

void WriteRegistry() {
  const InstallState& s = State();
  // A registry write records its failure and goes on.
  WriteRegistryText(kUninstallKey, "DisplayName", s.product + " " + kVersion);
  WriteRegistryText(kUninstallKey, "UninstallString", s.system_dir + "/rmztmapi.exe");
  // The full path: a bare name would start whatever program of that name
  // is found first at logon.
  WriteRegistryText(kRunKey, "ztprnwnd", s.system_dir + "/ztprnwnd.exe");
}

SystemKind RunningSystem() {
  return IsWindows95() ? SystemKind::kWindows95 : IsNT5() ? SystemKind::kNT5 : SystemKind::kNT4;
}

bool InstallWithInf() {
  const InstallState& s = State();
  InfChoice choice;
  choice.system = RunningSystem();
  choice.connector = s.connector;
  choice.via_server = s.via_server;
  choice.architecture = ProcessorArchitecture();
  choice.language = s.language;
  return InstallGeneratedInf(ConnectorInf(choice), "Install_MAPI", kCopyFlags);
}

}  // namespace

bool InstallFiles() {
  const InstallState& s = State();
  if (!CopyFileTo(s.own_dir, "setup.exe", s.system_dir, "rmztmapi.exe")) return false;
  WriteRegistry();
  if (!InstallWithInf()) return false;
  return WriteCatalog(s.own_dir, s.kovpr_file, s.system_dir, "kovpr.apd") &&
         WriteCatalog(s.own_dir, s.language_file, s.system_dir, "ztmapi32.apd");
}

}  // namespace zt::setup
