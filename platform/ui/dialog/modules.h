// Module handles and the resources they hold: the program's own (compiled
// in by zt_resources), those a shared library compiled into itself (under
// the loader's handle of the library, for as long as it is loaded) and
// resource libraries, which are resource files made by the same compiler
// and loaded as data. The current resource module is
// where dialogs, menus, strings, icons and bitmaps are taken from; a look-up
// searches only the module it is given.
#ifndef ZT_PLATFORM_UI_DIALOG_MODULES_H
#define ZT_PLATFORM_UI_DIALOG_MODULES_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

namespace res {
struct ResourceFile;
}

// The program's module.
HINSTANCE AfxGetInstanceHandle();
// The module whose code or data holds the address: a shared library's
// loader handle, else the program's module; null for null. A library finds
// its own handle with ThisModule() below.
HINSTANCE ModuleOfAddress(const void* address);

// The module of the file that calls it.
namespace {
[[maybe_unused]] inline HINSTANCE ThisModule() {
  static const char here = 0;
  return ModuleOfAddress(&here);
}
}  // namespace

// The current resource module (at first the program's) and its change.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// Loads the resource library of that name from the program's folder. The
// name is refused (null, nothing read) when it is empty, holds a path
// separator, or names no file there that is a resource library; loading
// runs no code. Each load counts; FreeLibrary drops one.
// A system library's name ("WINSPOOL.DRV", "mapi32.dll", ...: those the
// platform's libraries loaded in the process implement) gives a module of
// its entries instead, still reading no file.
HINSTANCE LoadLibrary(const char* name);
// The same from the folder of the module's file: a shared library of ours
// finds its resource library beside itself, whatever program loaded it. The
// program's module (or null) reads from LoadLibrary's folder.
HINSTANCE LoadLibraryBeside(HINSTANCE module, const char* name);
// The address of an entry of a system library's module; null for any
// other module or an unknown entry.
void* GetProcAddress(HINSTANCE module, const char* name);
// FALSE for the program's module, a stale handle or null. When the last
// load goes and the library is the current resource module, the program's
// module is current again.
BOOL FreeLibrary(HINSTANCE module);
// The folder that LoadLibrary reads from (the program's, unless a test
// points it elsewhere; empty restores the program's).
void SetLibraryFolder(const std::string& folder);
// The file of that name in LoadLibrary's folder, matched without regard to
// case as the original file system does; empty when there is none.
std::string FindProgramFile(const char* name);

// The string of that id in the module (null: the current resource module),
// cut to size - 1 bytes and terminated; its length, 0 when the module has
// no such string (the buffer then holds the empty text).
int LoadString(HINSTANCE module, UINT id, char* buffer, int size);
// The whole string from the current resource module; empty when missing.
std::string LoadResourceString(UINT id);

// The resources of a module; null for a stale handle.
const res::ResourceFile* ModuleResources(HINSTANCE module);
// The bytes of an icon, cursor or bitmap of the current resource module;
// empty when missing.
std::string LoadIconBytes(int id);
std::string LoadBitmapBytes(int id);
std::string LoadCursorBytes(int id);
// The same from the module named (null: the current resource module).
std::string LoadCursorBytesOf(HINSTANCE module, int id);
std::string LoadIconBytesOf(HINSTANCE module, int id);
std::string LoadBitmapBytesOf(HINSTANCE module, int id);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
