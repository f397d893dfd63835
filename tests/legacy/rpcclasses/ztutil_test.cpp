// The time and token utilities: getTokens and printTime by tables in each
// language, str2time_t, and setTZ with the server's time zone.
#include "legacy/rpcclasses/ztutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tests/legacy/rpcclasses/class_fixture.h"
#include "tests/platform/base/scoped_env.h"

namespace {

using ztlegacytest::ClassTest;
using zttest::HostState;

// Checks the text and time helpers: getTokens() splits a line by a separator and a scanf-like
// format, printTime() and str2time_t() convert between time_t and local text, and setTZ() puts the
// server's zone into TZ. The time tests set TZ to UTC0 and call tzset(), because the C library
// takes local time from that process-wide setting. The setTZ() test needs a login, since the zone
// comes from the host.
TEST(GetTokens, SplitsByTheFormat) {
  struct Case {
    const char* text;
    int taken;
    const char* a;
    const char* b;
    const char* c;
  } cases[] = {
      {"Deutsch,zentra.hlp,ztger.dll", 3, "Deutsch", "zentra.hlp", "ztger.dll"},
      {"English,help", 2, "English", "help", "help"},  // the last token again
      {"Francais", 1, "Francais", "Francais", "Francais"},
      {"", 0, "", "", ""},
      {"a,,c", 3, "a", "", "c"},
      {"US,", 1, "US", "US", "US"},
      {"a,b,c,d", 3, "a", "b", "c"},
      {"0123456789012345678901234,x,y", 3, "01234567890123456789", "x", "y"},  // cut at the width
  };
  for (const Case& c : cases) {
    char a[21], b[21], d[21];
    // The fill leaves no terminator in the buffers, so each string compares equal only if
    // getTokens() ended it itself.
    std::memset(a, 'x', sizeof a);
    std::memset(b, 'x', sizeof b);
    std::memset(d, 'x', sizeof d);
    // The result counts the tokens found, and outputs beyond them repeat the last one:
    // "English,help" gives 2 and puts "help" in the third. An empty token in the middle counts,
    // but the one after a trailing separator does not.
    EXPECT_EQ(getTokens(',', "%20s%20s%20s", c.text, a, b, d), c.taken) << c.text;
    EXPECT_STREQ(a, c.a) << c.text;
    EXPECT_STREQ(b, c.b) << c.text;
    EXPECT_STREQ(d, c.c) << c.text;
  }
}

TEST(GetTokens, NumbersCharactersAndNarrowFields) {
  char id[11], phone[31], internal = 0, net = 0;
  short s = 0;
  int i = 0;
  long l = 0;
  // A %c field takes just the first character of its token, so "Int" gives 'I'.
  EXPECT_EQ(getTokens(';', "%10s%30s%c%c%hd%d%ld", "e1;089;Int;Telex;-12;34;56789", id, phone, &internal, &net, &s,
                      &i, &l),
            7);
  EXPECT_STREQ(id, "e1");
  EXPECT_EQ(internal, 'I');
  EXPECT_EQ(net, 'T');
  EXPECT_EQ(s, -12);
  EXPECT_EQ(i, 34);
  EXPECT_EQ(l, 56789);
  char narrow[4];
  std::memset(narrow, 'x', sizeof narrow);
  EXPECT_EQ(getTokens(';', "%3s", "abcdefgh", narrow), 1);
  EXPECT_EQ(std::string(narrow, 4), std::string("abc\0", 4)) << "a width of 3 writes 3 and the terminator";
}

class TimeTest : public ::testing::Test {
 protected:
  // The member tz_ is constructed before SetUp() runs, so tzset() already sees UTC0.
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
  ScopedEnv tz_{"TZ", "UTC0"};
};

TEST_F(TimeTest, PrintTimeInEachLanguage) {
  // Two seconds before the year 2000, so a zone east of UTC would show another day, month and
  // year.
  const time_t t = 946684798;  // Friday 1999-12-31 23:59:58 UTC
  struct Case {
    char language;
    const char* weekday;
    const char* date;
  } cases[] = {{'G', "Freitag", "31.12.1999"}, {'F', "vendredi", "31/12/1999"}, {'U', "Friday", "12/31/1999"},
               {'A', "Friday", "12/31/1999"},  {'I', "Friday", "12/31/1999"},   {'S', "Friday", "12/31/1999"}};
  for (const Case& c : cases) {
    char* weekday = nullptr;
    char* date = nullptr;
    char* time_text = nullptr;
    printTime(t, c.language, &weekday, &date, &time_text);
    EXPECT_STREQ(weekday, c.weekday) << c.language;
    EXPECT_STREQ(date, c.date) << c.language;
    EXPECT_STREQ(time_text, "23:59:58") << c.language;
    printTime(t, c.language, nullptr, &date, nullptr);  // null outs are left alone
    EXPECT_STREQ(date, c.date);
  }
}

TEST_F(TimeTest, PrintTimeBuffersBelongToTheThread) {
  char* mine = nullptr;
  printTime(0, 'G', nullptr, &mine, nullptr);
  std::thread([] {
    char* theirs = nullptr;
    printTime(946684798, 'G', nullptr, &theirs, nullptr);
    EXPECT_STREQ(theirs, "31.12.1999");
  }).join();
  // The other thread has finished by now; a buffer shared between threads would show its 1999 date
  // here.
  EXPECT_STREQ(mine, "01.01.1970");
}

// Dots mean day first and slashes month first, so "13/01/1999" fails on month 13. Dates that do
// not exist are refused, not rolled over. Missing seconds count as zero: 946684798 less 58 is
// 946684740. Since 0 is a valid time, failure has to be tested as -1.
TEST_F(TimeTest, Str2TimeReadsDatesAndTimes) {
  struct Case {
    const char* text;
    time_t expected;
  } cases[] = {{"31.12.1999 23:59:58", 946684798}, {"12/31/1999 23:59:58", 946684798}, {"31.12.1999 23:59", 946684740},
               {"01.01.1970", 0},                  {"31.02.1999", -1},                 {"13/01/1999", -1},
               {"31.12.1999 24:00", -1},           {"yesterday", -1},                  {"31.12.1999 23:59 x", -1},
               {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(str2time_t(c.text), c.expected) << c.text;
  EXPECT_EQ(str2time_t(nullptr), -1);
}

class SetTzTest : public ClassTest {
 protected:
  void TearDown() override {
    ClassTest::TearDown();
    tzset();
  }
  ScopedEnv tz_{"TZ", "UTC0"};
};

TEST_F(SetTzTest, TakesOnlyATimeZoneName) {
  EXPECT_EQ(setTZ(), 12);
  LogIn();
  struct Case {
    std::string zone;
    long result;
  } cases[] = {{"CET-1CEST", 0},
               {"Europe/Berlin", 0},
               {"<+03>-3", 0},
               {"EST5EDT,M3.2.0,M11.1.0", 0},
               {"/etc/passwd", 4},
               {":/etc/localtime", 4},
               {"../../../tmp/zone", 4},
               {"Europe/../../x", 4},
               {"CET\n-1", 4},
               {"CET -1", 4},
               {"UTC;x", 4},
               {std::string(65, 'A'), 4},
               {"", 4}};
  for (const Case& c : cases) {
    // An accepted zone stays in the process environment, so TZ is reset for each row. A refused
    // one must then leave "UTC0" untouched.
    setenv("TZ", "UTC0", 1);
    With([&](HostState& h) { h.tz = c.zone; });
    EXPECT_EQ(setTZ(), c.result) << c.zone;
    EXPECT_STREQ(getenv("TZ"), c.result == 0 ? c.zone.c_str() : "UTC0") << c.zone;
  }
}

}  // namespace
