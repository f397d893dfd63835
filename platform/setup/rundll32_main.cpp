// The rundll32 stand-in the setups start from the system folder of the
// Windows directory: it knows one entry, "printui.dll,PrintUIEntry". The
// entry and its words come as arguments, or as one argument holding the
// whole command text, split as the original platform splits it (no shell).
#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/command_line.h"
#include "platform/setup/printui.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1) words = CommandLineSplit(words[0].c_str());
  if (words.empty() || strcasecmp(words[0].c_str(), "printui.dll,PrintUIEntry") != 0) {
    std::fprintf(stderr, "rundll32: only printui.dll,PrintUIEntry is known here\n");
    return 1;
  }
  words.erase(words.begin());
  const DWORD error = PrintUIEntry(words);
  if (error != 0) std::fprintf(stderr, "rundll32: PrintUIEntry failed, error %lu\n", static_cast<unsigned long>(error));
  return error == 0 ? 0 : 1;
}
