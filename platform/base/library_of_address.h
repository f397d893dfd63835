// Which loaded shared library holds an address: what a library asks to
// learn its own loader handle.
#ifndef ZT_PLATFORM_BASE_LIBRARY_OF_ADDRESS_H
#define ZT_PLATFORM_BASE_LIBRARY_OF_ADDRESS_H
#pragma GCC visibility push(default)

// The loader's handle of the shared library whose code or data holds the
// address (what DynamicLibraryOpen gives for it); null for the program's own
// file or an address no loaded file holds.
void* DynamicLibraryOf(const void* address);

#pragma GCC visibility pop
#endif
