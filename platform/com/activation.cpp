/*
 * Turns class ids and ProgIDs into objects by way of the registry. CoCreateInstance goes through
 * CoGetClassObject, which reads the library path, has LoadServer find or open the library, and
 * then calls its entry. The loaded libraries sit in one process-wide map guarded by one mutex, and
 * only CoFreeUnusedLibraries removes entries from it. The ProgID lookups share the registry reader
 * but never touch the map.
 */
#include "platform/com/activation.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/dynamic_library.h"
#include "platform/com/ansi.h"
#include "platform/registry/registry.h"

namespace {

// An entry in the map has a non-null handle and getClassObject, because LoadServer checks both
// before inserting; canUnloadNow may be null.
struct LoadedServer {
  void* handle = nullptr;
  DllGetClassObjectFunc getClassObject = nullptr;
  DllCanUnloadNowFunc canUnloadNow = nullptr;
};

// A function-local static is built on first use, so activation also works from another module's
// static initializer, whatever the initialization order. Servers() relies on the same rule.
std::mutex& ServersMutex() {
  static std::mutex m;
  return m;
}

// Keyed by the path the registry names.
std::map<std::string, LoadedServer>& Servers() {
  static std::map<std::string, LoadedServer> servers;
  return servers;
}

// The default value of an HKEY_CLASSES_ROOT key as text.
LONG ReadClassesText(const std::string& path, std::string* text) {
  // Most values fit the first buffer, so most reads read the store once.
  constexpr DWORD kTexts = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  DWORD type = 0;
  std::vector<BYTE> data(512);
  DWORD size = static_cast<DWORD>(data.size());
  LONG rc = RegGetValue(HKEY_CLASSES_ROOT, path.c_str(), nullptr, kTexts, &type, data.data(), &size);
  if (rc == ERROR_MORE_DATA) {
    // The failed read has left the needed byte count in size, so a 700-byte value grows the buffer
    // from 512 to 700 and is read again.
    data.resize(size);
    rc = RegGetValue(HKEY_CLASSES_ROOT, path.c_str(), nullptr, kTexts, &type, data.data(), &size);
  }
  if (rc == ERROR_UNSUPPORTED_TYPE) return ERROR_FILE_NOT_FOUND;  // not a text: no such value
  if (rc != ERROR_SUCCESS) return rc;
  // With a size of 3 and the bytes 'a', 'b', NUL, the string is first three long and then cut to
  // "ab".
  text->assign(reinterpret_cast<const char*>(data.data()), size);
  *text = text->c_str();  // up to the NUL
  return ERROR_SUCCESS;
}

// A key deleted meanwhile counts as an unregistered class; other errors are reported as an
// unreadable registry.
HRESULT RegistryFailure(LONG rc) {
  return rc == ERROR_FILE_NOT_FOUND || rc == ERROR_KEY_DELETED ? REGDB_E_CLASSNOTREG
                                                                : REGDB_E_READREGDB;
}

HRESULT LoadServer(const std::string& path, DllGetClassObjectFunc* entry) {
  // Held across the lookup, the open and the insert, so two threads asking for the same path load
  // it once.
  std::lock_guard<std::mutex> guard(ServersMutex());
  auto it = Servers().find(path);
  if (it == Servers().end()) {
    LoadedServer server;
    server.handle = DynamicLibraryOpen(path.c_str());
    if (!server.handle) return CO_E_DLLNOTFOUND;
    server.getClassObject = reinterpret_cast<DllGetClassObjectFunc>(
        DynamicLibrarySymbol(server.handle, "DllGetClassObject"));
    server.canUnloadNow = reinterpret_cast<DllCanUnloadNowFunc>(
        DynamicLibrarySymbol(server.handle, "DllCanUnloadNow"));
    // A library without the entry is closed and not recorded, so a later call tries it afresh. A
    // missing DllCanUnloadNow is no error.
    if (!server.getClassObject) {
      DynamicLibraryClose(server.handle);
      return CO_E_ERRORINDLL;
    }
    it = Servers().emplace(path, server).first;
  }
  *entry = it->second.getClassObject;
  return S_OK;
}

}  // namespace

HRESULT CoInitialize(void*) { return S_OK; }
HRESULT CoInitializeEx(void*, DWORD) { return S_OK; }
void CoUninitialize() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, void*, REFIID riid, void** ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  // One matching bit is enough: CLSCTX_ALL (0x17) passes, CLSCTX_LOCAL_SERVER (0x4) alone does
  // not.
  if (!(clsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::string path;
  LONG rc = ReadClassesText("CLSID\\" + zt::com::GuidToText(clsid) + "\\InprocServer32", &path);
  if (rc != ERROR_SUCCESS) return RegistryFailure(rc);
  if (path.empty()) return REGDB_E_CLASSNOTREG;
  DllGetClassObjectFunc entry = nullptr;
  HRESULT hr = LoadServer(path, &entry);
  if (FAILED(hr)) return hr;
  // Called outside the lock: a server may create other classes meanwhile.
  return entry(clsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                         void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, clsContext, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, riid, ppv);
  // The factory was needed for this one call, so its reference is dropped whether or not
  // CreateInstance succeeded.
  factory->Release();
  return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::string name = zt::com::WideToAnsi(progId);
  std::string text;
  if (name.empty()) return CO_E_CLASSSTRING;
  // Any failure to read the CLSID leads to CurVer: if "App.Doc" has none and its CurVer says
  // "App.Doc.2", the class comes from "App.Doc.2\CLSID". A CLSID that reads but is malformed does
  // not fall back; it fails in GuidFromText below.
  if (ReadClassesText(name + "\\CLSID", &text) != ERROR_SUCCESS) {
    // A version-independent ProgID may name its class only through the
    // current version (one step: CurVer never chains).
    std::string current;
    if (ReadClassesText(name + "\\CurVer", &current) != ERROR_SUCCESS || current.empty() ||
        ReadClassesText(current + "\\CLSID", &text) != ERROR_SUCCESS)
      return CO_E_CLASSSTRING;
  }
  return zt::com::GuidFromText(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  *progId = nullptr;
  std::string text;
  LONG rc = ReadClassesText("CLSID\\" + zt::com::GuidToText(clsid) + "\\ProgID", &text);
  if (rc != ERROR_SUCCESS) return RegistryFailure(rc);
  std::u16string wide = zt::com::AnsiToWide(text);
  // One unit more than the text for the NUL: 9 characters take 20 bytes. The caller owns the block
  // and frees it with CoTaskMemFree.
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (!out) return E_OUTOFMEMORY;
  std::copy(wide.begin(), wide.end(), out);
  out[wide.size()] = 0;
  *progId = out;
  return S_OK;
}

void CoFreeUnusedLibraries() {
  std::lock_guard<std::mutex> guard(ServersMutex());
  for (auto it = Servers().begin(); it != Servers().end();) {
    // A server without DllCanUnloadNow stays loaded. The call runs with the mutex held, and
    // std::mutex is not recursive, so DllCanUnloadNow must not activate classes itself.
    if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
      DynamicLibraryClose(it->second.handle);
      it = Servers().erase(it);
    } else {
      ++it;
    }
  }
}

// malloc(0) may return null, which callers would take for lack of memory, so at least one byte is
// requested.
void* CoTaskMemAlloc(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void CoTaskMemFree(void* block) { std::free(block); }
