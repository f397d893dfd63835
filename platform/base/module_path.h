// Where the running program and its shared libraries live on disk.
#ifndef ZT_PLATFORM_BASE_MODULE_PATH_H
#define ZT_PLATFORM_BASE_MODULE_PATH_H
#pragma GCC visibility push(default)

#include <string>

// Absolute path of the running program's file; empty when it cannot be read.
std::string ModulePathOfProgram();

// Absolute path of the module (program or shared library) whose code or data
// holds address; empty when no module holds it.
std::string ModulePathOfAddress(const void* address);

// Absolute path of a module handle from DynamicLibraryOpen; a null handle
// names the program. Empty when the handle names no file.
std::string ModulePathOfHandle(void* handle);

#pragma GCC visibility pop
#endif
