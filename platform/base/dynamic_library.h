// Dynamic loading of shared libraries.
#ifndef ZT_PLATFORM_BASE_DYNAMIC_LIBRARY_H
#define ZT_PLATFORM_BASE_DYNAMIC_LIBRARY_H
#pragma GCC visibility push(default)

#include <string>

// Loads a shared library (a name without '/' is searched the system's way)
// with every symbol bound now; its handle, or null (see DynamicLibraryError).
void* DynamicLibraryOpen(const char* file);

// The address of an exported symbol; null when the handle or name is null or
// the library has no such symbol.
void* DynamicLibrarySymbol(void* handle, const char* name);

// A library's table of exports, under kExportTableSymbol: entries up to one
// whose symbol is null. Shared libraries have neither export ordinals nor
// names a linker decorates ("@" marks a symbol version), so a library
// exported by ordinal or by a decorated name lists each such export with
// the symbol that holds it; a null name means the export has none but its
// symbol's.
struct ExportTableEntry {
  unsigned long ordinal;
  const char* symbol;
  const char* name = nullptr;
};
inline constexpr char kExportTableSymbol[] = "ZtExportTable";

// An export by name: the symbol its table names for it (a decorated
// name), else the symbol of that name; null when there is neither.
void* DynamicLibraryExport(void* handle, const char* name);
// An export by ordinal through the library's table; null when the library
// has no table or the table no such ordinal.
void* DynamicLibraryExportByOrdinal(void* handle, unsigned long ordinal);

// Drops one load of the library; true on success, false for a null handle.
bool DynamicLibraryClose(void* handle);

// The loader's text for the calling thread's last failure, empty when none.
std::string DynamicLibraryError();

#pragma GCC visibility pop
#endif
