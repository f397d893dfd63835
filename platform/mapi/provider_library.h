// The libraries of message services and their providers: a DLL name from a
// profile or mapisvc.inf gets "32" before its extension (MAPI's rule, on
// which the option registration relies) and names the shared library
// "lib<name>32.so" in the installation's library folder, loaded by
// absolute path once per process and unloaded with its last user.
#ifndef ZT_PLATFORM_MAPI_PROVIDER_LIBRARY_H
#define ZT_PLATFORM_MAPI_PROVIDER_LIBRARY_H
#pragma GCC visibility push(default)

#include <memory>
#include <string>

#include "platform/mapi/mapi_interfaces.h"

#include "platform/base/dynamic_library.h"

// A provider library's ordinals are those of its table of exports
// (dynamic_library.h): OPTIONDATA's ordinal is resolved through it.
using MapiOrdinalEntry = ExportTableEntry;

namespace zt::mapi {

// The installation's library folder: $ZT_MAPI_LIBDIR when set, else the
// folder of the running program.
std::string ProviderLibraryFolder();

// The absolute path the DLL name stands for. MAPI_E_INVALID_PARAMETER for
// an empty name or one with a folder ('/' or '\\') or "..";
// MAPI_E_NOT_FOUND when no such library lies in the folder.
HRESULT ProviderLibraryPath(const std::string& dllName, std::string* path,
                            const std::string& folder = ProviderLibraryFolder());

// One loaded provider library; copies share the load, and the library is
// unloaded when the last copy of the last load is gone.
class ProviderLibrary {
 public:
  // Loads (or shares the load of) the library the DLL name stands for.
  static HRESULT Load(const std::string& dllName, ProviderLibrary* out,
                      const std::string& folder = ProviderLibraryFolder());

  bool Loaded() const { return state_ != nullptr; }
  const std::string& Path() const;
  // The loader's handle, which providers get as their instance handle.
  void* Handle() const;
  // An exported function by name, null when there is none.
  void* Symbol(const char* name) const;
  // The function the library's table of exports names for ordinal, null
  // when the library has no table or the table no such ordinal.
  void* SymbolByOrdinal(ULONG ordinal) const;
  // Processes' loads of the path alive now (for tests).
  static int LoadCount(const std::string& path);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
