// Dynamic loading and the module version stamp.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/os/os.h"
#include "platform/base/dynamic_library.h"
#include "platform/base/module_path.h"
#include "platform/base/module_version.h"

namespace {

// Cuts text to fit and terminates it; a null buffer or a size of 0 writes nothing.
void Put(char* buffer, size_t size, const char* text) {
  if (buffer && size) std::snprintf(buffer, size, "%s", text);
}

}  // namespace

extern "C" {

OsModule OsLoadLibrary(const char* file) { return static_cast<OsModule>(DynamicLibraryOpen(file)); }

int OsFreeLibrary(OsModule module) { return DynamicLibraryClose(module); }

void* OsGetProcAddress(OsModule module, const char* name) { return DynamicLibrarySymbol(module, name); }

char* OsVersionStamp(OsModule module, char* buffer, size_t size) {
  // Written first, so the early return below leaves a valid text in the buffer.
  Put(buffer, size, "(no version stamp)");
  const std::string path = ModulePathOfHandle(module);
  zt_version_record record{};
  if (path.empty() || !ModuleVersionRead(path.c_str(), &record)) return buffer;
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (buffer && size) {
    std::snprintf(buffer, size, "%s %d.%d.%d.%d", name.c_str(), record.major, record.minor, record.build,
                  record.revision);
  }
  return buffer;
}

}  // extern "C"
