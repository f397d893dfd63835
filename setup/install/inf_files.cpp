// A generated INF installed for its files: written to a temporary file
// ("INS" prefix), its directory ids set to the setup's folders, its section
// installed from the setup's own folder with the default queue callback,
// and the file removed again; and the registry texts the setups write.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/base/file_system.h"
#include "platform/base/system_folders.h"
#include "platform/registry/registry.h"
#include "platform/setup/setupapi.h"
#include "setup/install/install_library.h"

namespace zt::setup {
namespace {

// Called back by the file queue; the window goes unused because the text goes through the state's
// own routine.
void ShowProgress(HWND, const char* text) {
  if (State().show_step_text) State().show_step_text(text);
}

// On failure the last error is left for the caller to record.
bool InstallSection(HINF inf, const char* section, UINT copy_flags) {
  const InstallState& s = State();
  // The ids must be set before the install, which resolves the section's target folders through
  // them.
  if (!SetupSetDirectoryId(inf, 78000, s.system_dir.c_str()) ||
      !SetupSetDirectoryId(inf, 78001, s.processor_dir.c_str()) ||
      !SetupSetDirectoryId(inf, 78002, s.driver_dir.c_str()))
    return false;
  if (s.show_step_text) s.show_step_text("installing...");
  SetupSetProgressHandler(&ShowProgress);
  HWND owner = reinterpret_cast<HWND>(s.progress);
  // The context belongs to this one install and is released below whether it succeeds or not.
  void* context = SetupInitDefaultQueueCallback(owner);
  const bool ok = SetupInstallFromInfSection(owner, inf, section, SPINST_ALL, nullptr, s.own_dir.c_str(), copy_flags,
                                             &SetupDefaultQueueCallback, context, nullptr, nullptr);
  // Kept across the cleanup calls, which may overwrite the error that the caller reads.
  const DWORD error = GetLastError();
  SetupTermDefaultQueueCallback(context);
  SetupSetProgressHandler(nullptr);
  SetLastError(error);
  return ok;
}

}  // namespace

bool InstallGeneratedInf(const std::string& text, const char* section, UINT copy_flags) {
  char path[MAX_PATH] = {};
  // The unique number 0 makes the call create the file itself, so every later way out has to
  // unlink it.
  if (!GetTempFileName(TempFolderPath().c_str(), "INS", 0, path)) return RecordError();
  FILE* file = std::fopen(path, "wb");
  const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closing writes out what is still buffered; a failure here clears the pointer so that the test
  // below treats it like a short write.
  if (file && std::fclose(file) != 0) file = nullptr;
  if (!written || !file) {
    unlink(path);
    return RecordError(ERROR_WRITE_FAULT);
  }
  HINF inf = SetupOpenInfFile(path, nullptr, INF_STYLE_WIN4, nullptr);
  if (inf == INVALID_HANDLE_VALUE_INF) {
    // Recorded before unlink, which may change the last error.
    RecordError();
    unlink(path);
    return false;
  }
  const bool ok = InstallSection(inf, section, copy_flags) || RecordError();
  SetupCloseInfFile(inf);
  unlink(path);
  return ok;
}

bool WriteRegistryText(const char* key, const char* name, const std::string& value) {
  HKEY k = nullptr;
  LONG rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
  if (rc == ERROR_SUCCESS) {
    // The size counts the terminator: "abc" is stored as 4 bytes.
    rc = RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
  }
  // Registry calls return their error instead of setting the last error, so the code is passed on
  // explicitly.
  return rc == ERROR_SUCCESS || RecordError(static_cast<DWORD>(rc));
}

void DeleteRegistryValue(const char* key, const char* name) {
  HKEY k = nullptr;
  // Opened rather than created, so a missing key is not made just to delete from it.
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return;
  RegDeleteValue(k, name);
  RegCloseKey(k);
}

}  // namespace zt::setup
