// ztsetupw: installs the MAPI connector with its fax printers, with dialogs
// or, given a command line, from a console; started as its uninstall copy
// "rmztmapi.exe" it removes the installation.
#include <strings.h>

#include <string>

#include "platform/base/module_path.h"
#include "platform/ui/program.h"
#include "setup/install/install_library.h"
#include "setup/ztsetupw/connector_setup.h"

using namespace zt::setup;

int main(int argc, char** argv) {
  const std::string program = ModulePathOfProgram();
  const std::string name = program.substr(program.rfind('/') + 1);
  if (!zt::ui::InitializeWindows(argc, argv, true)) return 0;
  if (strcasecmp(name.c_str(), "rmztmapi.exe") == 0) return RemoveMode();
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
  return line.empty() ? DialogMode() : ConsoleMode(line);
}
