/*
 * Pins the naming rule for page part files and the test for text parts. A name is the base, a dot,
 * the page number and one letter for the part; SplitAtLastDot and ParsePagePartExtension take such
 * a name apart again. DocHasTextParts works on flag words instead, one per page, in which bit n
 * stands for part n.
 */
#include "common/files/document_file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files/document_files.h"

namespace {

TEST(DocumentFileNames, PagePartNamesCarryPageAndLetter) {
  // The letter is 'a' plus the part number: 0 gives a, 4 gives e and 16 gives q.
  EXPECT_EQ(ztfiles::PagePartFileName("out/B", 1, 0), "out/B.1a");
  EXPECT_EQ(ztfiles::PagePartFileName("B", 1, 4), "B.1e");
  EXPECT_EQ(ztfiles::PagePartFileName("B", 1000, 16), "B.1000q");
}

struct ExtensionCase {
  const char* extension;
  bool accepted;
  int page;
  int part;
};

TEST(DocumentFileNames, OnlyWholePageNumbersWithOnePartLetterAreParts) {
  // Pages run from 1 to 1000 and letters from a to q, so 0a, 1001a and 1r are just outside.
  // Leading zeros are accepted: 007c is page 7, part 2. Signs, blanks and numbers too big for an
  // int are refused.
  const ExtensionCase cases[] = {
      {"1a", true, 1, 0},      {"2b", true, 2, 1},      {"1e", true, 1, 4},     {"12q", true, 12, 16},
      {"1000a", true, 1000, 0}, {"007c", true, 7, 2},   {"1ab", false, 0, 0},   {"0a", false, 0, 0},
      {"1001a", false, 0, 0},  {"99999999999a", false, 0, 0}, {"-1a", false, 0, 0}, {"+1a", false, 0, 0},
      {" 1a", false, 0, 0},    {"1r", false, 0, 0},     {"1A", false, 0, 0},    {"a", false, 0, 0},
      {"1", false, 0, 0},      {"", false, 0, 0},       {"log", false, 0, 0},   {"inf", false, 0, 0},
      {"1.5a", false, 0, 0},   {"1a ", false, 0, 0},
  };
  for (const ExtensionCase& c : cases) {
    int page = -1, part = -1;
    EXPECT_EQ(ztfiles::ParsePagePartExtension(c.extension, &page, &part), c.accepted) << '"' << c.extension << '"';
    if (c.accepted) {
      EXPECT_EQ(page, c.page) << c.extension;
      EXPECT_EQ(part, c.part) << c.extension;
    }
  }
}

TEST(DocumentFileNames, TheStemIsEverythingBeforeTheLastDot) {
  std::string stem, extension;
  ASSERT_TRUE(ztfiles::SplitAtLastDot("B.x.1a", &stem, &extension));
  EXPECT_EQ(stem, "B.x");
  EXPECT_EQ(extension, "1a");
  ASSERT_TRUE(ztfiles::SplitAtLastDot("B.", &stem, &extension));
  EXPECT_EQ(stem, "B");
  // A final dot still splits, with an empty extension; only a name without a dot fails.
  EXPECT_EQ(extension, "");
  EXPECT_FALSE(ztfiles::SplitAtLastDot("B", &stem, &extension));
}

TEST(DocumentFileNames, TextPartsArePrintedOrTelexText) {
  struct Case {
    std::vector<int32_t> flags;
    int32_t count;
    bool text;
  };
  // 0x10 is bit 4, printed text, and 0x40 is bit 6, telex text.
  const Case cases[] = {
      {{0x1, 0x2}, 2, false},
      {{0x1, 0x10}, 2, true},        // printed text on page 2
      {{0x40}, 1, true},             // telex text
      {{0x1, 0x10}, 1, false},       // the text page is beyond the count
      {{0x10000, 0x4000}, 2, false},  // short message and voice are no text parts
      {{0x10}, 0, false},
      {{0x10}, -3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DocHasTextParts(c.flags.data(), c.count), c.text) << c.count;
  }
  // A count beyond the page array is cut to it.
  std::vector<int32_t> pages(kDocMaxPages + 5, 0);
  // This is the first word past the limit, so it must not count; the word before it is the last
  // that does.
  pages[kDocMaxPages] = 0x10;
  EXPECT_FALSE(DocHasTextParts(pages.data(), kDocMaxPages + 5));
  pages[kDocMaxPages - 1] = 0x40;
  EXPECT_TRUE(DocHasTextParts(pages.data(), kDocMaxPages + 5));
}

}  // namespace
