// The value formats of the least-cost routing table: destinations and rates
// as the master stores them, read and written back.
#include <gtest/gtest.h>

#include <string>

#include "admin/model/lcr/lcr_table.h"

namespace zt::admin {
namespace {

struct DestCase {
  const char* text;
  bool valid;
  const char* type;
  int external;
  const char* prefix;
  int zone;
};

TEST(LcrFormats, DestinationValuesParseFieldByField) {
  const DestCase cases[] = {
      {"FAX:A0033,7", true, "FAX", 1, "0033", 7},
      {"pager:A0170,5", true, "SMS", 1, "0170", 5},
      {"PAGER:N1,-3", true, "SMS", 0, "1", -3},
      {":N,0", true, "", 0, "", 0},
      {"FAX:A1, 42tail", true, "FAX", 1, "1", 42},
      {"TELEFAX-GR:A1,1", true, "TELEFAX-GR", 1, "1", 1},
      {"TELEFAX-GR3:A1,1", false, "", 0, "", 0},                      // an eleventh type character
      {"FAX:A1234567890123456789012345678901,1", false, "", 0, "", 0},  // a thirty-first prefix character
      {"fax:X1,1", false, "", 0, "", 0},
      {"FAX:A1,100", false, "", 0, "", 0},
      {"FAX:A1,-6", false, "", 0, "", 0},
      {"FAX:A1,", false, "", 0, "", 0},  // no number: zone -6
      {"FAX:A1", false, "", 0, "", 0},
      {"FAX", false, "", 0, "", 0},
      {"", false, "", 0, "", 0},
  };
  for (const DestCase& c : cases) {
    SCOPED_TRACE(c.text);
    LcrDestination d{};
    ASSERT_EQ(ParseDestination(c.text, &d), c.valid);
    if (!c.valid) continue;
    EXPECT_STREQ(d.type, c.type);
    EXPECT_EQ(d.external, c.external);
    EXPECT_STREQ(d.prefix, c.prefix);
    EXPECT_EQ(d.zone, c.zone);
  }
}

TEST(LcrFormats, DestinationsAreWrittenWithTheZoneThatHoldsThemAndSmsAsPager) {
  LcrDestination d{};
  ASSERT_TRUE(ParseDestination("sms:N0170,5", &d));
  EXPECT_EQ(FormatDestination(d, 9), "PAGER:N0170,9");
  d.external = 7;  // any non-zero value is external
  EXPECT_EQ(FormatDestination(d, -3), "PAGER:A0170,-3");
}

struct RateCase {
  const char* text;
  bool valid;
  const char* written;  // the value Save writes for it
};

TEST(LcrFormats, RateValuesParseOneCharacterAtATime) {
  const RateCase cases[] = {
      {"12345,0800-1700", true, "12345,0800-1700"},
      {"7531,0800-1700", true, "1357,0800-1700"},
      {"1111,0800-1700", true, "1,0800-1700"},
      {"1,0800-2400", true, "1,0800-2400"},
      {",0000-2400", true, ",0000-2400"},
      {"1,0800-1700xyz", true, "1,0800-1700"},
      {"8,0800-1700", false, nullptr},
      {"1,2500-0100", false, nullptr},
      {"1,0800-1760", false, nullptr},
      {"1,0800 1700", false, nullptr},
      {"1,0800-17", false, nullptr},
      {"12345", false, nullptr},
      {"", false, nullptr},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.text);
    LcrRate r{};
    ASSERT_EQ(ParseRate(c.text, &r), c.valid);
    if (c.valid) {
      EXPECT_EQ(FormatRate(r), c.written);
    }
  }
}

TEST(LcrFormats, AZoneHoldsNoMoreRatesThanItsKeysCanNumber) {
  // RATE<zone>a<n> must keep to ten characters, n up to the count itself
  // (Save deletes the key one past the last rate).
  EXPECT_EQ(MaxRates(0), 9999);
  EXPECT_EQ(MaxRates(9), 9999);
  EXPECT_EQ(MaxRates(10), 999);
  EXPECT_EQ(MaxRates(99), 999);
}

}  // namespace
}  // namespace zt::admin
