/*
 * Checks the two steps that turn a catalog file into entries. LangReadLine delivers lines with
 * their escapes resolved, and LangParseLine splits such a line into key and text. The steps are
 * tested apart: reader cases run through an in-memory file, and parser cases pass a ready line.
 * Both work on caller buffers of kLangMaxChars + 1 characters.
 */
#include "common/catalog/lang_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every line LangReadLine delivers from the given file content.
std::vector<std::string> ReadAll(const std::string& content) {
  std::vector<std::string> lines;
  std::FILE* file = fmemopen(const_cast<char*>(content.data()), content.size(), "r");
  // fmemopen may refuse a buffer of length zero, so the null device stands for an empty file.
  if (content.empty()) file = std::fopen("/dev/null", "r");
  EXPECT_NE(file, nullptr);
  char line[kLangMaxChars + 1];
  for (;;) {
    LangLineResult result = LangReadLine(file, line);
    if (result == LangLineResult::kEnd) break;
    // A result other than kLine or kEnd is skipped and reading goes on; stopping there would lose
    // the lines after a lone backslash.
    if (result == LangLineResult::kLine) lines.emplace_back(line);
  }
  std::fclose(file);
  return lines;
}

struct ReadCase {
  const char* name;
  std::string content;
  std::vector<std::string> lines;
};

class LangReadLineCases : public testing::TestWithParam<ReadCase> {};

TEST_P(LangReadLineCases, DeliversTheExpectedLines) {
  EXPECT_EQ(ReadAll(GetParam().content), GetParam().lines);
}

// The contents are C++ literals: "\\n" puts a backslash and an n into the file, while "\n" ends
// the line. So "k:one\\ntwo\n" is one line, delivered with a CR and LF in its middle.
INSTANTIATE_TEST_SUITE_P(
    Escapes, LangReadLineCases,
    testing::Values(
        ReadCase{"PlainLines", "a:1\nb:2\n", {"a:1", "b:2"}},
        ReadCase{"LastLineWithoutLineFeed", "a:1\nb:two words", {"a:1", "b:two words"}},
        ReadCase{"BlankLinesVanish", "\n\n\na\n\n\nb\n\n", {"a", "b"}},
        ReadCase{"CarriageReturnsDropped", "a:x\r\ny\r:z\r\n", {"a:x", "y:z"}},
        ReadCase{"BackslashNGivesCrLf", "k:one\\ntwo\n", {"k:one\r\ntwo"}},
        ReadCase{"BackslashTGivesTab", "k:a\\tb\n", {"k:a\tb"}},
        ReadCase{"BackslashBeforeLineEndEndsTheLine", "k:abc\\\nnext\n", {"k:abc", "next"}},
        ReadCase{"BackslashBeforeCrLf", "k:abc\\\r\nnext\n", {"k:abc", "next"}},
        ReadCase{"BackslashDroppedBeforeOthers", "k:a\\qb\\\"c\n", {"k:aqb\"c"}},
        ReadCase{"DoubleBackslashStillBreaks", "k:a\\\\nb\n", {"k:a\r\nb"}},
        ReadCase{"BackslashAtEndOfFile", "k:abc\\", {"k:abc"}},
        ReadCase{"LoneBackslashLineDoesNotStopReading", "a:1\n\\\nb:2\n", {"a:1", "b:2"}},
        ReadCase{"EmptyFile", "", {}},
        ReadCase{"BlankCharactersAreStored", "  \n", {"  "}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(LangReadLine, CutsLinesAtTheLimitAndResumesAtTheNextLine) {
  // The 500 characters over the limit must be dropped, not delivered as a line of their own, which
  // would make three lines.
  std::string longLine(kLangMaxChars + 500, 'x');
  std::vector<std::string> lines = ReadAll(longLine + "\nnext\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(kLangMaxChars, 'x'));
  EXPECT_EQ(lines[1], "next");
}

struct ParseCase {
  const char* name;
  const char* line;
  // When false, the line gives no entry and the contents of key and text are not looked at.
  bool defines;
  const char* key;
  const char* text;
};

class LangParseLineCases : public testing::TestWithParam<ParseCase> {};

TEST_P(LangParseLineCases, SplitsKeyAndText) {
  const ParseCase& c = GetParam();
  char key[kLangMaxChars + 1];
  char text[kLangMaxChars + 1];
  ASSERT_EQ(LangParseLine(c.line, key, text), c.defines);
  if (!c.defines) return;
  EXPECT_STREQ(key, c.key);
  EXPECT_STREQ(text, c.text);
}

// In the first case the leading blanks go, the blank before the colon stays in the key, and the
// closing quote is removed with the blanks after it. Without a closing quote, trailing spaces
// belong to the text.
INSTANTIATE_TEST_SUITE_P(
    Lines, LangParseLineCases,
    testing::Values(
        ParseCase{"QuotedWithBlanks", "  title : \"Fax server\"  ", true, "title ", "Fax server"},
        ParseCase{"Plain", "key:value", true, "key", "value"},
        ParseCase{"TrailingSpacesKeptWithoutQuote", "key: value  ", true, "key", "value  "},
        ParseCase{"TabsAndQuotesSkippedAfterColon", "key:\t \"\"x", true, "key", "x"},
        ParseCase{"InnerQuoteKept", "key:\"say \"hi\"\"", true, "key", "say \"hi\""},
        ParseCase{"OnlyFinalQuoteRemoved", "key:a\"b", true, "key", "a\"b"},
        ParseCase{"FirstColonSplits", "a:b:c", true, "a", "b:c"},
        ParseCase{"NoColonWholeLineIsKey", "\tjust a key ", true, "just a key ", ""},
        ParseCase{"EmptyText", "key:", true, "key", ""},
        ParseCase{"QuotesOnly", "key: \"\"", true, "key", ""},
        ParseCase{"Comment", "  ; key: text", false, "", ""},
        ParseCase{"SemicolonLaterIsText", "key:;x", true, "key", ";x"},
        ParseCase{"EmptyKey", "  :text", false, "", ""},
        ParseCase{"BlanksOnly", " \t ", false, "", ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

}  // namespace
