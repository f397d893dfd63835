// The runtime helpers of the forms dialect, with the forms runtime's rules:
// conversions that raise error 13 (type mismatch) or 6 (overflow), banker's
// rounding, the number and date formats, and string helpers with 1-based
// positions. Texts are UTF-8; number texts follow the locale that tests set.
#ifndef ZT_PLATFORM_UI_FORMS_RUNTIME_H
#define ZT_PLATFORM_UI_FORMS_RUNTIME_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <string_view>

namespace zt::ui {

// The regional settings conversions and formats read.
struct Locale {
  char decimal = '.';
  char thousands = ',';
  // Short date with d, M and y ("M/d/yyyy", "dd.MM.yyyy"); long time with h,
  // H (24 hours), m, s and tt ("h:mm:ss tt", "HH:mm:ss").
  std::string short_date = "M/d/yyyy";
  std::string long_date = "dddd, MMMM d, yyyy";
  std::string long_time = "h:mm:ss tt";
  std::string am = "AM";
  std::string pm = "PM";
};
const Locale& CurrentLocale();
void SetLocale(const Locale& locale);

// Str: a blank in place of the plus sign (" 0", "-1", " 2.5").
std::string Str(double value);
// The Boolean as the number the forms runtime stores for it: "-1" or " 0".
std::string BoolText(bool value);
// CStr of a Boolean: "True" or "False"; of a number: as Str without the
// blank, with the locale's decimal separator.
std::string CStr(bool value);
std::string CStr(double value);

// The number at the start of the text: blanks anywhere are skipped, "."
// is the decimal point whatever the locale, &H and &O prefixes read hex and
// octal; reading stops at the first other character ("12abc" is 12).
double Val(std::string_view text);
// Whether the text converts to a number under the locale (blanks around it,
// a sign, thousands separators, an exponent: " 1e3 " is numeric).
bool IsNumeric(std::string_view text);

// Conversions of a text under the locale (error 13 when it is not numeric)
// or of a number; integer results round half to even and raise error 6
// outside their range.
double CDbl(std::string_view text);
float CSng(std::string_view text);
float CSng(double value);
std::int16_t CInt(std::string_view text);
std::int16_t CInt(double value);
std::int32_t CLng(std::string_view text);
std::int32_t CLng(double value);

// Upper-case hexadecimal without leading zeros; a negative number as its
// eight-digit two's complement.
std::string Hex(std::int32_t value);

// Format of a number: "0" digits, "#" optional digits, "." the locale's
// decimal separator, "," thousands grouping; halves round away from zero.
// Named formats: "General Number", "Fixed", "Standard", "Percent".
std::string Format(double value, std::string_view pattern);

// Dates are the automation DATE (days since 1899-12-30, the fraction the
// time of day). The platform clock's now, today and time of day:
double Now();
double Today();
double TimeOfDay();
// Named formats "General Date" (short date and long time; the date alone at
// midnight, the time alone on day 0), "Short Date", "Long Date", "Long
// Time", "Short Time"; or a pattern of yyyy yy m mm mmm mmmm d dd ddd dddd
// h hh n nn s ss and AM/PM, where m after h or before s means minutes.
std::string FormatDate(double date, std::string_view pattern = "General Date");
// The date of year, month and day and hour, minute, second (error 5 for
// impossible values).
double DateSerial(int year, int month, int day);
double TimeSerial(int hour, int minute, int second);

std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);
// Characters, not bytes; error 5 for a negative length or a start below 1.
std::string Left(std::string_view text, int length);
std::string Right(std::string_view text, int length);
std::string Mid(std::string_view text, int start, int length = -1);
int Len(std::string_view text);
// The 1-based position of what in text from start, 0 when absent; compare 1
// ignores case. Error 5 for a start below 1.
int InStr(int start, std::string_view text, std::string_view what, int compare = 0);
inline int InStr(std::string_view text, std::string_view what) { return InStr(1, text, what); }
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);
std::string Space(int count);
std::string Replace(std::string_view text, std::string_view find, std::string_view with);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
