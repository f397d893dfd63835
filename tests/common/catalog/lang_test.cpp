/*
 * Tests the catalog that the whole process shares: LangLoad replaces it, LangAdd merges a file
 * into it, and LangLookup, LangGet and LS read from it. Since it outlives a single test, each test
 * on it begins with a load of its own. The files are written into the fixture's scratch folder and
 * passed by path. The last test calls the key comparison directly.
 */
#include "common/catalog/lang.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/catalog/catalog_files.h"

namespace {

class LangCatalog : public CatalogFiles {};

struct Lookup {
  const char* key;
  // May be null; an absent key then comes back as its own text.
  const char* dflt;
  const char* expected;
};

struct CatalogCase {
  const char* name;
  std::string content;
  std::vector<Lookup> lookups;
};

// Joins the file-writing fixture with the parameter interface, since TestWithParam would bring a
// second testing::Test base.
class LangCatalogCases : public CatalogFiles, public testing::WithParamInterface<CatalogCase> {};

TEST_P(LangCatalogCases, LooksUpTheLoadedTexts) {
  ASSERT_EQ(LangLoad(Write("module.apd", GetParam().content).c_str()), 0);
  for (const Lookup& lookup : GetParam().lookups) {
    EXPECT_STREQ(LangLookup(lookup.key, lookup.dflt), lookup.expected) << "key " << lookup.key;
  }
}

// Literals such as "Gr\xfc\xdf" "e" are split because a hex escape takes in all hex digits that
// follow, and the e would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Files, LangCatalogCases,
    testing::Values(
        CatalogCase{"QuotedTextWithBlanks",
                    "  title : \"Fax server\"  \n",
                    {{"title ", nullptr, "Fax server"}, {"title", nullptr, "title"}}},
        CatalogCase{"LineBreakEscape",
                    "msg:first\\nsecond\n",
                    {{"msg", nullptr, "first\r\nsecond"}}},
        CatalogCase{"SameKeyTwiceLastWins",
                    "k:one\nk:two\n",
                    {{"k", nullptr, "two"}}},
        CatalogCase{"LastLineWithoutLineFeed",
                    "a:1\nlast:complete text",
                    {{"last", nullptr, "complete text"}}},
        CatalogCase{"AbsentKeyGivesDefaultOrKey",
                    "a:1\n",
                    {{"b", nullptr, "b"}, {"b", "fallback", "fallback"}, {"a", "fallback", "1"}}},
        CatalogCase{"CommentsAndBlankLinesDefineNothing",
                    "; c:comment\n\n   \n\t;x:y\nreal:yes\n",
                    {{"; c", nullptr, "; c"}, {"c", "none", "none"}, {"real", nullptr, "yes"}}},
        CatalogCase{"LineWithoutColonIsKeyWithEmptyText",
                    "lonely\n",
                    {{"lonely", "x", ""}}},
        CatalogCase{"KeysAreCaseSensitive",
                    "Key:upper\nkey:lower\n",
                    {{"Key", nullptr, "upper"}, {"key", nullptr, "lower"}, {"KEY", "-", "-"}}},
        CatalogCase{"EightBitKeysAndTexts",
                    "gr\xfc\xdf:Gr\xfc\xdf" "e\nz:last\n",
                    {{"gr\xfc\xdf", nullptr, "Gr\xfc\xdf" "e"}, {"z", nullptr, "last"}}},
        CatalogCase{"CarriageReturnLineEnds",
                    "a:1\r\nb:\"2\"\r\n",
                    {{"a", nullptr, "1"}, {"b", nullptr, "2"}}}),
    [](const testing::TestParamInfo<CatalogCase>& info) { return info.param.name; });

TEST_F(LangCatalog, AddReplacesEarlierTextsAndKeepsTheRest) {
  ASSERT_EQ(LangLoad(Write("first.apd", "a:first a\nb:first b\n").c_str()), 0);
  ASSERT_EQ(LangAdd(Write("second.apd", "b:second b\nc:second c\n").c_str()), 0);
  EXPECT_STREQ(LS("a"), "first a");
  EXPECT_STREQ(LS("b"), "second b");
  EXPECT_STREQ(LS("c"), "second c");
}

// After the second load the key "a" is unknown again, so LS gives back the key itself.
TEST_F(LangCatalog, LoadDropsThePreviousCatalog) {
  ASSERT_EQ(LangLoad(Write("first.apd", "a:1\n").c_str()), 0);
  ASSERT_EQ(LangLoad(Write("second.apd", "b:2\n").c_str()), 0);
  EXPECT_STREQ(LS("a"), "a");
  EXPECT_STREQ(LS("b"), "2");
}

// A failed load still drops the old catalog, unlike a failed add, which leaves it in place.
TEST_F(LangCatalog, MissingFileOnLoadLeavesAnEmptyCatalog) {
  ASSERT_EQ(LangLoad(Write("first.apd", "a:1\n").c_str()), 0);
  EXPECT_EQ(LangLoad(PathOf("missing.apd").c_str()), -1);
  EXPECT_STREQ(LS("a"), "a");
  EXPECT_STREQ(LangGet("a", "label"), "label");
}

TEST_F(LangCatalog, MissingFileOnAddKeepsTheCurrentCatalog) {
  ASSERT_EQ(LangLoad(Write("first.apd", "a:1\n").c_str()), 0);
  EXPECT_EQ(LangAdd(PathOf("missing.apd").c_str()), -1);
  EXPECT_STREQ(LS("a"), "1");
}

TEST_F(LangCatalog, KeysAndTextsHoldAtMostTheLimit) {
  std::string key(kLangMaxChars, 'k');
  std::string longText(kLangMaxChars + 100, 't');
  // The first line has no colon, so all of it is a key of exactly the largest length with an empty
  // text. The empty result shows that it was found, as an absent key would give "absent".
  ASSERT_EQ(LangLoad(Write("limits.apd", key + "\nshort:" + longText + "\n").c_str()), 0);
  EXPECT_STREQ(LangLookup(key.c_str(), "absent"), "");
  // The line is cut at the limit, so the text loses its last characters.
  EXPECT_EQ(std::string(LS("short")), std::string(kLangMaxChars - 6, 't'));
  // One character over the limit must not be cut down to the stored key and match it.
  std::string tooLong = key + "k";
  EXPECT_STREQ(LangLookup(tooLong.c_str(), "absent"), "absent");
  // Compares pointers, not characters: for an unknown key LS returns the very pointer it was
  // given.
  EXPECT_EQ(LS(tooLong.c_str()), tooLong.c_str());
}

TEST_F(LangCatalog, NullKeyGivesTheDefault) {
  ASSERT_EQ(LangLoad(Write("a.apd", "a:1\n").c_str()), 0);
  EXPECT_STREQ(LangLookup(nullptr, "dflt"), "dflt");
  EXPECT_EQ(LangLookup(nullptr, nullptr), nullptr);
}

TEST_F(LangCatalog, TextsOfAReplacedCatalogStayReadable) {
  ASSERT_EQ(LangLoad(Write("first.apd", "a:old text\n").c_str()), 0);
  // Keeps the bare pointer across a load and an add, as callers that hold on to a text do; it must
  // still point to the old characters.
  const char* old = LS("a");
  ASSERT_EQ(LangLoad(Write("second.apd", "a:new text\n").c_str()), 0);
  ASSERT_EQ(LangAdd(Write("third.apd", "a:newer text\n").c_str()), 0);
  EXPECT_STREQ(old, "old text");
  EXPECT_STREQ(LS("a"), "newer text");
}

// Readers see either the old or the new text, never a half-built catalog,
// while another thread loads and adds again and again.
TEST_F(LangCatalog, LookupsRunSafelyWhileCatalogsAreLoaded) {
  // Both files define both keys, so a reader that finds a key missing has seen an unfinished
  // catalog.
  std::string even = Write("even.apd", "a:even\nb:even\n");
  std::string odd = Write("odd.apd", "a:odd\nb:odd\n");
  ASSERT_EQ(LangLoad(even.c_str()), 0);
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&, i] {
      while (!done.load()) {
        const char* text = LS(i % 2 ? "a" : "b");
        // A missing key would come back as "a" or "b", which counts as bad just as a damaged text
        // does.
        if (std::strcmp(text, "even") != 0 && std::strcmp(text, "odd") != 0) ++bad;
      }
    });
  }
  // Each round loads one file and adds the other over it, so the texts change twice: round 0 goes
  // to even and then to odd.
  for (int round = 0; round < 200; ++round) {
    LangLoad((round % 2 ? odd : even).c_str());
    LangAdd((round % 2 ? even : odd).c_str());
  }
  // Must come before the joins, because the readers loop until they see it.
  done = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(bad.load(), 0);
}

struct CompareCase {
  const char* a;
  const char* b;
  int expected;
};

// The byte 0xe4 is 228 and sorts after z, which is 122. Compared as signed characters it would be
// -28 and come first. The result is checked as exactly -1, 0 or 1, not just by its sign.
TEST(LangCompareKeys, ComparesBytesAsUnsignedCharacters) {
  const CompareCase cases[] = {
      {"abc", "abc", 0}, {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1},
      {"abc", "ab", 1},  {"", "", 0},       {"Z", "a", -1},    {"\xe4", "z", 1},
      {"z", "\xe4", -1},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(LangCompareKeys(c.a, c.b, nullptr), c.expected) << c.a << " vs " << c.b;
  }
}

}  // namespace
