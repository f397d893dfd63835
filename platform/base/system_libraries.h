// The system libraries programs open by name ("WINSPOOL.DRV", "mapi32.dll")
// are no files here: the platform library that implements their entries
// enters each one in this table when it is loaded, and the loader of the
// dialog dialect answers those names from it, reading no file.
#ifndef ZT_PLATFORM_BASE_SYSTEM_LIBRARIES_H
#define ZT_PLATFORM_BASE_SYSTEM_LIBRARIES_H
#pragma GCC visibility push(default)

// Enters symbol of library (names compare without case) at address; true,
// so a library can do it in a static initializer.
bool SystemLibraryAdd(const char* library, const char* symbol, void* address);

// Whether any entry of library is known.
bool SystemLibraryKnown(const char* library);

// The address of symbol in library; null when either is unknown.
void* SystemLibrarySymbol(const char* library, const char* symbol);

#pragma GCC visibility pop
#endif
