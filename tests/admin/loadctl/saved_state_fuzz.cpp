// Any bytes as the loader control's saved stream form: the control loads
// them or refuses them, and what it loaded it saves as a form that loads
// to the same saved form again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "admin/loadctl/dynload_interface.h"
#include "platform/base/dynamic_library.h"
#include "platform/com/com_ptr.h"
#include "platform/com/interfaces.h"
#include "platform/com/persist.h"
#include "platform/mapi/memory_stream.h"

namespace {

using zt::com::ComPtr;
using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);

// A new control from the library's own class factory.
ComPtr<IPersistStreamInit> NewControl() {
  static GetClassObjectFn get = [] {
    void* library = DynamicLibraryOpen(ZT_ZTDYNLOAD_PATH);
    auto found = library ? reinterpret_cast<GetClassObjectFn>(DynamicLibrarySymbol(library, "DllGetClassObject"))
                         : nullptr;
    if (!found) __builtin_trap();
    return found;
  }();
  ComPtr<IClassFactory> factory;
  ComPtr<IPersistStreamInit> control;
  if (get(CLSID_DynamicLoad, IID_IClassFactory, reinterpret_cast<void**>(factory.Put())) != S_OK ||
      factory->CreateInstance(nullptr, IID_IPersistStreamInit, reinterpret_cast<void**>(control.Put())) != S_OK)
    __builtin_trap();
  return control;
}

// What control saves, or empty when it cannot.
std::vector<BYTE> Saved(IPersistStreamInit* control) {
  ComPtr<IStream> out;
  if (zt::mapi::CreateMemoryStream(nullptr, 0, out.Put()) != S_OK || control->Save(out.Get(), TRUE) != S_OK) return {};
  LARGE_INTEGER zero{};
  out->Seek(zero, STREAM_SEEK_SET, nullptr);
  std::vector<BYTE> bytes(256);
  ULONG read = 0;
  out->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  bytes.resize(read);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ComPtr<IStream> in;
  if (zt::mapi::CreateMemoryStream(data, static_cast<ULONG>(size), in.Put()) != S_OK) __builtin_trap();
  ComPtr<IPersistStreamInit> control = NewControl();
  if (control->Load(in.Get()) != S_OK) return 0;
  const std::vector<BYTE> saved = Saved(control.Get());
  if (saved.empty()) __builtin_trap();
  ComPtr<IStream> again;
  zt::mapi::CreateMemoryStream(saved.data(), static_cast<ULONG>(saved.size()), again.Put());
  ComPtr<IPersistStreamInit> second = NewControl();
  if (second->Load(again.Get()) != S_OK || Saved(second.Get()) != saved) __builtin_trap();
  return 0;
}
