// What an in-process server needs to serve and register its classes: one
// table of its classes, from which DllGetClassObject, DllCanUnloadNow,
// DllRegisterServer and DllUnregisterServer are one line each.
#ifndef ZT_PLATFORM_COM_CLASS_SERVER_H
#define ZT_PLATFORM_COM_CLASS_SERVER_H
#pragma GCC visibility push(default)

#include <cstddef>
#include <string>

#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/interfaces.h"
#include "platform/export.h"

// Marks the exports of a server library (DllGetClassObject and friends); a
// server builds with hidden visibility so that nothing else leaves it.
#define ZT_COM_EXPORT extern "C" ZT_EXPORT

namespace zt::com {

using CreateInstanceFunc = HRESULT (*)(IUnknown* outer, REFIID riid, void** ppv);

struct ClassEntry {
  const CLSID* clsid;
  const char* name;              // "Servers"
  const char* progId;            // versioned: "ZentraAX.Servers.1"
  const char* independentProgId; // "ZentraAX.Servers"
  const char* description;       // null: the name and " Class"
  const char* threadingModel;    // "both", "Apartment", ...; null: none
  CreateInstanceFunc createInstance;
};

// The type library's description as the registry keeps it.
struct TypeLibInfo {
  const GUID* libid;
  const char* name;
  WORD major;
  WORD minor;
  const char* help;
  const InterfaceInfo* const* interfaces;
  size_t interfaceCount;
};

// Writes, under HKEY_CLASSES_ROOT, each class's ProgIDs (default value the
// description, subkey CLSID), its CLSID key (subkeys ProgID,
// VersionIndependentProgID, InprocServer32 = modulePath with its
// ThreadingModel) and, when typeLib is given, the type library
// (TypeLib\{LIBID}\<major.minor>) and its interfaces (Interface\{IID}).
// SELFREG_E_CLASS when the registry cannot be written.
HRESULT RegisterServer(const ClassEntry* classes, size_t count, const TypeLibInfo* typeLib,
                       const std::string& modulePath);
// Removes what RegisterServer wrote (missing keys are no error).
HRESULT UnregisterServer(const ClassEntry* classes, size_t count, const TypeLibInfo* typeLib);

}  // namespace zt::com

#pragma GCC visibility push(hidden)

namespace zt::com {

// A ComObject class as a ClassEntry's createInstance.
template <class T, bool Aggregatable>
HRESULT CreateComObject(IUnknown* outer, REFIID riid, void** ppv) {
  return T::CreateInstance(outer, riid, ppv, Aggregatable);
}

// The class object of one ClassEntry. It does not count as a live object;
// LockServer keeps the module loaded.
class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(CreateInstanceFunc create) : create_(create) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    return create_(outer, riid, ppv);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ThisModule().Lock();
    else
      ThisModule().Unlock();
    return S_OK;
  }

 private:
  ~ClassFactory() = default;
  CreateInstanceFunc create_;
  std::atomic<ULONG> refs_{0};
};

// The body of DllGetClassObject over the class table.
inline HRESULT ServerGetClassObject(const ClassEntry* classes, size_t count, REFCLSID clsid,
                                    REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (!IsEqualCLSID(*classes[i].clsid, clsid)) continue;
    auto* factory = new (std::nothrow) ClassFactory(classes[i].createInstance);
    if (!factory) return E_OUTOFMEMORY;
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// The body of DllCanUnloadNow: S_OK when no object and no lock is left.
inline HRESULT ServerCanUnloadNow() { return ThisModule().CanUnload() ? S_OK : S_FALSE; }

}  // namespace zt::com

#pragma GCC visibility pop

#pragma GCC visibility pop
#endif
