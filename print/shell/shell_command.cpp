/*
 * Splits the print shell's line by position: two mode characters, then a page number and TIFF
 * path, or the document's path.
 */
#include "print/shell/shell_command.h"

#include <cstdio>
#include <vector>

namespace ztshell {

bool ParseShellCommand(const std::string& line, ShellCommand* command) {
  *command = ShellCommand{};
  if (line.size() < 2) return false;
  if (line[0] == '2') {
    command->page_mode = true;
    std::vector<char> name(4096);
    if (std::sscanf(line.c_str() + 2, "%d %4095s", &command->page, name.data()) != 2) return false;
    command->tiff_path = name.data();
    return true;
  }
  if (line.size() < 3) return false;
  command->text = line[1] == '1';
  // A text document implies conversion: "01a.txt" sets both flags, "00a.fax" neither.
  command->convert = line[0] == '1' || command->text;
  command->path = line.substr(2);
  return true;
}

const char* PrinterOf(const ShellCommand& command) { return command.text ? "InternalTPR" : "InternalFPR"; }

}  // namespace ztshell
