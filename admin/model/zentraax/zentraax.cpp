// The exports of the in-process server ZentraAX.
#include "admin/model/zentraax/class_entries.h"
#include "platform/base/module_path.h"
#include "platform/com/class_server.h"

#include "platform/export.h"

extern "C" ZT_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  auto entries = zt::admin::ClassEntries();
  return zt::com::ServerGetClassObject(entries.data(), entries.size(), rclsid, riid, ppv);
}

extern "C" ZT_EXPORT HRESULT DllCanUnloadNow() { return zt::com::ServerCanUnloadNow(); }

extern "C" ZT_EXPORT HRESULT DllRegisterServer() {
  auto entries = zt::admin::ClassEntries();
  // The function's own address identifies the module that contains it, so the path is this
  // library's and not that of the process that loaded it.
  const std::string path = ModulePathOfAddress(reinterpret_cast<const void*>(&DllRegisterServer));
  // Without a path nothing is registered at all.
  if (path.empty()) return SELFREG_E_CLASS;
  return zt::com::RegisterServer(entries.data(), entries.size(), &zt::admin::TypeLibrary(), path);
}

// Takes the same entries and type library as registration, but needs no module path.
extern "C" ZT_EXPORT HRESULT DllUnregisterServer() {
  auto entries = zt::admin::ClassEntries();
  return zt::com::UnregisterServer(entries.data(), entries.size(), &zt::admin::TypeLibrary());
}
