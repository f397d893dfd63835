#include "print/portmon/user_header.h"

#include <cstdio>
#include <utility>

#include "platform/com/ansi.h"

namespace portmon {
namespace {

// Control characters of ASCII and of the code page's C1 range.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The code page's letters outside the Latin-1 range: (upper, lower).
constexpr std::pair<char16_t, char16_t> kOtherLetters[] = {
    {0x0160, 0x0161}, {0x0152, 0x0153}, {0x017d, 0x017e}, {0x0178, 0x00ff}};

}  // namespace

std::string MapUserName(std::string_view name, NameMapping mapping) {
  if (mapping == NameMapping::kNone) return std::string(name);
  std::u16string wide = zt::com::AnsiToWide(name);
  for (char16_t& c : wide) {
    for (const auto& [upper, lower] : kOtherLetters) {
      if (mapping == NameMapping::kUpper && c == lower) c = upper;
      if (mapping == NameMapping::kLower && c == upper) c = lower;
    }
    // Latin letters of the code page: ASCII and the Latin-1 range, whose
    // cases lie 0x20 apart (but for the multiplication and division signs).
    if (mapping == NameMapping::kUpper) {
      if ((c >= u'a' && c <= u'z') || (c >= 0xe0 && c <= 0xfe && c != 0xf7)) c = static_cast<char16_t>(c - 0x20);
    } else {
      if ((c >= u'A' && c <= u'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7)) c = static_cast<char16_t>(c + 0x20);
    }
  }
  return zt::com::WideToAnsi(wide);
}

std::string PostScriptStringBody(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '(' || c == ')') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c > 0x7e) {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<std::string> UserHeader(std::string_view name, bool postscript) {
  if (postscript) return "%!PS-Adobe-2.0\n(" + PostScriptStringBody(name) + ") setfaxuser\n";
  for (const char ch : name)
    if (ch == '#' || IsControl(static_cast<unsigned char>(ch))) return std::nullopt;
  return "#USER " + std::string(name) + "#";
}

}  // namespace portmon
