/*
 * Keeps the table of modules and finds strings, icons, cursors and bitmaps in them. Handles come
 * in three kinds: the program's module, libraries loaded here, and the loader's handles of shared
 * libraries. Look-ups go through one resolver, which takes null as the current module. Loading the
 * same library again returns the same handle and raises its count; the last release destroys the
 * module and its resources. The table is shared state without a lock in this code.
 */
#include "platform/ui/dialog/modules.h"

#include <dirent.h>
#include <strings.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "platform/base/library_of_address.h"
#include "platform/base/module_path.h"
#include "platform/base/system_libraries.h"
#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/resources/resource_file.h"

namespace zt::ui {

// For a resource library, resources points at owned in the same object, so the object must stay
// where it is; the table therefore holds it by unique_ptr. The program's module points at its
// compiled-in resources, and a system library leaves the pointer null.
struct HINSTANCE__ {
  const res::ResourceFile* resources = nullptr;
  res::ResourceFile owned;
  std::string name;
  int loads = 0;
  bool system = false;  // a system library: entries, no resources
};

namespace {

// A resource library's file is at most this big; anything larger is no
// resource library of ours.
constexpr std::streamoff kLargestLibrary = 64 * 1024 * 1024;

// Each library is keyed by its own address. The program's module is not in the map, which is why
// FreeLibrary refuses it.
struct Modules {
  HINSTANCE__ program;
  std::unordered_map<HINSTANCE, std::unique_ptr<HINSTANCE__>> libraries;
  HINSTANCE current = nullptr;
  std::string folder;
};

Modules& TheModules() {
  static Modules* modules = [] {
    auto* m = new Modules;  // resources may be read from exit handlers
    m->program.resources = &res::ProgramResources();
    m->program.name = "program";
    m->current = &m->program;
    return m;
  }();
  return *modules;
}

// The resources of a module: the program's, a resource library's or those a
// loaded shared library compiled into itself (its handle is the loader's).
// A current module that went away leaves the program's current again.
const res::ResourceFile* Resolve(HINSTANCE module) {
  Modules& modules = TheModules();
  // Remembered before module is replaced: only a look-up through the current module may fall back
  // to the program's. A stale handle passed explicitly gives null.
  const bool current = !module;
  if (current) module = modules.current;
  if (module == &modules.program) return modules.program.resources;
  auto it = modules.libraries.find(module);
  // A system library ends here with null, so AfxSetResourceHandle does not accept it as the
  // current module.
  if (it != modules.libraries.end()) return it->second->resources;
  if (const res::ResourceFile* file = res::LibraryResources(module)) return file;
  if (current) {
    modules.current = &modules.program;
    return modules.program.resources;
  }
  return nullptr;
}

// A folder that was set wins; otherwise it is the program's path up to the last slash, so
// "/opt/app/run" gives "/opt/app".
std::string LibraryFolder() {
  if (!TheModules().folder.empty()) return TheModules().folder;
  const std::string program = ModulePathOfProgram();
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string(".") : program.substr(0, slash);
}

// The file of that name in the folder, matched without regard to case as the
// original file system does; empty when there is none.
std::string FindBeside(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
    // The first match that differs in case is kept while the scan goes on, as an exact match
    // further along still wins. The result has the spelling on disk, so names differing only in
    // case can lead to the same path.
    if (found.empty() && strcasecmp(entry->d_name, name.c_str()) == 0) found = entry->d_name;
  }
  closedir(dir);
  return found.empty() ? std::string() : folder + "/" + found;
}

std::string FileBytes(HINSTANCE module, res::FileKind kind, int id) {
  const res::ResourceFile* m = Resolve(module);
  if (!m) return {};
  auto it = m->files.find({kind, id});
  return it == m->files.end() ? std::string() : it->second;
}

}  // namespace

HINSTANCE AfxGetInstanceHandle() { return &TheModules().program; }

// An address that belongs to no shared library is taken to be the program's.
HINSTANCE ModuleOfAddress(const void* address) {
  if (!address) return nullptr;
  void* library = DynamicLibraryOf(address);
  return library ? static_cast<HINSTANCE>(library) : &TheModules().program;
}
HINSTANCE AfxGetResourceHandle() { return TheModules().current; }

void AfxSetResourceHandle(HINSTANCE module) {
  // Null would resolve to the current module, so it is tested separately. A null or unresolvable
  // handle leaves the current module as it was.
  if (Resolve(module) && module) TheModules().current = module;
}

namespace {

HINSTANCE LoadLibraryIn(const std::string& folder, const char* name) {
  if (!name || !*name || std::strchr(name, '/') || std::strchr(name, '\\')) return nullptr;
  // Both are entries readdir returns, so they would be found as if they were files.
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return nullptr;
  // Tested before the folder is searched, so a file there with a system library's name is not
  // opened.
  if (SystemLibraryKnown(name)) {
    for (auto& [handle, library] : TheModules().libraries)
      if (library->system && strcasecmp(library->name.c_str(), name) == 0) {
        ++library->loads;
        return handle;
      }
    auto library = std::make_unique<HINSTANCE__>();
    library->name = name;
    library->loads = 1;
    library->system = true;
    // The handle is taken before the move, which leaves library null.
    HINSTANCE handle = library.get();
    TheModules().libraries[handle] = std::move(library);
    return handle;
  }
  const std::string path = FindBeside(folder, name);
  if (path.empty()) return nullptr;
  // The path found on disk identifies the library, so asking for it in another case raises the
  // count instead of loading a second copy.
  for (auto& [handle, library] : TheModules().libraries)
    if (library->name == path) {
      ++library->loads;
      return handle;
    }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The file was opened at its end, so tellg is its size and an oversized file is turned away
  // before it is read.
  if (!in || in.tellg() > kLargestLibrary) return nullptr;
  in.seekg(0);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  if (!res::IsCompiledResources(bytes)) return nullptr;
  auto library = std::make_unique<HINSTANCE__>();
  std::string error;
  // Only embedded data: a library never names files to read.
  if (!res::ParseResources(bytes, library->owned, error)) return nullptr;
  // The pointer stays valid after the move below: only ownership moves, not the object.
  library->resources = &library->owned;
  library->name = path;
  library->loads = 1;
  HINSTANCE handle = library.get();
  TheModules().libraries[handle] = std::move(library);
  return handle;
}

}  // namespace

HINSTANCE LoadLibrary(const char* name) { return LoadLibraryIn(LibraryFolder(), name); }

HINSTANCE LoadLibraryBeside(HINSTANCE module, const char* name) {
  // These modules have no folder of their own here. Any other handle is taken as the loader's, and
  // its file's path gives the folder.
  if (module == nullptr || module == &TheModules().program || TheModules().libraries.count(module))
    return LoadLibrary(name);
  const std::string file = ModulePathOfHandle(module);
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return nullptr;
  return LoadLibraryIn(file.substr(0, slash), name);
}

void* GetProcAddress(HINSTANCE module, const char* name) {
  auto it = TheModules().libraries.find(module);
  if (!module || !name || it == TheModules().libraries.end() || !it->second->system) return nullptr;
  return SystemLibrarySymbol(it->second->name.c_str(), name);
}

BOOL FreeLibrary(HINSTANCE module) {
  Modules& modules = TheModules();
  auto it = modules.libraries.find(module);
  if (!module || it == modules.libraries.end()) return FALSE;
  // After two loads the first call leaves 1 and keeps the library; the second reaches 0 and goes
  // on to remove it.
  if (--it->second->loads > 0) return TRUE;
  // Must come before the erase, which destroys the module that current would still point to.
  if (modules.current == module) modules.current = &modules.program;
  modules.libraries.erase(it);
  return TRUE;
}

void SetLibraryFolder(const std::string& folder) { TheModules().folder = folder; }

std::string FindProgramFile(const char* name) { return name && *name ? FindBeside(LibraryFolder(), name) : std::string(); }

int LoadString(HINSTANCE module, UINT id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied first, so a missing module or string leaves an empty text. With a null buffer or a
  // size of zero or less nothing is written.
  buffer[0] = '\0';
  const res::ResourceFile* m = Resolve(module);
  if (!m) return 0;
  auto it = m->strings.find(static_cast<int>(id));
  if (it == m->strings.end()) return 0;
  return CopyText(it->second, buffer, size);
}

std::string LoadResourceString(UINT id) {
  const res::ResourceFile* m = Resolve(nullptr);
  if (!m) return {};
  auto it = m->strings.find(static_cast<int>(id));
  return it == m->strings.end() ? std::string() : it->second;
}

// The pointer is borrowed: for a resource library it dangles once the last FreeLibrary has removed
// the module.
const res::ResourceFile* ModuleResources(HINSTANCE module) {
  return Resolve(module);
}

// The null module makes these three follow the current resource module; the variants below take
// one from the caller.
std::string LoadIconBytes(int id) { return FileBytes(nullptr, res::FileKind::Icon, id); }
std::string LoadBitmapBytes(int id) { return FileBytes(nullptr, res::FileKind::Bitmap, id); }
std::string LoadCursorBytes(int id) { return FileBytes(nullptr, res::FileKind::Cursor, id); }
std::string LoadCursorBytesOf(HINSTANCE module, int id) { return FileBytes(module, res::FileKind::Cursor, id); }
std::string LoadIconBytesOf(HINSTANCE module, int id) { return FileBytes(module, res::FileKind::Icon, id); }
std::string LoadBitmapBytesOf(HINSTANCE module, int id) { return FileBytes(module, res::FileKind::Bitmap, id); }

}  // namespace zt::ui
