/*
 * Checks bounded string copies, a copy of an environment variable and the removal of surrounding
 * quotes. The size arguments differ in meaning: the two copy functions take a count of characters
 * without the terminator, while Unquote takes the size of the whole buffer. Tables of cases cover
 * the ordinary rules, and single tests cover the limits and null arguments.
 */
#include "common/util/string_copy.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct CopyCase {
  const char* name;
  const char* source;
  unsigned n;
  const char* expected;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class StrCopyNCases : public testing::TestWithParam<CopyCase> {};

TEST_P(StrCopyNCases, CopiesAtMostNAndAlwaysTerminates) {
  // Larger than 65538 bytes, so a copy of 0x10002 characters would still fit, and filled with '#'
  // so that a write behind the terminator shows.
  std::vector<char> destination(70000, '#');
  EXPECT_EQ(StrCopyN(destination.data(), GetParam().source, GetParam().n), destination.data());
  EXPECT_STREQ(destination.data(), GetParam().expected);
  EXPECT_EQ(destination[std::strlen(GetParam().expected) + 1], '#') << "nothing written behind the terminator";
}

// In the last case only the low 16 bits of 0x10002 count, which is 2, so "abc" is cut to "ab".
INSTANTIATE_TEST_SUITE_P(Copies, StrCopyNCases,
                         testing::Values(CopyCase{"ZeroWritesEmpty", "abc", 0, ""},
                                         CopyCase{"Shorter", "abc", 10, "abc"},
                                         CopyCase{"Exact", "abc", 3, "abc"},
                                         CopyCase{"Cut", "abcdef", 4, "abcd"},
                                         CopyCase{"NullSource", nullptr, 5, ""},
                                         CopyCase{"CountTakenAs16Bits", "abc", 0x10002, "ab"}),
                         [](const testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

TEST(StrCopyN, DestinationHoldsNPlusOneBytes) {
  char destination[5];
  std::memset(destination, '#', sizeof destination);
  StrCopyN(destination, "abcdefgh", 4);
  // Both strings are built with an explicit length of 5, so the terminator in the fifth byte is
  // compared as well.
  EXPECT_EQ(std::string(destination, 5), std::string("abcd\0", 5));
  EXPECT_EQ(StrCopyN(nullptr, "x", 1), nullptr);
}

TEST(GetEnvCopy, CopiesTheValueOrGivesEmpty) {
  setenv("ZT_UTIL_TEST_VALUE", "some value", 1);
  char buffer[16];
  EXPECT_STREQ(GetEnvCopy("ZT_UTIL_TEST_VALUE", 15, buffer), "some value");
  EXPECT_STREQ(GetEnvCopy("ZT_UTIL_TEST_VALUE", 4, buffer), "some");
  unsetenv("ZT_UTIL_TEST_VALUE");
  // Old text in the buffer shows that an unset variable clears it instead of leaving it alone.
  std::strcpy(buffer, "stale");
  EXPECT_STREQ(GetEnvCopy("ZT_UTIL_TEST_VALUE", 15, buffer), "");
  EXPECT_STREQ(GetEnvCopy(nullptr, 15, buffer), "");
}

struct UnquoteCase {
  const char* name;
  const char* text;
  const char* expected;
};

void PrintTo(const UnquoteCase& c, std::ostream* os) { *os << c.name; }

class UnquoteCases : public testing::TestWithParam<UnquoteCase> {};

TEST_P(UnquoteCases, IntoTheCallersBufferAndIntoItsOwn) {
  char destination[64];
  EXPECT_EQ(Unquote(GetParam().text, destination, sizeof destination), destination);
  EXPECT_STREQ(destination, GetParam().expected);
  // With a null destination the result comes from the function's own buffer, and the size of 0 is
  // not held against the call.
  EXPECT_STREQ(Unquote(GetParam().text, nullptr, 0), GetParam().expected);
}

// White space and quotes are removed only when the trimmed text starts and ends with the same
// quote, as two separate characters. Otherwise the text comes back whole, blanks included, as with
// the lone quote.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnquoteCases,
    testing::Values(UnquoteCase{"DoubleQuotesWithBlanksAround", "  \"abc\"  ", "abc"},
                    UnquoteCase{"SingleQuotes", "'a b'", "a b"},
                    UnquoteCase{"TabsAndLineEndsAreWhite", "\t\"x\"\r\n", "x"},
                    UnquoteCase{"InnerQuotesStay", "\"say \"hi\"\"", "say \"hi\""},
                    UnquoteCase{"EmptyQuotes", "\"\"", ""},
                    UnquoteCase{"UnclosedKeepsTheWholeText", "  \"abc", "  \"abc"},
                    UnquoteCase{"LoneQuote", " \" ", " \" "},
                    UnquoteCase{"MismatchedQuotes", "\"abc'", "\"abc'"},
                    UnquoteCase{"NotQuoted", "  plain text ", "  plain text "},
                    UnquoteCase{"QuoteNotFirst", "a\"b\"", "a\"b\""},
                    UnquoteCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<UnquoteCase>& info) { return info.param.name; });

TEST(Unquote, CutsToTheDestinationSize) {
  char small[4];
  // The size of 4 includes the terminator, which leaves three characters.
  EXPECT_STREQ(Unquote("\"abcdef\"", small, sizeof small), "abc");
  EXPECT_STREQ(Unquote("abcdef", small, sizeof small), "abc");
  // A buffer of size 0 has no room even for a terminator, so the result is null.
  EXPECT_EQ(Unquote("abc", small, 0), nullptr);
  EXPECT_EQ(Unquote(nullptr, small, sizeof small), nullptr);
}

TEST(Unquote, OwnBufferHoldsAThousandCharacters) {
  const std::string text(1500, 'q');
  EXPECT_EQ(std::strlen(Unquote(text.c_str(), nullptr, 0)), 1000u);
  // The closing quote lies beyond the first 1000 characters, yet the result is 1000 long: the
  // quotes are matched on the full text and do not use up room.
  EXPECT_EQ(std::strlen(Unquote(("\"" + text + "\"").c_str(), nullptr, 0)), 1000u);
}

}  // namespace
