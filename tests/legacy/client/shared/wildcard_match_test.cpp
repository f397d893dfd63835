// The lists' wildcard search on glibc's regular expressions.
#include <gtest/gtest.h>

#include "legacy/client/shared/wildcard_match.h"

namespace {

TEST(WildcardMatchTest, MatchesAnywhereWithCaseCountingAndRegularExpressionCharacters) {
  struct Case {
    const char* text;
    const char* pattern;
    int result;
  };
  const Case cases[] = {
      {"4711 Auftrag 4711 ", "*4711*", 18},  // the whole line: both stars run to the end
      {"Auftrag 4711", "4711", 12},           // the leading run takes the text before it
      {"Auftrag 4711", "47?1", 12},
      {"Auftrag 4712", "4711", kWildcardNoMatch},
      {"ABC", "abc", kWildcardNoMatch},
      {"ABC", "ABC", 3},
      {"a.c", "a.c", 3},
      {"abc", "a.c", 3},  // "." keeps its meaning
      {"x", "([", kWildcardNoMatch},
      {"x", "a{", kWildcardNoMatch},
      {"", "", 0},
      {nullptr, "a", kWildcardMissing},
      {"a", nullptr, kWildcardMissing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.result) << (c.text ? c.text : "-") << " ~ " << (c.pattern ? c.pattern : "-");
}

}  // namespace
