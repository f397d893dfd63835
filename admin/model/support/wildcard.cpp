#define _REGEX_RE_COMP
#include "admin/model/support/wildcard.h"

#include <regex.h>

#include <mutex>

namespace zt::admin {
namespace {

constexpr size_t kBufferChars = 1023;  // the 1024-byte buffer less its NUL

// re_comp and re_exec keep their pattern in the library's own static.
std::mutex& PatternMutex() {
  static std::mutex m;
  return m;
}

bool& PatternCompiled() {
  static bool compiled = false;
  return compiled;
}

// The expression last compiled. A failed re_comp leaves the library without
// a usable pattern (re_exec would crash), so the last good one is compiled
// again after a failure.
std::string& LastGoodPattern() {
  static std::string text;
  return text;
}

}  // namespace

std::string WildcardRegexText(const char* pattern) {
  std::string out;
  if (!pattern) return out;
  for (const char* p = pattern; *p; ++p) {
    std::string item;
    switch (*p) {
      case '*': item = ".*"; break;
      case '?': item = "."; break;
      case '+': case '.': case '[': case ']':
        item = std::string("\\") + *p;
        break;
      case '\\':
        if (!p[1]) return out;
        item = *++p;
        break;
      default: item = *p; break;
    }
    if (out.size() + item.size() > kBufferChars) break;
    out += item;
  }
  return out;
}

const char* WildcardToRegex(const char* pattern) {
  std::string text = WildcardRegexText(pattern);
  std::lock_guard<std::mutex> guard(PatternMutex());
  const char* error = re_comp(text.c_str());
  if (!error) {
    PatternCompiled() = true;
    LastGoodPattern() = text;
  } else if (PatternCompiled() && re_comp(LastGoodPattern().c_str()) != nullptr) {
    PatternCompiled() = false;
  }
  return error;
}

int WildcardMatches(const char* value) {
  std::lock_guard<std::mutex> guard(PatternMutex());
  if (!PatternCompiled()) return 1;
  return re_exec(value ? value : "") == 1 ? 1 : 0;
}

}  // namespace zt::admin
