// The in-process server of the dummy classes, loaded by CoCreateInstance
// through the registry in the tests.
#include "platform/base/module_path.h"
#include "platform/com/class_server.h"
#include "tests/platform/com/dummy_interface.h"

namespace {

// A class entry's create function has no aggregation flag, so each class gets a wrapper that fixes
// it.
HRESULT CreatePlain(IUnknown* outer, REFIID riid, void** ppv) {
  return CreateDummy(outer, riid, ppv, false);
}
HRESULT CreateAggregatable(IUnknown* outer, REFIID riid, void** ppv) {
  return CreateDummy(outer, riid, ppv, true);
}

// The functions below pass this table's length as a literal 2, in three places; a new class needs
// all of them changed.
const zt::com::ClassEntry kClasses[] = {
    {&CLSID_Dummy, "Dummy", "ZtTest.Dummy.1", "ZtTest.Dummy", nullptr, "both", &CreatePlain},
    {&CLSID_DummyAggregatable, "DummyAggregatable", "ZtTest.DummyAggregatable.1",
     "ZtTest.DummyAggregatable", nullptr, "both", &CreateAggregatable},
};

const zt::com::InterfaceInfo* const kInterfaces[] = {
    &zt::com::InterfaceTraits<IDummy>::Info()};

// The final 1 is the number of entries in kInterfaces and must grow with it.
const zt::com::TypeLibInfo kTypeLib = {&LIBID_DummyLib, "ZtTestLib", 1, 0,
                                       "Dummy 1.0 Type Library", kInterfaces, 1};

}  // namespace

ZT_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  return zt::com::ServerGetClassObject(kClasses, 2, clsid, riid, ppv);
}

ZT_COM_EXPORT HRESULT DllCanUnloadNow() { return zt::com::ServerCanUnloadNow(); }

ZT_COM_EXPORT HRESULT DllRegisterServer() {
  // The address of a function in this library finds the library's own path, not that of the
  // program which loaded it.
  std::string path = ModulePathOfAddress(reinterpret_cast<const void*>(&DllGetClassObject));
  // Without a path there is nothing to register, so it fails before RegisterServer is called.
  if (path.empty()) return SELFREG_E_CLASS;
  return zt::com::RegisterServer(kClasses, 2, &kTypeLib, path);
}

// Uses the same tables as registration, so both work on the same classes and type library.
ZT_COM_EXPORT HRESULT DllUnregisterServer() {
  return zt::com::UnregisterServer(kClasses, 2, &kTypeLib);
}

// Live objects, so tests can watch the server's count.
ZT_COM_EXPORT long DummyServerObjects() { return DummyObjectsAlive(); }
