/*
 * Formats messages by walking the format and handing snprintf one conversion at a time, so that
 * UTF-16 strings and %n can be treated differently from the C library. ParseConversion splits a
 * conversion into its parts, ArgumentKind reduces it to a letter for the argument's type, and
 * FormatMessageV picks the va_arg type by that letter. SameConversions compares the same letters
 * for two formats, so a change to the letter table affects both what is read and what counts as
 * compatible.
 */
#include "admin/model/errors/message_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// One conversion of a format: what it consumes.
struct Conversion {
  std::string text;  // the conversion as written, '*' kept
  int stars = 0;     // '*' widths and precisions, each an int argument
  // The letters between precision and conversion: "ll" for %lld, empty for %d.
  std::string length;
  char conversion = 0;
  size_t end = 0;  // index after the conversion
};

// Parses the conversion that starts at format[pos] == '%'.
bool ParseConversion(const char* format, size_t pos, Conversion* conv) {
  size_t i = pos + 1;
  auto take = [&](const char* set) {
    while (format[i] && std::strchr(set, format[i])) ++i;
  };
  take("-+ #0'");
  if (format[i] == '*') {
    ++conv->stars;
    ++i;
  } else {
    take("0123456789");
  }
  if (format[i] == '.') {
    ++i;
    if (format[i] == '*') {
      ++conv->stars;
      ++i;
    } else {
      take("0123456789");
    }
  }
  size_t lengthStart = i;
  take("hlLqjzt");
  conv->length.assign(format + lengthStart, i - lengthStart);
  // The format ended inside the conversion, as in "50%". conv->end is not set then, so callers
  // must stop parsing here.
  if (!format[i]) return false;
  conv->conversion = format[i];
  conv->end = i + 1;
  conv->text.assign(format + pos, conv->end - pos);
  return true;
}

bool WideString(const Conversion& s) { return s.conversion == 'S' || (s.conversion == 's' && s.length == "l"); }
bool WideChar(const Conversion& s) { return s.conversion == 'C' || (s.conversion == 'c' && s.length == "l"); }

// The argument a conversion takes, as one letter, for comparing formats.
char ArgumentKind(const Conversion& s) {
  if (WideString(s)) return 'W';
  // A char16_t is promoted to int in a variadic call, so it is read as one.
  if (WideChar(s)) return 'i';
  switch (s.conversion) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
      if (s.length == "l") return 'l';
      if (s.length == "ll" || s.length == "q" || s.length == "j") return 'L';
      if (s.length == "z" || s.length == "t") return 'z';
      // Char and short arguments are promoted to int as well, so %hhd and %hd share the kind of
      // %d.
      return 'i';
    case 'c': return 'i';
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
      return s.length == "L" ? 'D' : 'd';
    case 's': return 's';
    case 'p': return 'p';
    case 'n': return 'n';
    default: return '?';
  }
}

// Formats one value with its own conversion, which must contain exactly starCount stars. Results
// of up to 511 characters come from the stack buffer; for longer ones the first call's return
// value gives the exact size for a second pass. A negative return from snprintf gives an empty
// string.
template <typename T>
std::string FormatOne(const std::string& conv, const int* stars, int starCount, T value) {
  char buf[512];
  int n;
  if (starCount == 2)
    n = std::snprintf(buf, sizeof buf, conv.c_str(), stars[0], stars[1], value);
  else if (starCount == 1)
    n = std::snprintf(buf, sizeof buf, conv.c_str(), stars[0], value);
  else
    n = std::snprintf(buf, sizeof buf, conv.c_str(), value);
  if (n < 0) return {};
  if (static_cast<size_t>(n) < sizeof buf) return std::string(buf, static_cast<size_t>(n));
  // One more character for the terminator, which the resize below drops: n = 600 allocates 601 and
  // returns 600.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  if (starCount == 2)
    std::snprintf(out.data(), out.size(), conv.c_str(), stars[0], stars[1], value);
  else if (starCount == 1)
    std::snprintf(out.data(), out.size(), conv.c_str(), stars[0], value);
  else
    std::snprintf(out.data(), out.size(), conv.c_str(), value);
  out.resize(static_cast<size_t>(n));
  return out;
}

// A UTF-16 string in the code page; flags, width and precision apply to
// the converted text.
std::string Widen16(const char16_t* text, const Conversion& conv, const int* stars) {
  std::u16string_view view = text ? std::u16string_view(text) : std::u16string_view(u"(null)");
  std::string narrow = zt::com::WideToAnsi(view);
  std::string format = conv.text;
  // The text is narrow by now, so the wide conversion is rewritten as a plain s: "%-10ls" loses
  // two characters and becomes "%-10s", "%.5S" loses one and becomes "%.5s".
  format.erase(format.size() - (conv.conversion == 's' ? 2 : 1));
  format += "s";
  return FormatOne(format, stars, conv.stars, narrow.c_str());
}

}  // namespace

std::string FormatMessageV(const char* format, va_list args) {
  std::string out;
  if (!format) return out;
  va_list ap;
  // Works on a copy, so the caller's list is not advanced and remains the caller's to end.
  va_copy(ap, args);
  // The length is tested between steps only. A single long conversion can pass the limit, which
  // the resize after the loop cuts back.
  for (size_t i = 0; format[i] && out.size() <= kMessageChars;) {
    if (format[i] != '%') {
      out.push_back(format[i++]);
      continue;
    }
    if (format[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    Conversion s;
    if (!ParseConversion(format, i, &s)) {
      // An unfinished conversion at the end is shown as written and takes no argument.
      out.append(format + i);
      break;
    }
    i = s.end;
    // The syntax allows one star for the width and one for the precision, so two slots are enough.
    // They are read before the value because printf passes them in that order.
    int stars[2] = {0, 0};
    for (int k = 0; k < s.stars; ++k) stars[k] = va_arg(ap, int);
    if (WideString(s)) {
      out += Widen16(va_arg(ap, const char16_t*), s, stars);
      continue;
    }
    if (WideChar(s)) {
      char16_t c = static_cast<char16_t>(va_arg(ap, int));
      out.push_back(zt::com::WideCharToAnsi(c));
      continue;
    }
    switch (ArgumentKind(s)) {
      case 'i': out += FormatOne(s.text, stars, s.stars, va_arg(ap, int)); break;
      case 'l': out += FormatOne(s.text, stars, s.stars, va_arg(ap, long)); break;
      case 'L': out += FormatOne(s.text, stars, s.stars, va_arg(ap, long long)); break;
      case 'z': out += FormatOne(s.text, stars, s.stars, va_arg(ap, size_t)); break;
      case 'd': out += FormatOne(s.text, stars, s.stars, va_arg(ap, double)); break;
      case 'D': out += FormatOne(s.text, stars, s.stars, va_arg(ap, long double)); break;
      case 's': {
        const char* text = va_arg(ap, const char*);
        // A null pointer for %s is undefined in the C library, hence the substitute text.
        out += FormatOne(s.text, stars, s.stars, text ? text : "(null)");
        break;
      }
      case 'p': out += FormatOne(s.text, stars, s.stars, va_arg(ap, void*)); break;
      // The pointer still has to be taken from the list, or the arguments after it would be read
      // from the wrong place.
      case 'n': (void)va_arg(ap, void*); break;  // writes nothing
      default: out += s.text; break;  // not a conversion: shown as written
    }
  }
  va_end(ap);
  if (out.size() > kMessageChars) out.resize(kMessageChars);
  return out;
}

std::string FormatMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatMessageV(format, args);
  va_end(args);
  return out;
}

namespace {

// Writes a format's argument list as letters, stars included: "%-*s %ld" gives "isl". False when
// the format ends inside a conversion or holds %n or an unknown letter, since its arguments cannot
// be matched then.
bool Arguments(const char* format, std::string* kinds) {
  kinds->clear();
  for (size_t i = 0; format[i];) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    if (format[i + 1] == '%') {
      i += 2;
      continue;
    }
    Conversion s;
    if (!ParseConversion(format, i, &s)) return false;
    i = s.end;
    kinds->append(static_cast<size_t>(s.stars), 'i');
    char kind = ArgumentKind(s);
    if (kind == 'n' || kind == '?') return false;
    kinds->push_back(kind);
  }
  return true;
}

}  // namespace

// Argument kinds are compared, not conversion letters: "%d" and "%x" match because both read an
// int, while "%d" and "%ld" differ as "i" and "l". Two formats without conversions match, both
// lists being empty; a null format never does.
bool SameConversions(const char* a, const char* b) {
  if (!a || !b) return false;
  std::string ka, kb;
  return Arguments(a, &ka) && Arguments(b, &kb) && ka == kb;
}

}  // namespace zt::admin
