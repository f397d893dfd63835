/*
 * Splits a server time into calendar fields and has the platform layer turn them into an
 * automation date.
 */
#include "admin/model/support/time_to_date.h"

#include <ctime>

#include "platform/com/date.h"

namespace zt::admin {

DATE TimeToDate(int32_t time, int local) {
  const time_t wide = static_cast<time_t>(time);
  tm parts{};
  if (!(local ? localtime_r(&wide, &parts) : gmtime_r(&wide, &parts))) return 0.0;
  SYSTEMTIME st{};
  // tm counts years from 1900 and months from 0: tm_year 100 with tm_mon 0 becomes 2000 and 1.
  st.wYear = static_cast<WORD>(parts.tm_year + 1900);
  st.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  st.wDayOfWeek = 0;
  st.wDay = static_cast<WORD>(parts.tm_mday);
  st.wHour = static_cast<WORD>(parts.tm_hour);
  st.wMinute = static_cast<WORD>(parts.tm_min);
  // A leap second, 60, lies outside SYSTEMTIME's range and is folded into 59.
  st.wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  st.wMilliseconds = 0;
  DATE date = 0.0;
  if (!SystemTimeToVariantTime(&st, &date)) return 0.0;
  return date;
}

}  // namespace zt::admin
