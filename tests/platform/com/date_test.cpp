/*
 * Checks the conversion between SYSTEMTIME and the automation DATE, a double counting days from 30
 * December 1899. A table drives both directions, then rounding and refusals are tested at the
 * edges.
 */
#include "platform/com/date.h"

#include <gtest/gtest.h>

namespace {

SYSTEMTIME At(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  return st;
}

TEST(AutomationDate, ConvertsKnownDays) {
  struct Case {
    SYSTEMTIME time;
    DATE date;
    // Kept apart from time because At leaves wDayOfWeek zero; the conversion back has to work it
    // out, with 0 for Sunday.
    WORD dayOfWeek;
  } cases[] = {
      {At(1899, 12, 30), 0.0, 6},
      {At(1899, 12, 31), 1.0, 0},
      {At(1900, 1, 1), 2.0, 1},
      {At(1970, 1, 1), 25569.0, 4},
      {At(1970, 1, 1, 12), 25569.5, 4},
      {At(2000, 2, 29, 6), 36585.25, 2},
      {At(1899, 12, 29, 6), -1.25, 5},
      {At(1899, 12, 29, 18), -1.75, 5},
      {At(100, 1, 1), -657434.0, 5},
      {At(9999, 12, 31), 2958465.0, 5},
  };
  for (const Case& c : cases) {
    // A start value found in no case, so a conversion that succeeds without writing is noticed,
    // even where 0.0 is expected.
    DATE d = 12345;
    ASSERT_TRUE(SystemTimeToVariantTime(&c.time, &d)) << c.date;
    EXPECT_DOUBLE_EQ(d, c.date);
    SYSTEMTIME back{};
    ASSERT_TRUE(VariantTimeToSystemTime(c.date, &back)) << c.date;
    EXPECT_EQ(back.wYear, c.time.wYear) << c.date;
    EXPECT_EQ(back.wMonth, c.time.wMonth) << c.date;
    EXPECT_EQ(back.wDay, c.time.wDay) << c.date;
    EXPECT_EQ(back.wHour, c.time.wHour) << c.date;
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.date;
  }
}

TEST(AutomationDate, RoundsToTheSecond) {
  SYSTEMTIME st{};
  // 59.6 seconds round to 60, which must carry into the minute and not show as second 60.
  ASSERT_TRUE(VariantTimeToSystemTime(25569.0 + 59.6 / 86400.0, &st));
  EXPECT_EQ(st.wMinute, 1);
  EXPECT_EQ(st.wSecond, 0);
  ASSERT_TRUE(VariantTimeToSystemTime(25569.0 - 0.2 / 86400.0, &st));
  EXPECT_EQ(st.wYear, 1970) << "a fraction below midnight rounds into the next day";
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wHour, 0);
}

TEST(AutomationDate, RefusesInvalidTimesAndRanges) {
  SYSTEMTIME bad[] = {At(99, 12, 31), At(10000, 1, 1), At(2001, 2, 29), At(2000, 13, 1),
                      At(2000, 4, 31), At(2000, 1, 0), At(2000, 1, 1, 24), At(2000, 1, 1, 0, 60)};
  for (const SYSTEMTIME& st : bad) {
    DATE d = 7;
    EXPECT_FALSE(SystemTimeToVariantTime(&st, &d)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    // A refused conversion leaves the output as it was.
    EXPECT_EQ(d, 7);
  }
  SYSTEMTIME st{};
  // One day outside each end of the range, -657434 to 2958465.
  EXPECT_FALSE(VariantTimeToSystemTime(-657435.0, &st));
  EXPECT_FALSE(VariantTimeToSystemTime(2958466.0, &st));
  // NaN compares false with both limits, so it needs refusing as well.
  EXPECT_FALSE(VariantTimeToSystemTime(0.0 / 0.0, &st));
  EXPECT_FALSE(SystemTimeToVariantTime(nullptr, nullptr));
}

}  // namespace
