#include "platform/base/module_path.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

// The main program's link map entry has an empty name; make it a real path.
std::string Resolve(const char* name) {
  if (!name || !*name) return ModulePathOfProgram();
  char resolved[PATH_MAX];
  if (realpath(name, resolved)) return resolved;
  return name;
}

}  // namespace

std::string ModulePathOfProgram() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  return path;
}

std::string ModulePathOfAddress(const void* address) {
  Dl_info info{};
  struct link_map* map = nullptr;
  if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map) {
    return {};
  }
  // The program's own entry has an empty name (dladdr would report argv[0]).
  return Resolve(map->l_name);
}

std::string ModulePathOfHandle(void* handle) {
  if (!handle) return ModulePathOfProgram();
  struct link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return {};
  return Resolve(map->l_name);
}
