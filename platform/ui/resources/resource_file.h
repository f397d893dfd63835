// Resources of a program or of a language resource library: dialog templates
// (positions in dialog units), menus, accelerator tables, string tables and
// the bytes of icons, cursors and bitmaps. They are written as a resource
// script, which the generator in tools/zt_rc checks and compiles; the
// compiled form is the same text with every file's bytes inside, so a
// resource library is data that loading it never runs.
#ifndef ZT_PLATFORM_UI_RESOURCES_RESOURCE_FILE_H
#define ZT_PLATFORM_UI_RESOURCES_RESOURCE_FILE_H
#pragma GCC visibility push(default)

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zt::ui::res {

// One control of a dialog template. The kind is the script's word (push,
// default, check, radio, group, text, rtext, ctext, edit, combo, list,
// listview, or control for a window class by name).
struct ControlTemplate {
  std::string kind;
  std::string window_class;  // "Button", "Edit", ... or the registered name
  int id = 0;
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::vector<std::string> flags;  // "multiline", "readonly", "group", ...
  bool Has(std::string_view flag) const;
};

struct DialogTemplate {
  int id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  int font_size = 8;
  std::string font_face = "MS Sans Serif";
  // "child" for pages and form views, "center" to open centred; a top-level
  // dialog's frame resizes only with "sizable" and has the minimize and
  // maximize boxes only with "minimizebox" and "maximizebox".
  std::vector<std::string> flags;
  std::vector<ControlTemplate> controls;
  bool Has(std::string_view flag) const;
};

struct MenuItemTemplate {
  std::string text;  // "\t" separates the key text
  int id = 0;
  bool separator = false;
  bool popup = false;
  bool checked = false;
  bool grayed = false;
  std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuItemTemplate> items;
};

struct AcceleratorTemplate {
  int key = 0;  // virtual key code
  int id = 0;
  bool ctrl = false, shift = false, alt = false;
};

struct AcceleratorTable {
  int id = 0;
  std::vector<AcceleratorTemplate> keys;
};

enum class FileKind { Icon, Cursor, Bitmap };

struct ResourceFile {
  std::map<int, DialogTemplate> dialogs;
  std::map<int, MenuTemplate> menus;
  std::map<int, AcceleratorTable> accelerators;
  std::map<int, std::string> strings;
  std::map<std::pair<FileKind, int>, std::string> files;  // the files' bytes
};

// Reads a resource script or its compiled form. A file named in the script
// is read through read_file (relative names as the script's author wrote
// them); without it, only the compiled form's embedded bytes are taken and a
// file name is an error. False with "line N: why" in error.
using FileReader = std::function<bool(const std::string& name, std::string& bytes)>;
bool ParseResources(std::string_view text, ResourceFile& out, std::string& error, const FileReader& read_file = {});

// The compiled form, starting with its marker line.
std::string WriteResources(const ResourceFile& file);
// Whether the text starts with the compiled form's marker line.
bool IsCompiledResources(std::string_view text);

// The resources compiled into the program (the generator's source registers
// them before main); empty when the program has none.
const ResourceFile& ProgramResources();
// Called by the generated source: parses the compiled text once.
class ProgramResourceRegistration {
 public:
  ProgramResourceRegistration(const char* compiled, std::size_t size);
};

// The resources compiled into the loaded shared library of that loader
// handle (see DynamicLibraryOf); null when it has none or is not loaded.
const ResourceFile* LibraryResources(const void* module);
// Called by the generated source of a shared library: its resources belong
// to the library's own handle from its load until its unload, apart from the
// program's and every other library's.
class LibraryResourceRegistration {
 public:
  LibraryResourceRegistration(const char* compiled, std::size_t size);
  ~LibraryResourceRegistration();
  LibraryResourceRegistration(const LibraryResourceRegistration&) = delete;
  LibraryResourceRegistration& operator=(const LibraryResourceRegistration&) = delete;

 private:
  const void* module_;
};

}  // namespace zt::ui::res

#pragma GCC visibility pop
#endif
