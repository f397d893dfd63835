#include "admin/gui/startup/server_registration.h"

#include <unistd.h>

#include "platform/base/dynamic_library.h"
#include "platform/com/activation.h"
#include "platform/com/guid.h"
#include "platform/registry/registry.h"

namespace zt::admin::gui {
namespace {

// The library the store names for the ProgID's class; empty when none.
std::string RegisteredLibrary(const char16_t* prog_id) {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(prog_id, &clsid))) return {};
  const std::string key = "CLSID\\" + zt::com::GuidToText(clsid) + "\\InprocServer32";
  char path[4096] = {};
  LONG size = sizeof path;
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), path, &size) != ERROR_SUCCESS) return {};
  return path;
}

bool Register(const std::string& library, std::string& error) {
  void* handle = DynamicLibraryOpen(library.c_str());
  if (!handle) {
    error += library + ": " + DynamicLibraryError() + "\n";
    return false;
  }
  auto reg = reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(handle, "DllRegisterServer"));
  const HRESULT hr = reg ? reg() : E_FAIL;
  // The store's activation loads the library again by its path when it is
  // first used; this handle only served the registration.
  DynamicLibraryClose(handle);
  if (FAILED(hr)) {
    error += library + ": registration failed\n";
    return false;
  }
  return true;
}

}  // namespace

bool RegisterInstalledServers(const std::string& folder, std::string& error) {
  bool ok = true;
  for (const InstalledServer& server : kInstalledServers) {
    const std::string known = RegisteredLibrary(server.prog_id);
    if (!known.empty() && access(known.c_str(), R_OK) == 0) continue;
    ok = Register(folder + "/" + server.library, error) && ok;
  }
  return ok;
}

}  // namespace zt::admin::gui
