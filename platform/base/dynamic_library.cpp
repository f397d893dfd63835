#include "platform/base/dynamic_library.h"
#include "platform/base/library_of_address.h"

#include <dlfcn.h>
#include <link.h>

namespace {

thread_local std::string t_last_error;

void KeepError() {
  const char* text = dlerror();
  t_last_error = text ? text : "";
}

}  // namespace

void* DynamicLibraryOpen(const char* file) {
  if (!file || !*file) {
    t_last_error = "no library name";
    return nullptr;
  }
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) KeepError();
  return handle;
}

void* DynamicLibrarySymbol(void* handle, const char* name) {
  if (!handle || !name) {
    t_last_error = "no library or symbol name";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle, name);
  if (!address) KeepError();
  return address;
}

bool DynamicLibraryClose(void* handle) {
  if (!handle) return false;
  if (dlclose(handle) != 0) {
    KeepError();
    return false;
  }
  return true;
}

void* DynamicLibraryOf(const void* address) {
  Dl_info info;
  link_map* map = nullptr;
  if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return nullptr;
  // The program's own entry has no name; a library's handle is its entry.
  if (!map->l_name || !*map->l_name) return nullptr;
  return map;
}

std::string DynamicLibraryError() { return t_last_error; }
