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

// Drops one load of the library; true on success, false for a null handle.
bool DynamicLibraryClose(void* handle);

// The loader's text for the calling thread's last failure, empty when none.
std::string DynamicLibraryError();

#pragma GCC visibility pop
#endif
