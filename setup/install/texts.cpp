// The setup's texts, language and brand markers, all from its own folder.
#include <sys/stat.h>

#include <string>

#include "common/catalog/lang.h"
#include "platform/base/file_system.h"
#include "platform/base/module_path.h"
#include "platform/base/system_folders.h"
#include "setup/install/install_library.h"

namespace zt::setup {

std::string Text(const char* key) { return LangLookup(key, key); }

void StepText(const char* key) {
  // The hook is set only while a progress dialog runs; without one the text is dropped.
  if (State().show_step_text) State().show_step_text(Text(key));
}

namespace {
// A static inside a function is built on first use, so it does not depend on the initialisation
// order of other files.
std::string& OwnFolderOverride() {
  static std::string folder;
  return folder;
}
}  // namespace

void SetOwnFolder(const std::string& folder) { OwnFolderOverride() = folder; }

std::string OwnFolder() {
  if (!OwnFolderOverride().empty()) return OwnFolderOverride();
  const std::string program = ModulePathOfProgram();
  const size_t slash = program.rfind('/');
  // "/a/setup.exe" gives "/a", "/setup.exe" gives "/", and a name without a slash gives ".".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : program.substr(0, slash);
}

bool OwnFileExists(const std::string& name) {
  struct stat st{};
  return stat((OwnFolder() + "/" + name).c_str(), &st) == 0;
}

// The word becomes the suffix of both file names: "xx" gives "lang.xx" and "kovpr.xx".
void LoadLanguage(const std::string& word) {
  InstallState& s = State();
  s.language = word;
  s.language_file = "lang." + word;
  s.kovpr_file = "kovpr." + word;
  LangLoad((OwnFolder() + "/" + s.language_file).c_str());
}

void LoadInstalledCatalog(const char* name) {
  char system[MAX_PATH + 1] = {};
  GetSystemDirectory(system, sizeof system);
  LangLoad((std::string(system) + "/" + name).c_str());
}

// The brand hangs on the mere presence of a marker file; its content is not read.
bool FirstOemBrand() { return OwnFileExists("vendrin"); }
bool SecondOemBrand() { return OwnFileExists("qelm"); }

}  // namespace zt::setup
