/*
 * Checks the conversion of a 32-bit Unix time to an OLE DATE, where day 25569 is 1 January 1970,
 * both in UTC and, with a nonzero flag, in local time.
 */
#include "admin/model/support/time_to_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tests/platform/base/scoped_env.h"

namespace {

using zt::admin::TimeToDate;

// Sets TZ for one test and restores it.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) : tz_(std::in_place, "TZ", tz) { tzset(); }
  ~TimeZone() {
    // Puts the old variable back before tzset() reads it; the member's own destructor would run
    // after this body and be too late.
    tz_.reset();
    tzset();
  }

 private:
  std::optional<ScopedEnv> tz_;
};

TEST(TimeToDate, ConvertsServerTimesInUtc) {
  struct Case {
    int32_t time;
    DATE date;
  } cases[] = {
      {0, 25569.0},
      {86400, 25570.0},
      {43200, 25569.5},
      {-86400, 25568.0},
      {951782400 + 21600, 36585.25},  // 2000-02-29 06:00
      {2147483647, 50424.134803240744},
  };
  for (const Case& c : cases) EXPECT_NEAR(TimeToDate(c.time, 0), c.date, 1e-9) << c.time;
}

TEST(TimeToDate, LocalTimeFollowsTheTimeZone) {
  // In POSIX notation CET-1 is one hour east of UTC, so time 0 reads as 01:00.
  TimeZone zone("CET-1");
  EXPECT_NEAR(TimeToDate(0, 1), 25569.0 + 1.0 / 24, 1e-9);
  EXPECT_NEAR(TimeToDate(0, 0), 25569.0, 1e-9) << "the flag zero ignores the zone";
}

}  // namespace
