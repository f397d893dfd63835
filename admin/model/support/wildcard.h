// Wildcard patterns as the administration program's search fields take
// them ("*" any text, "?" one character), turned into a regular expression
// of the GNU library's old re_comp interface. One pattern is compiled per
// process.
#ifndef ZT_ADMIN_MODEL_SUPPORT_WILDCARD_H
#define ZT_ADMIN_MODEL_SUPPORT_WILDCARD_H

#include <string>

namespace zt::admin {

// The regular expression of a pattern: "*" becomes ".*", "?" ".", and "+",
// ".", "[", "]" are escaped; a backslash passes the next character on
// unescaped (a final backslash ends the pattern). Cut, without splitting an
// item, to 1023 characters.
std::string WildcardRegexText(const char* pattern);

// Converts and compiles pattern as the process's pattern: null when it
// compiled, else the library's error text (the earlier pattern stays).
const char* WildcardToRegex(const char* pattern);

// 1 when the process's pattern matches anywhere in value, else 0. Before
// any pattern compiled, every value matches (the empty pattern).
int WildcardMatches(const char* value);

}  // namespace zt::admin

#endif
