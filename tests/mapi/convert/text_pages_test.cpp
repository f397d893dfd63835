// Text laid out on fax pages: line ends, tabs, wrapping between words,
// form feeds; and the drawn page against the font's metrics.
#include "mapi/convert/text_pages.h"

#include <gtest/gtest.h>

#include "common/bitmap/bitmap_fonts.h"
#include "common/bitmap/bitmap_pixels.h"

namespace {

// In pages, an empty list means no page at all, while an empty entry in it is a page without
// lines.
struct Case {
  const char* what;
  std::string text;
  std::vector<TextPage> pages;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TextPages, LinesTabsWrappingAndPageBreaksAsTheTableSays) {
  // Nine words take 9 * 9 - 1 = 80 of the 84 columns. The tenth would end in column 89, so it
  // moves to the next line and the blank before it is dropped.
  const std::string word9 = "abcdefgh ";  // nine columns with its blank
  const Case cases[] = {
      {"every line end", "one\r\ntwo\nthree\rfour", {{"one", "two", "three", "four"}}},
      {"tabs to every eighth column", "a\tb\tc\n\tx", {{"a       b       c", "        x"}}},
      {"trailing blanks and end lines dropped", "text   \n\n\n", {{"text"}}},
      {"only white space", " \r\n\t\n", {}},
      {"a form feed breaks the page", "first\fsecond\n\fthird", {{"first"}, {"second"}, {"third"}}},
      {"a form feed at the end adds nothing", "page\f", {{"page"}}},
      {"two form feeds leave a white page", "a\f\fb", {{"a"}, {}, {"b"}}},
      {"wrapped between words",
       Repeat(word9, 10),
       {{Repeat(word9, 8) + "abcdefgh", "abcdefgh"}}},
      {"a word longer than a line is cut", std::string(100, 'x'), {{std::string(84, 'x'), std::string(16, 'x')}}},
      {"other control characters keep their column", std::string("a\x01" "b"), {{"a b"}}},
  };
  // LayoutTextPages is compared whole, so a surplus empty line or page fails a case as much as a
  // wrong text does.
  for (const Case& c : cases) EXPECT_EQ(LayoutTextPages(c.text), c.pages) << c.what;
}

TEST(TextPages, APageHoldsSeventyOneLinesAndTheNextGoesOn) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "line " + std::to_string(i) + "\n";
  const std::vector<TextPage> pages = LayoutTextPages(text);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 71u);
  EXPECT_EQ(pages[1].size(), 71u);
  EXPECT_EQ(pages[2].size(), 8u);
  EXPECT_EQ(pages[1][0], "line 71");
}

TEST(TextPages, TheLinesFitTheFaxPage) {
  const int32_t cell = kFontCellWidth[kTextFontSize];
  // The right margin may be narrower than the left one, but by one character cell at most.
  EXPECT_LE(kTextLeft + kTextColumns * cell, kFaxPageWidth - kTextLeft + cell);
  EXPECT_LE(kTextTop + kTextLinesPerPage * kTextLineHeight, kFaxPageHeight);
  // Were a line lower than the font's cell, the letters of neighbouring rows would overlap. The
  // message tests rely on this when they look for white between the rows.
  EXPECT_GE(kTextLineHeight, kFontCellHeight[kTextFontSize]);
}

}  // namespace
