/*
 * Checks the conversion between Unix seconds and FILETIME, which counts units of 100 nanoseconds
 * from the start of 1601 in two 32-bit halves. Small helpers join and split the halves, so the
 * tables can hold plain 64-bit numbers. The remaining tests cover rounding and the values outside
 * the range, which must return false, leave the output alone and write a trace.
 */
#include "common/files/file_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/common/files/traced_files_folder.h"

namespace {

FILETIME Ft(uint64_t units) {
  return FILETIME{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t Units(const FILETIME& ft) { return static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime; }

// tm counts years from 1900 and months from 0. timegm reads the fields as UTC, so the machine's
// time zone has no influence.
int64_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  return timegm(&fields);
}

struct TimeCase {
  const char* what;
  int64_t unix_time;
  uint64_t file_time;
};

// The epochs lie 11644473600 seconds apart and a second has 10000000 units. One day before 1970 is
// thus (11644473600 - 86400) * 10000000 = 116443872000000000. The last row is the highest whole
// second whose units still fit a signed 64-bit number.
const TimeCase kRoundTrips[] = {
    {"the Unix epoch", 0, 116444736000000000ull},
    {"the file time epoch", -11644473600, 0},
    {"the turn of 2000", 946684800, 125911584000000000ull},
    {"the last 32-bit second", 2147483647, (2147483647ull + 11644473600ull) * 10000000ull},
    {"the first second past 2038", 2147483648, (2147483648ull + 11644473600ull) * 10000000ull},
    {"a leap day in 2040", Utc(2040, 2, 29, 12, 0, 0), (static_cast<uint64_t>(Utc(2040, 2, 29, 12, 0, 0)) + 11644473600ull) * 10000000ull},
    {"the year 2106 and past 32 unsigned bits", Utc(2106, 2, 7, 6, 28, 16), (4294967296ull + 11644473600ull) * 10000000ull},
    {"before 1970", -86400, 116443872000000000ull},
    {"the last expressible second", 910692730085, 9223372036850000000ull},
};

TEST(FileTime, ConvertsBothWaysOverTheWholeRange) {
  for (const TimeCase& c : kRoundTrips) {
    FILETIME ft{1, 1};
    ASSERT_TRUE(Time2FileTime(c.unix_time, &ft)) << c.what;
    EXPECT_EQ(Units(ft), c.file_time) << c.what;
    int64_t back = 12345;
    ASSERT_TRUE(FileTime2Time(ft, &back)) << c.what;
    EXPECT_EQ(back, c.unix_time) << c.what;
  }
}

// Rounding goes down, not towards zero: one unit before 1970 gives -1, where plain integer
// division of the difference would give 0.
TEST(FileTime, DropsFractionsTowardsTheEarlierSecond) {
  const struct {
    uint64_t file_time;
    int64_t unix_time;
  } cases[] = {
      {116444736000000000ull + 9999999, 0},
      {116444736000000000ull + 10000000, 1},
      {116444736000000000ull - 1, -1},
      {9223372036854775807ull, 910692730085},
  };
  for (const auto& c : cases) {
    int64_t got = 0;
    ASSERT_TRUE(FileTime2Time(Ft(c.file_time), &got)) << c.file_time;
    EXPECT_EQ(got, c.unix_time) << c.file_time;
  }
}

class FileTimeFailure : public TracedFilesFolder {};

TEST_F(FileTimeFailure, TimesOutsideTheFileTimeRangeFailAsFailures) {
  // The first two lie one second outside either end of the range. The extremes would overflow if
  // the arithmetic came before the range check.
  const int64_t cases[] = {-11644473601, 910692730086, INT64_MIN, INT64_MAX};
  for (int64_t unix_time : cases) {
    FILETIME ft{7, 7};
    EXPECT_FALSE(Time2FileTime(unix_time, &ft)) << unix_time;
    EXPECT_EQ(ft.dwLowDateTime, 7u);
    EXPECT_EQ(ft.dwHighDateTime, 7u);
  }
  char expected[64];
  // The expected text is formatted here because the number of hex digits of a negative value
  // depends on the width of long.
  std::snprintf(expected, sizeof expected, "] lTime = %lx\n", static_cast<long>(-11644473601));
  EXPECT_NE(Trace().find(expected), std::string::npos);
}

TEST_F(FileTimeFailure, FileTimesBeyondTheSystemsRangeFailAsFailures) {
  // The first value is one above the largest signed 64-bit number, the second has its 64 bits set.
  for (uint64_t units : {0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull}) {
    int64_t unix_time = 42;
    EXPECT_FALSE(FileTime2Time(Ft(units), &unix_time)) << units;
    EXPECT_EQ(unix_time, 42) << "a failure is not the epoch";
  }
  std::string text = Trace();
  EXPECT_NE(text.find(" W["), std::string::npos) << text;
  EXPECT_NE(text.find("] FileTime2Time() failed.\n"), std::string::npos) << text;
}

}  // namespace
