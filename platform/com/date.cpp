/*
 * Converts between calendar fields and automation DATE values. Both directions go through a whole
 * day number counted from 1970-01-01, which DaysFromCivil and CivilFromDays map to and from year,
 * month and day; kEpochOffset shifts it to the DATE epoch. The time of day travels separately as a
 * fraction, because its sign handling differs before the epoch.
 */
#include "platform/com/date.h"

#include <cmath>
#include <cstdint>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years start in March here, so a leap day falls at the end of its year: 1970-01-01 counts as
  // year 1969, day 306.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  // Rounds down for negative day numbers too, which keeps doe within 0 to 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs m from 1 to 12; the caller's range check tests the month first and short-circuits.
unsigned DaysInMonth(unsigned y, unsigned m) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// 1899-12-30 as days from 1970-01-01.
constexpr std::int64_t kEpochOffset = -25569;
// Day numbers of 0100-01-01 and 9999-12-31 in DATE terms.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958465.99999;

}  // namespace

INT SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* date) {
  if (!st || !date) return FALSE;
  if (st->wYear < 100 || st->wYear > 9999 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
      st->wSecond > 59)
    return FALSE;
  // Subtracting the negative offset adds 25569, the DATE of 1970-01-01.
  std::int64_t day = DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kEpochOffset;
  // Added to days from the epoch on, subtracted before it: 1899-12-28 18:00 is day -2 with 0.75,
  // giving -2.75.
  double fraction = (st->wHour * 3600.0 + st->wMinute * 60.0 + st->wSecond) / 86400.0;
  *date = day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
  return TRUE;
}

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* st) {
  if (!st || !std::isfinite(date) || date < kMinDate || date > kMaxDate) return FALSE;
  // Undo the backwards-counting days before 1899-12-30 into a plain line.
  double whole = std::trunc(date);
  // The sign is dropped because time runs forwards on either side of the epoch; -0.25 and 0.25
  // both mean 06:00 on 1899-12-30.
  double fraction = std::fabs(date - whole);
  std::int64_t day = static_cast<std::int64_t>(whole);
  std::int64_t seconds = std::llround(fraction * 86400.0);
  // Rounding can reach a full 86400 seconds, which is midnight of the next day.
  if (seconds >= 86400) {
    ++day;
    seconds -= 86400;
  }
  std::int64_t y;
  unsigned m, d;
  CivilFromDays(day + kEpochOffset, &y, &m, &d);
  if (y < 100 || y > 9999) return FALSE;
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  // The remainder is negative for days well before 1970, so the next line adds 7: 1899-12-30 gives
  // -1, then 6, a Saturday.
  std::int64_t dow = (day + kEpochOffset + 4) % 7;  // 1970-01-01 was a Thursday
  st->wDayOfWeek = static_cast<WORD>(dow < 0 ? dow + 7 : dow);
  st->wHour = static_cast<WORD>(seconds / 3600);
  st->wMinute = static_cast<WORD>(seconds / 60 % 60);
  st->wSecond = static_cast<WORD>(seconds % 60);
  st->wMilliseconds = 0;
  return TRUE;
}
