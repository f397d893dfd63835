// The version record a module carries in its file (see version_record.h).
#ifndef ZT_PLATFORM_BASE_MODULE_VERSION_H
#define ZT_PLATFORM_BASE_MODULE_VERSION_H
#pragma GCC visibility push(default)

#include "platform/base/version_record.h"

// Reads the version record from the module file at path (its own section,
// never one of a library it loads). False when the file cannot be read, is no
// ELF file or carries no valid record.
bool ModuleVersionRead(const char* path, struct zt_version_record* out);

#pragma GCC visibility pop
#endif
