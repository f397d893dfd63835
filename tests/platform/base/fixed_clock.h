// Fixing the platform clock in tests: a local time from its fields, and a
// guard that holds the clock at one instant for its lifetime.
#ifndef ZT_TESTS_PLATFORM_BASE_FIXED_CLOCK_H
#define ZT_TESTS_PLATFORM_BASE_FIXED_CLOCK_H

#include <gtest/gtest.h>

#include "platform/base/clock.h"

inline LocalTime LocalTimeAt(int year, int month, int day, int hour, int minute, int second) {
  LocalTime at;
  at.year = year;
  at.month = month;
  at.day = day;
  at.hour = hour;
  at.minute = minute;
  at.second = second;
  return at;
}

// Holds the clock at `at` (by default 31 December 2026, 23:59:58 local time).
class FixedClock {
 public:
  explicit FixedClock(const LocalTime& at = LocalTimeAt(2026, 12, 31, 23, 59, 58)) {
    EXPECT_TRUE(ClockFixLocal(at));
  }
  ~FixedClock() { ClockRelease(); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
};

#endif
