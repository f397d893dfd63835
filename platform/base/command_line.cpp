/*
 * Scans the text once, building one argument per round of the outer loop; an unclosed quote runs
 * to the end.
 */
#include "platform/base/command_line.h"

std::vector<std::string> CommandLineSplit(const char* line) {
  std::vector<std::string> args;
  if (!line) return args;
  const char* p = line;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string arg;
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
      if (*p == '\\') {
        size_t count = 0;
        while (*p == '\\') {
          ++count;
          ++p;
        }
        if (*p == '"') {
          // Three backslashes and a quote give one backslash and a literal quote; with an even
          // count the quote stays for the next round, which handles it as a plain one.
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg += '"';
            ++p;
          }
        } else {
          arg.append(count, '\\');
        }
      } else if (*p == '"') {
        if (quoted && p[1] == '"') {
          arg += '"';
          p += 2;
        } else {
          quoted = !quoted;
          ++p;
        }
      } else {
        arg += *p++;
      }
    }
    // Empty arguments are kept, so a bare "" yields one.
    args.push_back(arg);
  }
  return args;
}
