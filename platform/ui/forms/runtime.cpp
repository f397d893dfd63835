/*
 * Converts between numbers and text, and cuts, searches and formats strings. ParseLocaleNumber
 * reads text under the shared locale for IsNumeric and CDbl; the text forms of CSng, CInt and CLng
 * go through CDbl and then their numeric form, which checks the range. Val has a reader of its own
 * that takes what it can and ignores the locale. Plain writes the digits for Str and CStr. String
 * functions that count characters convert UTF-8 to QString first, and bad arguments end in
 * RaiseError.
 */
#include "platform/ui/forms/runtime.h"

#include <QString>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/ui/forms/err.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

// The one locale that SetLocale replaces and the conversions read; it is built on first use, so
// static initialisers elsewhere can call in early.
Locale& TheLocale() {
  static Locale locale;
  return locale;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Stripped(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Parses a number under the locale; false when the text is not one.
bool ParseLocaleNumber(std::string_view text, double& out) {
  const Locale& locale = TheLocale();
  text = Stripped(text);
  if (text.empty()) return false;
  // The length test asks for at least one digit: a bare "&H" falls through to the decimal reader,
  // which rejects the "&".
  if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o')) {
    const int base = (text[1] == 'H' || text[1] == 'h') ? 16 : 8;
    // The sign depends on the width as written: "&HFFFF" gives -1, while "&H0FFFF" is seven
    // characters long and gives 65535.
    long long value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
      // 99 marks a character that is no digit, being above either base.
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
      if (digit >= base) return false;
      value = value * base + digit;
      // Checked after each digit, so value cannot outgrow long long on a long text.
      if (value > 0xFFFFFFFFll) return false;
    }
    // Hex and octal literals up to 16 bits are Integers, else Longs.
    if (value <= 0xFFFF && text.size() <= 6) out = static_cast<std::int16_t>(value);
    else out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return true;
  }
  // Collects the number in the form strtod reads: no separators, "." as the point and "e" for the
  // exponent.
  std::string plain;
  size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
    while (i < text.size() && IsBlank(text[i])) ++i;
  }
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      plain += c;
      digits = true;
    } else if (c == locale.decimal && !point) {
      plain += '.';
      point = true;
    } else if (c == locale.thousands && !point && digits) {
      // A separator may stand anywhere after the first digit and before the point; with the
      // default locale "1,2,3" reads as 123.
      continue;
    } else {
      break;
    }
  }
  if (!digits) return false;
  // "d" marks an exponent as "e" does, so "1d3" is 1000.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::string exponent = "e";
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    bool any = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      exponent += text[i++];
      any = true;
    }
    // An exponent mark without digits spoils the whole text here, whereas Val drops the mark and
    // keeps the number.
    if (!any) return false;
    plain += exponent;
  }
  // The whole text must be used up: "12abc" stops at "a" and is not a number.
  if (i != text.size()) return false;
  out = std::strtod(plain.c_str(), nullptr);
  if (negative) out = -out;
  return std::isfinite(out);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is odd,
// so it gives -2. NaN comes out as NaN, for the callers' range checks to catch.
double RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// The text of a number with up to 15 significant digits, "." as the point.
std::string Plain(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  if (text.find('E') == std::string::npos) return text;
  // Exponents as the forms runtime writes them: 1E+20, 1E-05.
  const size_t e = text.find('E');
  std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
  const char sign = exponent[0];
  // The loop below strips leading zeros down to two digits, so "005" becomes "05" while "100"
  // stays.
  std::string digits = exponent.substr(1);
  while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
  return mantissa + "E" + sign + digits;
}

std::string WithDecimal(std::string text) {
  for (char& c : text)
    if (c == '.') c = TheLocale().decimal;
  return text;
}

// QString counts UTF-16 units, so an accented letter stored as two bytes is one position, and a
// character beyond the basic plane is two.
QString Chars(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

const Locale& CurrentLocale() { return TheLocale(); }
void SetLocale(const Locale& locale) { TheLocale() = locale; }

std::string Str(double value) {
  const std::string text = Plain(value);
  return value < 0 ? text : " " + text;
}

std::string BoolText(bool value) { return Str(value ? -1 : 0); }

std::string CStr(bool value) { return value ? "True" : "False"; }

std::string CStr(double value) { return WithDecimal(Plain(value)); }

// Blanks go first, so "1 2 3" reads as 123. Text without a leading number gives 0 rather than an
// error.
double Val(std::string_view text) {
  std::string compact;
  for (char c : text)
    if (!IsBlank(c)) compact += c;
  if (compact.size() > 1 && compact[0] == '&') {
    const bool hex = compact[1] == 'H' || compact[1] == 'h';
    const bool oct = compact[1] == 'O' || compact[1] == 'o';
    if (hex || oct) {
      long long value = 0;
      for (size_t i = 2; i < compact.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(compact[i])));
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
        if (digit >= (hex ? 16 : 8)) break;
        // Keeps the low 32 bits, so extra digits push the high ones out; ParseLocaleNumber refuses
        // such a text instead.
        value = (value * (hex ? 16 : 8) + digit) & 0xFFFFFFFFll;
      }
      // Up to 16 bits the value is sign-extended from 16, however many digits were written:
      // "&HFFFF" is -1, "&H10000" is 65536.
      return value <= 0xFFFF ? static_cast<double>(static_cast<std::int16_t>(value))
                             : static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    }
  }
  std::string number;
  size_t i = 0;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) number += compact[i++];
  bool point = false, digits = false;
  for (; i < compact.size(); ++i) {
    const char c = compact[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  // The test on i + 1 makes compact[j] a valid read below.
  if (i + 1 < compact.size() && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (compact[j] == '+' || compact[j] == '-') exponent += compact[j++];
    bool any = false;
    while (j < compact.size() && std::isdigit(static_cast<unsigned char>(compact[j]))) {
      exponent += compact[j++];
      any = true;
    }
    // Without exponent digits the mark is ignored: "12e+" is 12.
    if (any) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) RaiseError(vbErrOverflow);
  return value;
}

bool IsNumeric(std::string_view text) {
  double value;
  return ParseLocaleNumber(text, value);
}

double CDbl(std::string_view text) {
  double value;
  // RaiseError must not return here, because value may still be unset when parsing fails.
  if (!ParseLocaleNumber(text, value)) RaiseError(vbErrTypeMismatch);
  return value;
}

float CSng(double value) {
  // Checked before the cast, since converting a double beyond float's range is undefined.
  if (std::fabs(value) > std::numeric_limits<float>::max()) RaiseError(vbErrOverflow);
  return static_cast<float>(value);
}

float CSng(std::string_view text) { return CSng(CDbl(text)); }

std::int16_t CInt(double value) {
  const double rounded = RoundHalfEven(value);
  // The range applies to the rounded value: 32767.4 passes as 32767, 32767.5 rounds to 32768 and
  // raises. Written as a negated "inside" test so that NaN fails it too.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) RaiseError(vbErrOverflow);
  return static_cast<std::int16_t>(rounded);
}

std::int16_t CInt(std::string_view text) { return CInt(CDbl(text)); }

std::int32_t CLng(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) RaiseError(vbErrOverflow);
  return static_cast<std::int32_t>(rounded);
}

std::int32_t CLng(std::string_view text) { return CLng(CDbl(text)); }

std::string Hex(std::int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<std::uint32_t>(value));
  return buffer;
}

// Scales the value to a whole number of last decimal places, then works on its digits. Under the
// default locale 1234.5 with "#,##0.00" scales to 123450, splits into "1234" and "50", and becomes
// "1,234.50". Named formats call back in with a pattern or a scaled value.
std::string Format(double value, std::string_view pattern) {
  if (pattern == "General Number" || pattern.empty()) return CStr(value);
  if (pattern == "Fixed") return Format(value, "0.00");
  if (pattern == "Standard") return Format(value, "#,##0.00");
  if (pattern == "Percent") return Format(value * 100, "0.00") + "%";
  // Split into the integer part's placeholders and the decimals'.
  const size_t point = pattern.find('.');
  const std::string_view whole = pattern.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
  int decimals_min = 0, decimals_max = 0;
  for (char c : fraction) {
    if (c == '0') ++decimals_min, ++decimals_max;
    else if (c == '#') ++decimals_max;
  }
  int whole_min = 0;
  bool grouping = false;
  for (char c : whole) {
    if (c == '0') ++whole_min;
    else if (c == ',') grouping = true;
  }
  // Halves round away from zero, on the decimal text (so 0.125 gives 0.13).
  const double scale = std::pow(10.0, decimals_max);
  char buffer[64];
  // Printing 12 decimals hides binary noise: 1.005 * 100 is slightly below 100.5, but prints as
  // 100.500000000000 and so rounds up to 101, giving 1.01.
  std::snprintf(buffer, sizeof buffer, "%.12f", std::fabs(value) * scale);
  double scaled = std::floor(std::strtod(buffer, nullptr));
  const double rest = std::strtod(buffer, nullptr) - scaled;
  if (rest >= 0.5 - 1e-9) scaled += 1;
  std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
  // Padding leaves at least one digit before the decimals: 0.05 with "0.00" scales to "5", becomes
  // "005" and splits into "0" and "05".
  std::string digits = buffer;
  while (static_cast<int>(digits.size()) <= decimals_max) digits.insert(0, "0");
  std::string int_part = digits.substr(0, digits.size() - decimals_max);
  std::string frac_part = digits.substr(digits.size() - decimals_max);
  // Zeros in "#" places are dropped, down to the count of "0" places: 1.5 with "0.0##" goes from
  // "500" to "5".
  while (static_cast<int>(frac_part.size()) > decimals_min && !frac_part.empty() && frac_part.back() == '0')
    frac_part.pop_back();
  while (int_part.size() > 1 && int_part[0] == '0') int_part.erase(0, 1);
  // Without a "0" before the point a zero integer part vanishes: 0.5 with "#.00" gives ".50".
  if (int_part == "0" && whole_min == 0) int_part.clear();
  while (static_cast<int>(int_part.size()) < whole_min) int_part.insert(0, "0");
  if (grouping) {
    // Works from the right, so positions still to come are not shifted by an insertion.
    for (int at = static_cast<int>(int_part.size()) - 3; at > 0; at -= 3) int_part.insert(at, 1, TheLocale().thousands);
  }
  std::string out = int_part;
  // A pattern with a point always shows it, as the forms runtime does ("3.").
  if (point != std::string_view::npos) out += TheLocale().decimal + frac_part;
  // Tests the rounded value, so -0.001 with "0.00" shows "0.00" without a minus.
  const bool zero = scaled == 0;
  if (value < 0 && !zero) out.insert(0, "-");
  return out;
}

std::string Trim(std::string_view text) { return LTrim(RTrim(text)); }

// Removes spaces alone; tabs and line ends stay, unlike in Stripped.
std::string LTrim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

std::string RTrim(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string Left(std::string_view text, int length) {
  if (length < 0) RaiseError(vbErrInvalidProcedureCall);
  return S(Chars(text).left(length));
}

std::string Right(std::string_view text, int length) {
  if (length < 0) RaiseError(vbErrInvalidProcedureCall);
  return S(Chars(text).right(length));
}

std::string Mid(std::string_view text, int start, int length) {
  if (start < 1 || length < -1) RaiseError(vbErrInvalidProcedureCall);
  const QString chars = Chars(text);
  if (start > chars.size()) return {};
  // A length of -1, the default, makes mid take everything from start on.
  return S(chars.mid(start - 1, length));
}

int Len(std::string_view text) { return static_cast<int>(Chars(text).size()); }

int InStr(int start, std::string_view text, std::string_view what, int compare) {
  if (start < 1) RaiseError(vbErrInvalidProcedureCall);
  const QString chars = Chars(text);
  if (start > chars.size() + 1) return 0;
  if (what.empty()) return start;
  const qsizetype at =
      chars.indexOf(Chars(what), start - 1, compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
  // Turns the 0-based index back into a position: "c" in "abcabc" from start 4 is found at index 5
  // and reported as 6.
  return at < 0 ? 0 : static_cast<int>(at) + 1;
}

std::string UCase(std::string_view text) { return S(Chars(text).toUpper()); }
std::string LCase(std::string_view text) { return S(Chars(text).toLower()); }

std::string Space(int count) {
  // A negative count would turn into a huge size in the cast below.
  if (count < 0) RaiseError(vbErrInvalidProcedureCall);
  return std::string(static_cast<size_t>(count), ' ');
}

std::string Replace(std::string_view text, std::string_view find, std::string_view with) {
  // An empty find would match at the same place for ever, and the loop would never advance.
  if (find.empty()) return std::string(text);
  std::string out;
  size_t at = 0;
  for (;;) {
    const size_t next = text.find(find, at);
    if (next == std::string_view::npos) break;
    out.append(text.substr(at, next - at));
    out.append(with);
    // Continues behind the match, so inserted text is not searched again: "aaa" with "aa" replaced
    // by "b" gives "ba".
    at = next + find.size();
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace zt::ui
