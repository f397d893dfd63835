/*
 * Checks the translation of wildcard patterns to regular expression text, its length limit, and
 * matching against the pattern compiled last. WildcardToRegex returns null on success or an error
 * text, and the compiled pattern stays in force for later WildcardMatches calls. Tests in one
 * process share that state, so the first test has to run before a pattern is compiled.
 */
#include "admin/model/support/wildcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zt::admin::WildcardMatches;
using zt::admin::WildcardRegexText;
using zt::admin::WildcardToRegex;

// Runs first in its own process under CTest: nothing compiled yet.
TEST(Wildcard, BeforeAnyPatternEveryValueMatches) {
  EXPECT_EQ(WildcardMatches("anything"), 1);
  EXPECT_EQ(WildcardMatches(""), 1);
  EXPECT_EQ(WildcardMatches(nullptr), 1);
}

// A backslash is dropped and the character after it passes through as it stands, without an escape
// of its own; a backslash at the end simply vanishes.
TEST(Wildcard, ConvertsPatternCharacters) {
  struct Case {
    const char* pattern;
    const char* regex;
  } cases[] = {
      {"x?y*", "x.y.*"},     {"1+1", "1\\+1"},       {"\\*", "*"},
      {"a.b[c]", "a\\.b\\[c\\]"}, {"ab\\", "ab"},     {"\\\\", "\\"},
      {"^start$", "^start$"}, {"", ""},               {"*abc*", ".*abc.*"},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardRegexText(c.pattern), c.regex) << c.pattern;
}

TEST(Wildcard, CutsLongPatternsWithoutSplittingAnItem) {
  std::string stars(600, '*');
  std::string regex = WildcardRegexText(stars.c_str());
  // Each star becomes two characters, so 511 whole items give 1022; one more would need 1024,
  // above the 1023 allowed below.
  EXPECT_EQ(regex.size(), 1022u);
  EXPECT_EQ(regex.substr(regex.size() - 2), ".*");
  std::string dots = "a" + std::string(600, '.');
  regex = WildcardRegexText(dots.c_str());
  EXPECT_LE(regex.size(), 1023u);
  EXPECT_NE(regex.back(), '\\') << "no escape is cut in half";
}

TEST(Wildcard, MatchesAnywhereUnlessAnchored) {
  struct Case {
    const char* pattern;
    const char* value;
    int matches;
  } cases[] = {
      {"*abc*", "xxabcxx", 1}, {"*abc*", "xxabxx", 0}, {"abc", "xxabcxx", 1},
      {"^abc", "xxabc", 0},    {"^abc", "abcxx", 1},   {"a?c", "abc", 1},
      {"a?c", "ac", 0},        {"1+1", "1+1=2", 1},    {"1+1", "11", 0},
      {"M\xFC*", "M\xFCller", 1}, {"", "", 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(WildcardToRegex(c.pattern), nullptr) << c.pattern;
    EXPECT_EQ(WildcardMatches(c.value), c.matches) << c.pattern << " ~ " << c.value;
  }
}

TEST(Wildcard, ABadPatternReportsAndKeepsThePreviousOne) {
  ASSERT_EQ(WildcardToRegex("*abc*"), nullptr);
  const char* error = WildcardToRegex("\\[");  // an unmatched bracket reaches the library
  ASSERT_NE(error, nullptr);
  EXPECT_STRNE(error, "");
  EXPECT_EQ(WildcardMatches("xxabcxx"), 1);
  EXPECT_EQ(WildcardMatches("xyz"), 0);
}

}  // namespace
