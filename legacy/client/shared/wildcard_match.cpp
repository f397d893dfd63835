/*
 * Translates a search pattern into a POSIX extended regular expression and returns the length of
 * its match.
 */
#include "legacy/client/shared/wildcard_match.h"

#include <regex.h>

#include <string>

int WildcardMatch(const char* text, const char* pattern) {
  if (!text || !pattern) return kWildcardMissing;
  // The leading ".*" lets the pattern match anywhere in the text.
  std::string expression = "^.*";
  for (const char* c = pattern; *c; ++c) {
    if (*c == '*') expression += ".*";
    else if (*c == '?') expression += '.';
    else expression += *c;
  }
  regex_t compiled;
  if (regcomp(&compiled, expression.c_str(), REG_EXTENDED) != 0) return kWildcardNoMatch;
  regmatch_t match{};
  const int found = regexec(&compiled, text, 1, &match, 0);
  regfree(&compiled);
  // "b?d" becomes "^.*b.d"; in "abcde" it matches "abcd", so the result is 4.
  return found == 0 ? static_cast<int>(match.rm_eo - match.rm_so) : kWildcardNoMatch;
}
