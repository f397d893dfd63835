// The connector setup's command line: a non-empty one selects console mode.
#ifndef ZT_SETUP_ZTSETUPW_COMMAND_LINE_H
#define ZT_SETUP_ZTSETUPW_COMMAND_LINE_H

#include <string>

namespace zt::setup {

struct ConsoleSettings {
  std::string language = "ger";
  bool connector = true;    // the "silent" modes; the "printer" modes clear it
  bool via_server = false;  // user= given
  bool debug = false;
  bool host_given = false, user_given = false;
  std::string host = "localhost";  // the machine's loopback name unless alphahost= says
  std::string user;
};

// Parses the command line (lower-cased first). False on a syntax error or
// a host or user that may not be written; *output then holds what the
// console shows (the error line, if any, and the usage text).
bool ParseCommandLine(const std::string& line, ConsoleSettings* settings, std::string* output);

// The usage text.
const char* UsageText();

}  // namespace zt::setup

#endif
