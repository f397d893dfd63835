// setup: installs and removes the older package's fax and telex printer
// drivers; started as its uninstall copy "rmpdset.exe" it removes them.
#include <strings.h>

#include <string>

#include "platform/base/module_path.h"
#include "platform/ui/program.h"
#include "setup/printer/printer_setup.h"

int main(int argc, char** argv) {
  const std::string program = ModulePathOfProgram();
  const std::string name = program.substr(program.rfind('/') + 1);
  if (!zt::ui::InitializeWindows(argc, argv, true)) return 0;
  if (strcasecmp(name.c_str(), "rmpdset.exe") == 0) return zt::setup::RemoveMode();
  return zt::setup::DialogMode();
}
