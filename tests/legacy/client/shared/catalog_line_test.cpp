// Lines from catalog texts a language library may replace: a correct text
// gives what printf gives, a wrong one a line that still shows the values
// and never a read or write of memory the values do not hold.
#include "legacy/client/shared/catalog_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(CatalogLineTest, ACorrectTextGivesWhatPrintfGives) {
  struct Case {
    const char* text;
    long number;
    const char* name;
  };
  const Case cases[] = {
      {"Dokument %ld an %s", 42, "technik"},
      {"Document %ld to %s", -7, "meier"},
      {"%05ld|%-8s|", 42, "ab"},
      {"%+ld [%8.3s]", 3, "abcdef"},
      {"%lx %s 100%%", 255, ""},
      {"Nr. %ld: %s", 2147483647, "x"},
  };
  for (const Case& c : cases) {
    char expected[128];
    std::snprintf(expected, sizeof expected, c.text, c.number, c.name);
    EXPECT_EQ(CatalogLine(c.text, {c.number, c.name}), expected) << c.text;
  }
  char expected[128];
  std::snprintf(expected, sizeof expected, "%s (Dokument %ld)", "0892", 7L);
  EXPECT_EQ(CatalogLine("%s (Dokument %ld)", {"0892", 7L}), expected);
  EXPECT_EQ(CatalogLine("Kein Speicher!", {}), "Kein Speicher!");
}

// Texts of a wrong library: conversions of the wrong kind show the value
// plainly, ones beyond the values and what is no conversion stay as text.
TEST(CatalogLineTest, AWrongTextGivesASaneLine) {
  struct Case {
    const char* text;
    std::string expected;
  };
  const Case cases[] = {
      {"Dokument %s an %ld", "Dokument 42 an technik"},
      {"%n%s %s", "%n42 technik"},
      {"%ld %s %s %d %p", "42 technik %s %d %p"},
      {"%c|%f|%p", "42|technik|%p"},
      {"%*d %s", "%*d 42"},
      {"%1$s %2$ld", "%1$s %2$ld"},
      {"%9999d %s", "%9999d 42"},
      {"%#d %0s", "42 technik"},
      {"%lls %hhd", "42 technik"},
      {"Ende %", "Ende %"},
      {"%.%d", "%.42"},
      {"%-%s", "%-42"},
  };
  for (const Case& c : cases) EXPECT_EQ(CatalogLine(c.text, {42L, "technik"}), c.expected) << c.text;
  EXPECT_EQ(CatalogLine("%999ld", {1L}).size(), 999u) << "a width of three digits is kept";
}

}  // namespace
