// Dates of the forms runtime: the automation DATE, read from the platform
// clock and written in the locale's formats.
#include <cmath>
#include <cstdio>

#include "platform/base/clock.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::ui {
namespace {

// Month runs 1 to 12 and weekday 0 (Sunday) to 6, since both index the name tables below, the
// month less one.
struct Fields {
  int year, month, day, hour, minute, second, weekday;
};

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  // The year is taken to begin in March, so January and February belong to the year before and a
  // leap day falls at its very end.
  y -= m <= 2;
  // Years below zero are shifted by 399 because C++ division rounds toward zero: year -1 must land
  // in era -1 with yoe 399, not in era 0.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 31 for
  // April, 61 for May.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 the shifted year is 1969, so era 4, yoe
  // 369, doy 306 and doe 135080; 4 * 146097 + 135080 is 719468, and the result is 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, on the same calendar that starts in March.
void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // The leap days are taken out before dividing by 365. Day 1460 is the leap day that ends the
  // fourth year: uncorrected it gives 1460 / 365 = 4, corrected 1459 / 365 = 3.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted in the preceding March year, so they get their calendar year
  // back here.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Day 0 of a DATE is therefore 1899-12-30.
constexpr long kEpochOffset = 25569;  // 1970-01-01 as a DATE

Fields Split(double date) {
  // Before day 0 the integer part counts back while the fraction still
  // counts forward from midnight.
  double days = std::trunc(date);
  // The fraction is taken without its sign: -1.25 is day -1 (1899-12-29) at 06:00, not 18:00.
  double fraction = std::fabs(date - days);
  // Most times of day have no exact binary fraction, so the nearest second is taken; truncating
  // could show a time one second early.
  long seconds = std::lround(fraction * 86400.0);
  // Rounding can reach a whole day: 1.999999 gives 86400 seconds, which becomes day 2 at midnight.
  // Without the carry the hour would read 24.
  if (seconds >= 86400) {
    seconds -= 86400;
    days += date < 0 ? -1 : 1;
  }
  Fields f{};
  CivilFromDays(static_cast<long>(days) - kEpochOffset, f.year, f.month, f.day);
  f.hour = static_cast<int>(seconds / 3600);
  f.minute = static_cast<int>(seconds / 60 % 60);
  f.second = static_cast<int>(seconds % 60);
  // 1970-01-01 was a Thursday, index 4 in kDays. The remainder is negative for earlier days, hence
  // the correction below: day 0 gives -25565 % 7 = -1, which becomes 6, a Saturday.
  const long weekday = (static_cast<long>(days) - kEpochOffset + 4) % 7;
  f.weekday = static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
  return f;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string Two(int v) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

// The locale's own patterns (d M y h H m s tt).
std::string LocalePattern(const Fields& f, const std::string& pattern) {
  const Locale& locale = CurrentLocale();
  std::string out;
  // The pattern is read in runs of one repeated letter, and the length of the run picks the form:
  // for the 5th of the month d gives "5", dd "05", ddd the day name's first three letters and dddd
  // the whole name.
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'd':
        out += run == 1 ? std::to_string(f.day) : run == 2 ? Two(f.day) : run == 3 ? std::string(kDays[f.weekday], 3)
                                                                                   : kDays[f.weekday];
        break;
      case 'M':
        out += run == 1 ? std::to_string(f.month)
               : run == 2 ? Two(f.month)
               : run == 3 ? std::string(kMonths[f.month - 1], 3)
                          : kMonths[f.month - 1];
        break;
      case 'y':
        // One or two letters give the year within its century, padded (2005 is "05"); three or
        // more give it whole.
        out += run <= 2 ? Two(f.year % 100) : std::to_string(f.year);
        break;
      case 'h': {
        // The 12-hour clock has no hour 0: 0 and 12 both show as 12, and 13 as 1.
        const int h = f.hour % 12 == 0 ? 12 : f.hour % 12;
        out += run == 1 ? std::to_string(h) : Two(h);
        break;
      }
      case 'H':
        out += run == 1 ? std::to_string(f.hour) : Two(f.hour);
        break;
      case 'm':
        out += run == 1 ? std::to_string(f.minute) : Two(f.minute);
        break;
      case 's':
        out += run == 1 ? std::to_string(f.second) : Two(f.second);
        break;
      case 't':
        // The marker is written whole for a run of t of whatever length.
        out += f.hour < 12 ? locale.am : locale.pm;
        break;
      default:
        out.append(run, c);
    }
    i += run;
  }
  return out;
}

// Fixed 24-hour form with leading zeros, such as "09:05", whatever the locale.
std::string ShortTime(const Fields& f) { return Two(f.hour) + ":" + Two(f.minute); }

// The forms runtime's own pattern letters (m is month, or minute next to h
// or s; n is always minute).
std::string UserPattern(const Fields& f, std::string_view pattern) {
  std::string out;
  // True while the last letter run was h; this is what turns a following m into minutes.
  bool after_hour = false;
  for (size_t i = 0; i < pattern.size();) {
    // Tested before the single letters, or the "m" in it would be read as a month. The marker
    // takes the case of the pattern.
    if (pattern.substr(i, 5) == "AM/PM" || pattern.substr(i, 5) == "am/pm") {
      const bool upper = pattern[i] == 'A';
      out += f.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    // Letters count in either case, so "HH:MM" reads like "hh:mm".
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
    size_t run = 1;
    while (i + run < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + run])) == c) ++run;
    bool minutes = c == 'n';
    // A short m is minutes when the letter run before it was h or the next letter is s, with
    // separators skipped both ways: "hh:mm" and "mm:ss" give minutes, "dd/mm/yyyy" the month.
    // Three or more m are the month's name in either position.
    if (c == 'm' && run <= 2) {
      size_t j = i + run;
      while (j < pattern.size() && !std::isalpha(static_cast<unsigned char>(pattern[j]))) ++j;
      minutes = after_hour || (j < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[j])) == 's');
    }
    if (minutes) {
      out += run == 1 ? std::to_string(f.minute) : Two(f.minute);
    } else {
      switch (c) {
        case 'y':
          out += run <= 2 ? Two(f.year % 100) : std::to_string(f.year);
          break;
        case 'm':
          out += run == 1 ? std::to_string(f.month)
                 : run == 2 ? Two(f.month)
                 : run == 3 ? std::string(kMonths[f.month - 1], 3)
                            : kMonths[f.month - 1];
          break;
        case 'd':
          out += run == 1 ? std::to_string(f.day)
                 : run == 2 ? Two(f.day)
                 : run == 3 ? std::string(kDays[f.weekday], 3)
                            : kDays[f.weekday];
          break;
        case 'h':
          out += run == 1 ? std::to_string(f.hour) : Two(f.hour);
          break;
        case 's':
          out += run == 1 ? std::to_string(f.second) : Two(f.second);
          break;
        default:
          // Separators and unknown letters are copied from the pattern itself, not from c, so they
          // keep their case.
          out.append(pattern.substr(i, run));
      }
    }
    // Separators leave the flag alone, so the colon in "h:mm" does not break the link, while the
    // mm ends it: in "hh:mm dd/mm" the second mm is the month.
    if (std::isalpha(static_cast<unsigned char>(c))) after_hour = c == 'h';
    i += run;
  }
  return out;
}

}  // namespace

// Out-of-range parts raise error 5. The day is checked against 31, not against the month, and a
// surplus runs on into the next month: 2023-02-30 gives the DATE of 2023-03-02.
double DateSerial(int year, int month, int day) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) RaiseError(vbErrInvalidProcedureCall);
  return static_cast<double>(DaysFromCivil(year, month, day) + kEpochOffset);
}

// The result is at least 0 and below 1, so it can be added to a whole day: 06:00:00 is 21600 /
// 86400 = 0.25.
double TimeSerial(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    RaiseError(vbErrInvalidProcedureCall);
  return (hour * 3600 + minute * 60 + second) / 86400.0;
}

double Now() {
  // The clock is read once for both parts; two readings around midnight could join the old date to
  // the new time.
  const LocalTime t = ClockLocalNow();
  return DateSerial(t.year, t.month, t.day) + TimeSerial(t.hour, t.minute, t.second);
}

double Today() {
  const LocalTime t = ClockLocalNow();
  return DateSerial(t.year, t.month, t.day);
}

double TimeOfDay() {
  const LocalTime t = ClockLocalNow();
  return TimeSerial(t.hour, t.minute, t.second);
}

std::string FormatDate(double date, std::string_view pattern) {
  const Fields f = Split(date);
  const Locale& locale = CurrentLocale();
  // Judged on the rounded fields, so a time within half a second of midnight counts as midnight
  // too.
  const bool midnight = f.hour == 0 && f.minute == 0 && f.second == 0;
  if (pattern == "General Date" || pattern.empty()) {
    // Day 0 with a time is taken as a bare time: 0.5 prints noon without a date. Exactly 0 is
    // midnight and falls through to the date.
    if (std::trunc(date) == 0 && !midnight) return LocalePattern(f, locale.long_time);
    if (midnight) return LocalePattern(f, locale.short_date);
    return LocalePattern(f, locale.short_date) + " " + LocalePattern(f, locale.long_time);
  }
  // The format names are matched exactly, case included; other text is read letter by letter as a
  // user pattern.
  if (pattern == "Short Date") return LocalePattern(f, locale.short_date);
  if (pattern == "Long Date") return LocalePattern(f, locale.long_date);
  if (pattern == "Long Time") return LocalePattern(f, locale.long_time);
  if (pattern == "Short Time") return ShortTime(f);
  return UserPattern(f, pattern);
}

}  // namespace zt::ui
