// Automation dates: a DATE counts days from 1899-12-30 00:00, the fraction
// being the time of day. Before that day the integer part counts backwards
// while the fraction still counts forwards from midnight (-1.25 is
// 1899-12-29 06:00).
#ifndef ZT_PLATFORM_COM_DATE_H
#define ZT_PLATFORM_COM_DATE_H
#pragma GCC visibility push(default)

#include "platform/com/types.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;  // 1-12
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// TRUE with *date set for years 100 to 9999 and valid fields; the
// milliseconds and the day of the week are ignored. FALSE otherwise.
INT SystemTimeToVariantTime(const SYSTEMTIME* st, DATE* date);
// TRUE with the fields (rounded to the second, day of week filled) for dates
// of the years 100 to 9999; FALSE otherwise.
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* st);

#pragma GCC visibility pop
#endif
