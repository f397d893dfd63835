// The exports of the loader control's library.
#include "admin/loadctl/dynamic_load.h"
#include "admin/loadctl/list_view_hook.h"
#include "admin/loadctl/registration.h"
#include "platform/base/module_path.h"
#include "platform/com/class_server.h"

namespace {

HRESULT CreateDynamicLoad(IUnknown* outer, REFIID riid, void** ppv) {
  return zt::com::CreateComObject<zt::loadctl::DynamicLoad, true>(outer, riid, ppv);
}

// The ProgIDs, class name and threading model repeat texts in the registration script; a change
// belongs in both places.
const zt::com::ClassEntry kClasses[] = {{&CLSID_DynamicLoad, "DynamicLoad", "ZTDynamicLoad.DynamicLoad.1",
                                         "ZTDynamicLoad.DynamicLoad", "DynamicLoad Class", "Apartment",
                                         &CreateDynamicLoad}};

}  // namespace

ZT_COM_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return zt::com::ServerGetClassObject(kClasses, 1, rclsid, riid, ppv);
}

// A window still subclassed by this library keeps it loaded as well.
ZT_COM_EXPORT HRESULT DllCanUnloadNow() {
  // Unloading under a live hook would leave that window calling a procedure no longer in memory.
  // The hooks are looked at only once the class server itself agrees to unload.
  return zt::com::ServerCanUnloadNow() == S_OK && !zt::loadctl::HooksInUse() ? S_OK : S_FALSE;
}

ZT_COM_EXPORT HRESULT DllRegisterServer() {
  // An address inside this library yields the library's own path, not that of the program that
  // loaded it. An empty path is refused before RegisterControl deletes the existing class key.
  const std::string path = ModulePathOfAddress(reinterpret_cast<const void*>(&DllRegisterServer));
  if (path.empty()) return SELFREG_E_CLASS;
  return zt::loadctl::RegisterControl(path);
}

ZT_COM_EXPORT HRESULT DllUnregisterServer() { return zt::loadctl::UnregisterControl(); }
