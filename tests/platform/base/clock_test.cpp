/*
 * Checks that the clock can be fixed from local date fields or from an instant, and that releasing
 * it brings the system's time back. The fix outlasts the call that made it, so the fixture
 * releases the clock after each test, even one that an ASSERT ended early.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class FixableClock : public testing::Test {
 protected:
  void TearDown() override { ClockRelease(); }
};

TEST_F(FixableClock, FixedLocalTimeReadsBackFieldByField) {
  LocalTime fixed;
  fixed.year = 2026;
  fixed.month = 12;
  fixed.day = 31;
  fixed.hour = 23;
  fixed.minute = 59;
  fixed.second = 58;
  fixed.millisecond = 250;
  ASSERT_TRUE(ClockFixLocal(fixed));
  const LocalTime now = ClockLocalNow();
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.month, 12);
  EXPECT_EQ(now.day, 31);
  EXPECT_EQ(now.hour, 23);
  EXPECT_EQ(now.minute, 59);
  EXPECT_EQ(now.second, 58);
  EXPECT_EQ(now.millisecond, 250);
  // The test sets no weekday, so the 4 has to come from the date; Sunday counts as 0.
  EXPECT_EQ(now.weekday, 4) << "31 December 2026 is a Thursday";
  EXPECT_EQ(ClockNow(), ClockNow()) << "a fixed clock stands still";
}

TEST_F(FixableClock, FixedInstantAndReleaseToTheSystemClock) {
  // 365 days after the epoch, in January 1971: so far from the present that a release without
  // effect would fail the five-second check below.
  const auto at = std::chrono::system_clock::from_time_t(86400 * 365);
  ClockFix(at);
  EXPECT_EQ(ClockNow(), at);
  ClockRelease();
  const auto drift = ClockNow() - std::chrono::system_clock::now();
  EXPECT_LT(std::chrono::abs(drift), std::chrono::seconds(5));
}

}  // namespace
