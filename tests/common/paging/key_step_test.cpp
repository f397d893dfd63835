// Stepping string keys by one in the server's order, and that order.
#include "common/paging/key_step.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A std::string rather than a literal, so that + can join it to the literals in the cases.
const std::string kFF(1, '\xff');

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A result of 1 means the key was rewritten to its full width; 0 means it was refused and left as
// it was.
struct StepCase {
  const char* name;
  std::string key;
  char limit;  // highest character (increment) or fill (decrement)
  int result;
  std::string expected;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class KeyIncrementTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(KeyIncrementTest, PadsWithBlanksAndRaisesTheLastPosition) {
  const StepCase& c = GetParam();
  // The zeroed buffer supplies the terminator that memcpy leaves out, and has room for the padded
  // ten characters as well as the eleven-character key that must be refused.
  char key[32] = {};
  std::memcpy(key, c.key.data(), c.key.size());
  EXPECT_EQ(KeyIncrement(key, kListKeyWidth, &c.limit), c.result);
  EXPECT_EQ(std::string(key), c.expected);
}

// "abc" is first padded with blanks to ten characters, then the last blank (0x20) is raised to '!'
// (0x21). A character at the limit wraps to a blank and carries left, but never into the first
// position. So "a" followed by nine 0xff bytes becomes "a" and nine blanks, which sorts before the
// input although the result is 1: success alone does not prove that the key advanced.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyIncrementTest,
    ::testing::Values(
        StepCase{"ShortKeyGetsBlanksAndAnExclamationMark", "abc", '\xff', 1, "abc      !"},
        StepCase{"EmptyKeyBecomesTheFirstKeyAfterBlanks", "", '\xff', 1, "         !"},
        StepCase{"FullWidthKeyRaisesItsLastCharacter", "abcdefghij", '\xff', 1, "abcdefghik"},
        StepCase{"HighBytesCountAsUnsigned", "abcdefghi\x7f", '\xff', 1, "abcdefghi\x80"},
        StepCase{"HighestByteWrapsToBlankAndCarries", "abcdefghi" + kFF, '\xff', 1, "abcdefghj "},
        StepCase{"LowerHighestCharacterCarriesEarlier", "abcdefghi~", '~', 1, "abcdefghj "},
        StepCase{"FirstPositionIsNeverChanged", "a" + Repeat(kFF, 9), '\xff', 1, "a" + std::string(9, ' ')},
        StepCase{"AllHighestBytesKeepOnlyTheFirst", Repeat(kFF, 10), '\xff', 1, kFF + std::string(9, ' ')},
        StepCase{"KeyLongerThanTheWidthIsRefusedUnchanged", "abcdefghijk", '\xff', 0, "abcdefghijk"}),
    [](const auto& info) { return std::string(info.param.name); });

class KeyDecrementTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(KeyDecrementTest, PadsWithTheFillAndLowersTheKeysOwnLastCharacter) {
  const StepCase& c = GetParam();
  char key[32] = {};
  std::memcpy(key, c.key.data(), c.key.size());
  EXPECT_EQ(KeyDecrement(key, kListKeyWidth, &c.limit), c.result);
  EXPECT_EQ(std::string(key), c.expected);
}

// The key's own last character is lowered before the fill, so "abc" gives "abb" and seven fill
// characters. A blank cannot go lower: in "ab " it becomes the fill and the 'b' drops to 'a'. A
// one-character key keeps its character and only gains the fill.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecrementTest,
    ::testing::Values(
        StepCase{"ShortKeyLowersItsLastCharacterAndFills", "abc", '\xff', 1, "abb" + Repeat(kFF, 7)},
        StepCase{"FullWidthKeyLowersItsLastCharacter", "abcdefghij", '\xff', 1, "abcdefghii"},
        StepCase{"HighBytesCountAsUnsigned", "abc\x80", '\xff', 1, "abc\x7f" + Repeat(kFF, 6)},
        StepCase{"BlankFallsToTheFillAndCarries", "ab ", '\xff', 1, "aa" + Repeat(kFF, 8)},
        StepCase{"OtherFillCharacter", "abc", '~', 1, "abb~~~~~~~"},
        StepCase{"FirstPositionIsNeverChanged", "a", '\xff', 1, "a" + Repeat(kFF, 9)},
        StepCase{"EmptyKeyHasNoPredecessor", "", '\xff', 0, ""},
        StepCase{"KeyLongerThanTheWidthIsRefusedUnchanged", "abcdefghijk", '\xff', 0, "abcdefghijk"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
  std::string a;
  std::string b;
  int sign;
};

TEST(KeyCompare, OrdersUnsignedBytesWithBlankPadding) {
  // Bytes must compare as unsigned: 0xe4 is 228 and follows 'z' at 122, while as a signed char it
  // would be -28 and come first.
  const OrderCase cases[] = {
      {"abc", "abc", 0},
      {"abc", "abc   ", 0},            // trailing blanks are padding
      {"", " ", 0},                    // one blank is the empty key
      {"abc", "abc!", -1},             // padding blank before '!'
      {"abc      !", "abc!", -1},      // a stepped key stays before the next real key
      {"abc", "abc      !", -1},
      {"abc\x01", "abc", -1},          // below a blank sorts before the padding
      {"z", "\xe4", -1},               // 8-bit characters after ASCII
      {"\xff\xff", "\xff", 1},
      {"abcdefghijXYZ", "abcdefghij", 0},  // only the width counts
  };
  // Reduces the order to -1, 0 or 1, since only its sign matters here.
  const auto sign = [](const std::string& a, const std::string& b) {
    const int order = KeyCompare(a.c_str(), b.c_str(), kListKeyWidth);
    return (order > 0) - (order < 0);
  };
  for (const OrderCase& c : cases) {
    EXPECT_EQ(sign(c.a, c.b), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
    // Swapping the arguments must flip the sign, which tests the padding with the shorter key on
    // either side.
    EXPECT_EQ(sign(c.b, c.a), -c.sign) << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

}  // namespace
