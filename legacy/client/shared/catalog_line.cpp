/*
 * Walks a catalog text once from left to right, copying plain characters and replacing each
 * conversion it can parse with the next value. ReadConversion fills a Conversion, Put picks how
 * the value is printed, and OwnFormat builds the format Printed gives to snprintf, so length and
 * argument type are set here and not by the text. The views in a Conversion point into the
 * caller's text and hold only as long as it does.
 */
#include "legacy/client/shared/catalog_line.h"

#include <cctype>
#include <cstdio>

namespace {

// Caps a width or precision at 999, which bounds the padding one conversion can ask for.
constexpr std::size_t kMostDigits = 3;

struct Conversion {
  std::string flags;
  std::string_view width, precision;
  bool has_precision = false;
  char letter = 0;
  std::size_t end = 0;  // the index after the letter
};

std::string_view Digits(std::string_view text, std::size_t* at) {
  const std::size_t from = *at;
  while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at]))) ++*at;
  return text.substr(from, *at - from);
}

// The conversion whose '%' is at `at`; false when there is none there.
bool ReadConversion(std::string_view text, std::size_t at, Conversion* c) {
  std::size_t i = at + 1;
  while (i < text.size() && std::string_view("-+ #0").find(text[i]) != std::string_view::npos) {
    // Each flag is kept once, so a long run of repeated flags cannot lengthen the format.
    if (c->flags.find(text[i]) == std::string::npos) c->flags += text[i];
    ++i;
  }
  c->width = Digits(text, &i);
  if (c->width.size() > kMostDigits) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    c->has_precision = true;
    c->precision = Digits(text, &i);
    if (c->precision.size() > kMostDigits) return false;
  }
  // The two-letter lengths come first: were "l" tried before "ll", "%lld" would leave an "l" where
  // the letter is expected and be rejected. The length is skipped, not kept.
  for (const char* length : {"hh", "ll", "h", "l", "j", "z", "t", "L"}) {
    const std::string_view l(length);
    if (text.substr(i, l.size()) == l) {
      i += l.size();
      break;
    }
  }
  if (i >= text.size() || std::string_view("diouxXcsfFeEgGaAp").find(text[i]) == std::string_view::npos)
    return false;
  c->letter = text[i];
  c->end = i + 1;
  return true;
}

// A format of our own for the conversion, with only the flags that suit it.
std::string OwnFormat(const Conversion& c, std::string_view suited, std::string_view length) {
  std::string format = "%";
  for (char flag : c.flags)
    if (suited.find(flag) != std::string_view::npos) format += flag;
  format += c.width;
  if (c.has_precision) format += "." + std::string(c.precision);
  format += length;
  format += c.letter;
  return format;
}

template <typename T>
std::string Printed(const std::string& format, T value) {
  const int length = std::snprintf(nullptr, 0, format.c_str(), value);
  // Zero is a valid length too: the value 0 under "%.0d" prints nothing.
  if (length <= 0) return {};
  // One byte more for the terminator snprintf writes; the resize below cuts it off again.
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), value);
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string Put(const Conversion& c, const CatalogValue& value) {
  if (value.IsNumber() && std::string_view("diouxX").find(c.letter) != std::string_view::npos) {
    if (c.letter == 'd' || c.letter == 'i') return Printed(OwnFormat(c, "-+ 0", "ll"), value.Number());
    const auto bits = static_cast<unsigned long long>(value.Number());
    // Sign flags have no meaning for unsigned conversions, nor "#" for "u", so they are dropped.
    return Printed(OwnFormat(c, c.letter == 'u' ? "-0" : "-#0", "ll"), bits);
  }
  // The value is a view that need not end in a zero byte, so "%s" gets a terminated copy that
  // lives through the call.
  if (!value.IsNumber() && c.letter == 's') return Printed(OwnFormat(c, "-", ""), std::string(value.Text()).c_str());
  return value.IsNumber() ? std::to_string(value.Number()) : std::string(value.Text());
}

}  // namespace

std::string CatalogLine(std::string_view text, std::initializer_list<CatalogValue> values) {
  std::string line;
  const CatalogValue* next = values.begin();
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      line += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      line += '%';
      i += 2;
      continue;
    }
    Conversion c;
    if (!ReadConversion(text, i, &c)) {
      // Only the "%" is copied and the scan resumes right behind it, so in "%5%d" the "%5" stays
      // and "%d" still takes a value.
      line += text[i++];
      continue;
    }
    if (next == values.end()) {
      line += text.substr(i, c.end - i);
    } else {
      line += Put(c, *next++);
    }
    i = c.end;
  }
  return line;
}
