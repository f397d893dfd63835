#include "platform/com/ansi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zt::com::AnsiToWide;
using zt::com::WideToAnsi;

TEST(AnsiText, ConvertsTheCodePageBothWays) {
  struct Case {
    const char* ansi;
    std::u16string wide;
  } cases[] = {
      {"M\xFC" "ller Stra\xDF" "e", u"M\u00fcller Stra\u00dfe"},
      {"\xC4\xD6\xDC\xE4\xF6\xFC", u"\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc"},
      {"\x80 5", u"\u20ac 5"},
      {"\x84quoted\x93", u"\u201equoted\u201c"},
      {"\x8A\x9A\x9F", u"\u0160\u0161\u0178"},
      {"plain ASCII", u"plain ASCII"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiToWide(c.ansi), c.wide) << c.ansi;
    EXPECT_EQ(WideToAnsi(c.wide), c.ansi) << c.ansi;
  }
}

TEST(AnsiText, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(WideToAnsi(u"\u4e2d\u6587"), "??");
  EXPECT_EQ(WideToAnsi(u"a\U0001F600b"), "a?b") << "one mark per surrogate pair";
  EXPECT_EQ(WideToAnsi(u"?"), "?");
}

TEST(AnsiText, BstrFieldsAreCutAndTerminated) {
  BSTR b = zt::com::AnsiToBstr("Gr\xF6\xDF" "enordnung");
  char field[6];
  EXPECT_EQ(zt::com::BstrToAnsiField(b, field, sizeof field), 5u);
  EXPECT_STREQ(field, "Gr\xF6\xDF" "e");
  EXPECT_EQ(zt::com::BstrToAnsiField(nullptr, field, sizeof field), 0u);
  EXPECT_STREQ(field, "");
  EXPECT_EQ(zt::com::BstrToAnsi(b), "Gr\xF6\xDF" "enordnung");
  SysFreeString(b);
  BSTR empty = zt::com::AnsiToBstr(static_cast<const char*>(nullptr));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

TEST(AnsiText, WindowsEntryPointsAskForSizesAndRefuseShortBuffers) {
  OLECHAR wide[16];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xE4x", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xE4x", -1, wide, 16), 3);
  EXPECT_EQ(std::u16string(wide), u"\u00e4x");
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA4", 2, wide, 16), 1);
  EXPECT_EQ(wide[0], u'\u00e4');
  EXPECT_EQ(MultiByteToWideChar(437, 0, "a", 1, wide, 16), 0) << "unknown code page";

  char narrow[16];
  BOOL usedDefault = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20ac\u4e2d", 2, narrow, 16, "#", &usedDefault), 2);
  EXPECT_EQ(std::string(narrow, 2), "\x80#");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e4", -1, nullptr, 0, nullptr, nullptr), 3);
}

TEST(Utf8Text, ConvertsAndReplacesBrokenSequences) {
  EXPECT_EQ(zt::com::WideToUtf8(u"\u00e4\u20ac\U0001F600"), "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(zt::com::Utf8ToWide("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"), u"\u00e4\u20ac\U0001F600");
  EXPECT_EQ(zt::com::Utf8ToWide("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(zt::com::Utf8ToWide("\xC0\xAF"), u"\uFFFD\uFFFD") << "overlong form";
  EXPECT_EQ(zt::com::Utf8ToWide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "encoded surrogate";
}

}  // namespace

TEST(AnsiText, CharUpperAUpperCasesTheLettersOfTheCodePage) {
  struct Case {
    const char* text;
    const char* upper;
  } cases[] = {
      {"miller 42", "MILLER 42"},
      {"m\xFCller", "M\xDCLLER"},                      // u umlaut
      {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},  // s, oe, z caron, y diaeresis
      {"\xDF\xF7\xB5", "\xDF\xF7\xB5"},             // sharp s, division sign, micro stay
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(CharUpperA(text.data()), text.data());
    EXPECT_EQ(text, c.upper) << c.text;
  }
  EXPECT_EQ(CharUpperA(nullptr), nullptr);
}
