/*
 * Loads shared libraries through dlopen and finds their exports, keeping the text of a failure in
 * a string of the calling thread. Lookups by name or ordinal first go through the table the
 * library itself exports, then end in one dlsym wrapper. A success does not clear the text, so it
 * only means something right after a call that failed.
 */
#include "platform/base/dynamic_library.h"
#include "platform/base/library_of_address.h"

#include <dlfcn.h>
#include <cstring>
#include <link.h>

namespace {

thread_local std::string t_last_error;

// dlerror gives its text once and then forgets it, so it is copied here straight after the failing
// call.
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
  // Drops a message left by an earlier call, such as ExportTable finding no table, so the text
  // kept below belongs to this dlsym.
  dlerror();
  void* address = dlsym(handle, name);
  if (!address) KeepError();
  return address;
}

namespace {

const ExportTableEntry* ExportTable(void* handle) {
  if (!handle) return nullptr;
  return static_cast<const ExportTableEntry*>(dlsym(handle, kExportTableSymbol));
}

}  // namespace

void* DynamicLibraryExport(void* handle, const char* name) {
  if (!name) return DynamicLibrarySymbol(handle, name);
  if (const ExportTableEntry* table = ExportTable(handle))
    for (const ExportTableEntry* e = table; e->symbol != nullptr; ++e)
      if (e->name != nullptr && std::strcmp(e->name, name) == 0) return DynamicLibrarySymbol(handle, e->symbol);
  return DynamicLibrarySymbol(handle, name);
}

void* DynamicLibraryExportByOrdinal(void* handle, unsigned long ordinal) {
  const ExportTableEntry* table = ExportTable(handle);
  if (table == nullptr) {
    t_last_error = handle ? "the library has no table of exports" : "no library";
    return nullptr;
  }
  for (const ExportTableEntry* e = table; e->symbol != nullptr; ++e)
    if (e->ordinal == ordinal) return DynamicLibrarySymbol(handle, e->symbol);
  t_last_error = "no export of that ordinal";
  return nullptr;
}

bool DynamicLibraryClose(void* handle) {
  if (!handle) return false;
  if (dlclose(handle) != 0) {
    KeepError();
    return false;
  }
  return true;
}

// No load is counted here, so a caller must not balance the result with DynamicLibraryClose.
void* DynamicLibraryOf(const void* address) {
  Dl_info info;
  link_map* map = nullptr;
  if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map) return nullptr;
  // The program's own entry has no name; a library's handle is its entry.
  if (!map->l_name || !*map->l_name) return nullptr;
  return map;
}

std::string DynamicLibraryError() { return t_last_error; }
