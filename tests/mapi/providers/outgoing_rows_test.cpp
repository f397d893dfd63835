// The page limit's report text: the catalog's format is used only when it
// takes exactly two integers.
#include <gtest/gtest.h>

#include "mapi/providers/outgoing_rows.h"

namespace {

TEST(OutgoingRowsTest, OnlyAFormatOfTwoIntegersTakesThePageCountAndTheLimit) {
  struct Case {
    const char* format;
    bool takes;
  };
  for (const Case& c : {Case{"%d pages, at most %d", true}, Case{"%ld/%3i", true}, Case{"100%% %d %-4d", true},
                        Case{"%d", false}, Case{"%d %d %d", false}, Case{"%s has %d", false}, Case{"%d %n", false},
                        Case{"%*d %d", false}, Case{"LabelTooManyPages", false}, Case{"%d %", false}}) {
    EXPECT_EQ(TakesTwoIntegers(c.format), c.takes) << c.format;
  }
  std::string plain;
  ASSERT_TRUE(TakesTwoIntegers("%ld of %li", &plain));
  EXPECT_EQ(plain, "%d of %i");
  // Without a catalog the key stands as its own text, which is no format.
  EXPECT_EQ(TooManyPagesText(3, 2), "The document has 3 pages, more than the 2 allowed.");
}

}  // namespace
