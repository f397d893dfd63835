// SetupInstallFiles: the uninstall copy, the registry entries, the files of
// the generated INF and the two catalogs.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/file_system.h"
#include "platform/base/system_folders.h"
#include "platform/registry/registry.h"
#include "platform/setup/setupapi.h"
#include "setup/install/install_library.h"
#include "setup/ztsetupw/connector_inf.h"
#include "setup/ztsetupw/connector_parts.h"
#include "setup/ztsetupw/connector_setup.h"

namespace zt::setup {
namespace {

constexpr UINT kCopyFlags = 16420;  // warn when skipped, language aware, only newer

// A registry write records its failure and goes on.
void SetText(const char* key, const char* name, const std::string& value) {
  HKEY k = nullptr;
  LONG rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
  if (rc == ERROR_SUCCESS) {
    rc = RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
  }
  if (rc != ERROR_SUCCESS) RecordError(static_cast<DWORD>(rc));
}

void WriteRegistry() {
  const InstallState& s = State();
  SetText(kUninstallKey, "DisplayName", s.product + " " + kVersion);
  SetText(kUninstallKey, "UninstallString", s.system_dir + "/rmztmapi.exe");
  // The full path: a bare name would start whatever program of that name
  // is found first at logon.
  SetText(kRunKey, "ztprnwnd", s.system_dir + "/ztprnwnd.exe");
}

SystemKind RunningSystem() {
  return IsWindows95() ? SystemKind::kWindows95 : IsNT5() ? SystemKind::kNT5 : SystemKind::kNT4;
}

void ShowProgress(HWND, const char* text) {
  if (State().show_step_text) State().show_step_text(text);
}

bool InstallWithInf() {
  const InstallState& s = State();
  InfChoice choice;
  choice.system = RunningSystem();
  choice.connector = s.connector;
  choice.via_server = s.via_server;
  choice.architecture = ProcessorArchitecture();
  choice.language = s.language;
  const std::string text = ConnectorInf(choice);

  char path[MAX_PATH] = {};
  if (!GetTempFileName(TempFolderPath().c_str(), "INS", 0, path)) return RecordError();
  FILE* file = std::fopen(path, "wb");
  const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (file && std::fclose(file) != 0) file = nullptr;
  if (!written || !file) {
    unlink(path);
    return RecordError(ERROR_WRITE_FAULT);
  }
  HINF inf = SetupOpenInfFile(path, nullptr, INF_STYLE_WIN4, nullptr);
  if (inf == INVALID_HANDLE_VALUE_INF) {
    const bool failed = RecordError();
    unlink(path);
    return failed;
  }
  bool ok = SetupSetDirectoryId(inf, 78000, s.system_dir.c_str()) &&
            SetupSetDirectoryId(inf, 78001, s.processor_dir.c_str()) &&
            SetupSetDirectoryId(inf, 78002, s.driver_dir.c_str());
  if (ok) {
    if (s.show_step_text) s.show_step_text("installing...");
    SetupSetProgressHandler(&ShowProgress);
    HWND owner = reinterpret_cast<HWND>(s.progress);
    void* context = SetupInitDefaultQueueCallback(owner);
    ok = SetupInstallFromInfSection(owner, inf, "Install_MAPI", SPINST_ALL, nullptr, s.own_dir.c_str(), kCopyFlags,
                                    &SetupDefaultQueueCallback, context, nullptr, nullptr);
    const DWORD error = GetLastError();
    SetupTermDefaultQueueCallback(context);
    SetupSetProgressHandler(nullptr);
    SetLastError(error);
  }
  if (!ok) RecordError();
  SetupCloseInfFile(inf);
  unlink(path);
  return ok;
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
