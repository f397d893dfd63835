// The barcode's digit pairs.
#include "admin/model/users/barcode.h"

#include <gtest/gtest.h>

namespace zt::admin {
namespace {

// A character is stored as two decimal digits, its code less 32: 'a' is 97 and gives 65, '~' is
// 126 and gives 94. The tab lies below the space and is dropped.
TEST(Barcode, TextBecomesDigitPairsAndBack) {
  const struct {
    const char* text;
    const char* stored;
  } cases[] = {
      {"abc", "656667"}, {" ", "00"}, {"A", "33"}, {"~", "94"}, {"ABCDEFGHIJKL", "33343536373839404142"},
      {"a\tb", "6566"},  {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeBarcode(c.text), c.stored);
  }
  EXPECT_EQ(DecodeBarcode("656667"), "abc");
  EXPECT_EQ(DecodeBarcode("3x34"), "B") << "a lone digit is skipped";
  EXPECT_EQ(DecodeBarcode("00"), " ");
  EXPECT_EQ(DecodeBarcode("6"), "");
}

}  // namespace
}  // namespace zt::admin
