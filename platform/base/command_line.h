// Splitting a command text into an argument vector the way programs of the
// original platform read their command line, without any shell.
#ifndef ZT_PLATFORM_BASE_COMMAND_LINE_H
#define ZT_PLATFORM_BASE_COMMAND_LINE_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

// Blanks and tabs outside double quotes separate arguments; double quotes
// group and are dropped ("" inside quotes is one literal quote); 2n
// backslashes before a quote give n backslashes, 2n+1 give n and a literal
// quote; other backslashes are literal. A null text gives no arguments.
std::vector<std::string> CommandLineSplit(const char* line);

#pragma GCC visibility pop
#endif
