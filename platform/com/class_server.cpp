/*
 * Writes and removes the registry entries under HKEY_CLASSES_ROOT through which COM clients find a
 * module's classes, type library and interfaces. RegisterServer walks the class table, then the
 * optional type library, and passes its values to SetText while one UpdateBatch is open; a running
 * flag carries a failure to the final result. UnregisterServer rebuilds the key names from the
 * same tables, so a key renamed in one function must be renamed in the other.
 */
#include "platform/com/class_server.h"

#include <cstdio>
#include <cstring>

#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"

namespace zt::com {
namespace {

// The marshaler of automation interfaces, named for every dual interface.
constexpr const char* kAutomationProxy = "{00020424-0000-0000-C000-000000000046}";

// Opens the key or creates it, then sets one string value; a null name sets the key's default
// value.
bool SetText(const std::string& path, const char* name, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // REG_SZ data is counted with its terminating null, hence size() + 1.
  LONG rc = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  // The key is closed before rc is judged, so a failed write does not leak the handle.
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

void DeleteTree(const std::string& path) { RegDeleteTree(HKEY_CLASSES_ROOT, path.c_str()); }

// Both numbers are written in hexadecimal, as type library keys expect: major 1, minor 10 gives
// "1.a".
std::string Version(const TypeLibInfo& lib) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%x.%x", lib.major, lib.minor);
  return buf;
}

// "/opt/app/server.so" gives "/opt/app"; a bare "server.so" gives ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

HRESULT RegisterServer(const ClassEntry* classes, size_t count, const TypeLibInfo* typeLib,
                       const std::string& modulePath) {
  // Every value of the registration, then one write of the store.
  zt::registry::UpdateBatch batch;
  // After the first failure && short-circuits the remaining SetText calls.
  bool ok = true;
  for (size_t i = 0; i < count; ++i) {
    const ClassEntry& c = classes[i];
    std::string clsid = GuidToText(*c.clsid);
    std::string description =
        c.description ? c.description : std::string(c.name) + " Class";
    for (const char* progId : {c.progId, c.independentProgId}) {
      if (!progId) continue;
      ok = ok && SetText(progId, nullptr, description);
      // Leads from ProgID to CLSID; the ProgID values under the CLSID key lead back.
      ok = ok && SetText(std::string(progId) + "\\CLSID", nullptr, clsid);
    }
    std::string key = "CLSID\\" + clsid;
    ok = ok && SetText(key, nullptr, description);
    if (c.progId) ok = ok && SetText(key + "\\ProgID", nullptr, c.progId);
    if (c.independentProgId)
      ok = ok && SetText(key + "\\VersionIndependentProgID", nullptr, c.independentProgId);
    ok = ok && SetText(key + "\\InprocServer32", nullptr, modulePath);
    if (c.threadingModel)
      ok = ok && SetText(key + "\\InprocServer32", "ThreadingModel", c.threadingModel);
  }
  if (typeLib) {
    std::string libid = GuidToText(*typeLib->libid);
    std::string version = Version(*typeLib);
    std::string key = "TypeLib\\" + libid + "\\" + version;
    ok = ok && SetText(key, nullptr, typeLib->help ? typeLib->help : typeLib->name);
    ok = ok && SetText(key + "\\0\\win32", nullptr, modulePath);
    ok = ok && SetText(key + "\\FLAGS", nullptr, "0");
    ok = ok && SetText(key + "\\HELPDIR", nullptr, FolderOf(modulePath));
    for (size_t i = 0; i < typeLib->interfaceCount; ++i) {
      const InterfaceInfo& info = *typeLib->interfaces[i];
      std::string ikey = "Interface\\" + GuidToText(*info.iid);
      ok = ok && SetText(ikey, nullptr, info.name);
      ok = ok && SetText(ikey + "\\ProxyStubClsid32", nullptr, kAutomationProxy);
      ok = ok && SetText(ikey + "\\TypeLib", nullptr, libid);
      // Must equal the version in the TypeLib key above, since the two together locate the
      // library.
      ok = ok && SetText(ikey + "\\TypeLib", "Version", version);
    }
  }
  // Finish stands left of && so that it runs even when a write has failed.
  ok = batch.Finish() == ERROR_SUCCESS && ok;
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServer(const ClassEntry* classes, size_t count, const TypeLibInfo* typeLib) {
  for (size_t i = 0; i < count; ++i) {
    const ClassEntry& c = classes[i];
    if (c.progId) DeleteTree(c.progId);
    if (c.independentProgId) DeleteTree(c.independentProgId);
    DeleteTree("CLSID\\" + GuidToText(*c.clsid));
  }
  if (typeLib) {
    for (size_t i = 0; i < typeLib->interfaceCount; ++i)
      DeleteTree("Interface\\" + GuidToText(*typeLib->interfaces[i]->iid));
    std::string libKey = "TypeLib\\" + GuidToText(*typeLib->libid);
    // Removes this version's branch only, so other registered versions of the library survive.
    DeleteTree(libKey + "\\" + Version(*typeLib));
    // The library's key goes when no other version is left under it.
    RegDeleteKey(HKEY_CLASSES_ROOT, libKey.c_str());
  }
  return S_OK;
}

}  // namespace zt::com
