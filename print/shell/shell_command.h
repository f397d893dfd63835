// The print shell's command line, as the print library builds it with
// "%c%c%s": the mode, the kind of document and the file.
#ifndef ZT_PRINT_SHELL_SHELL_COMMAND_H
#define ZT_PRINT_SHELL_SHELL_COMMAND_H

#include <string>

namespace ztshell {

struct ShellCommand {
  bool page_mode = false;  // first character '2': write the mailbox's page into a TIFF file
  bool convert = false;    // first character '1', or a text document
  bool text = false;       // second character '1': a telex document
  std::string path;        // from the third character on
  // Page mode: "%d %4095s" after the two characters.
  int page = 0;
  std::string tiff_path;
};

// False when the line is too short for its mode.
bool ParseShellCommand(const std::string& line, ShellCommand* command);

// The printer a document goes to.
const char* PrinterOf(const ShellCommand& command);

}  // namespace ztshell

#endif
