#include "print/kovpr/send_query.h"

#include <cstdio>
#include <cstring>

namespace kovpr {
namespace {

// Skips a width or precision; false when it has more digits than a
// question could want (a huge width would make a huge text).
bool SkipDigits(const std::string& text, size_t& at) {
  const size_t start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  return at - start <= 2;
}

// The conversion characters of the text, in order; false when one is not
// a plain conversion as IsSendQueryFormat allows.
bool Conversions(const std::string& text, std::string& found) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') continue;
    if (++at < text.size() && text[at] == '%') continue;
    while (at < text.size() && std::strchr("-+ #0", text[at])) ++at;
    if (!SkipDigits(text, at)) return false;
    if (at < text.size() && text[at] == '.' && !SkipDigits(text, ++at)) return false;
    if (at >= text.size() || !std::strchr("dis", text[at])) return false;
    found += text[at];
  }
  return true;
}

}  // namespace

bool IsSendQueryFormat(const std::string& text) {
  std::string found;
  return text.find('\0') == std::string::npos && Conversions(text, found) && (found == "ds" || found == "is");
}

std::string SendQueryText(const std::string& catalog_text, int32_t document, const std::string& number) {
  const char* format = IsSendQueryFormat(catalog_text) ? catalog_text.c_str() : kBuiltinSendQuery;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int length = std::snprintf(nullptr, 0, format, static_cast<int>(document), number.c_str());
  if (length < 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, static_cast<int>(document), number.c_str());
#pragma GCC diagnostic pop
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace kovpr
