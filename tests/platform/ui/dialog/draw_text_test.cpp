// Formatted text: where lines break (measured by the context's own text
// extents), line ends and tabs, measuring without drawing, and the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/dialog/gdi.h"
#include "tests/platform/ui/dialog/page.h"

namespace zt::ui {
namespace {

// These tests check DrawText against the context's own measurements, so no pixel width is written
// down for any font. Extent and LineHeight give the expected sizes from GetTextExtentPoint32,
// while Ink reads the page back to show where black pixels really landed. The word-break test
// measures first and draws second, because the measured rectangle is the bound the ink is held to.
// The other tests cover tab stops, clipping at the rectangle and the zero result for a null
// context or rectangle.
int Extent(HDC dc, const std::string& text) {
  SIZE size;
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int LineHeight(HDC dc) {
  SIZE size;
  GetTextExtentPoint32(dc, "Ag", 2, &size);
  return size.cy;
}

// The box of the black pixels; empty when none.
RECT Ink(const Page& page) {
  const std::vector<std::string> rows = page.Rows();
  // Left and top start beyond the pages used here so that the first black pixel lowers them. Right
  // and bottom start at -1, which survives only when no pixel is black.
  RECT box{1 << 20, 1 << 20, -1, -1};
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
      if (rows[y][x] == '#') {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        // Right and bottom are exclusive, as in any RECT: one black pixel at (4, 2) gives the box
        // 4, 2, 5, 3.
        box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box.right < 0 ? RECT{} : box;
}

struct WrapCase {
  std::string text;
  std::vector<std::string> lines;  // as the text must break
  std::string width_of;            // the rectangle is as wide as this text
};

TEST(DrawTextTest, WordsBreakWhereTheMeasuredExtentsSay) {
  const std::vector<WrapCase> cases = {
      {"Faxe senden und empfangen", {"Faxe senden", "und empfangen"}, ""},
      {"Eingang Ausgang", {"Eingang Ausgang"}, "Eingang Ausgang"},
      {"a Telefonbuchverwaltung b", {"a", "Telefonbuchverwaltung", "b"}, "a b"},
      {"Rotes Brett\r\nEintrag eins", {"Rotes Brett", "Eintrag eins"}, ""},
      {"Zeile\nzwei Worte hier", {"Zeile", "zwei Worte", "hier"}, ""},
  };
  for (const WrapCase& c : cases) {
    Page page(400, 120);
    int width = 0;
    for (const std::string& line : c.lines) width = std::max(width, Extent(page.dc, line));
    // A given width_of replaces the widest line as the width. With "a b" the rectangle is narrower
    // than "Telefonbuchverwaltung", so that word must stand alone on its line and stick out.
    if (!c.width_of.empty()) width = Extent(page.dc, c.width_of);
    // The fixture's own check: each line with the next word would not fit.
    for (size_t i = 0; i + 1 < c.lines.size(); ++i) {
      const std::string next = c.lines[i + 1].substr(0, c.lines[i + 1].find(' '));
      // Only breaks at a space are checked. Across a hard line end the joined text does not occur
      // in c.text, so "Rotes Brett Eintrag" is passed over.
      if (c.text.find(c.lines[i] + " " + next) != std::string::npos) {
        ASSERT_GT(Extent(page.dc, c.lines[i] + " " + next), width) << c.text;
      }
    }
    int widest = 0;
    for (const std::string& line : c.lines) widest = std::max(widest, Extent(page.dc, line));
    // The bottom starts equal to the top, so the height found afterwards can come only from
    // DT_CALCRECT.
    RECT measured{5, 3, 5 + width, 3};
    const int height = DrawText(page.dc, c.text.c_str(), -1, &measured, DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT);
    const int lines = static_cast<int>(c.lines.size());
    EXPECT_EQ(height, lines * LineHeight(page.dc)) << c.text;
    EXPECT_EQ(measured.bottom, 3 + height) << c.text;
    // The right edge follows the widest line and not the width passed in, so it shrinks for short
    // lines and grows for a word that is too long.
    EXPECT_EQ(measured.right, 5 + widest) << c.text;
    EXPECT_EQ(Ink(page).right, 0) << c.text << ": measuring draws nothing";

    RECT drawn{5, 3, 5 + width, 3 + height};
    EXPECT_EQ(DrawText(page.dc, c.text.c_str(), -1, &drawn, DT_WORDBREAK | DT_EXPANDTABS), height) << c.text;
    const RECT ink = Ink(page);
    EXPECT_GE(ink.left, measured.left) << c.text;
    EXPECT_LE(ink.right, measured.right) << c.text;
    EXPECT_GE(ink.top, measured.top) << c.text;
    EXPECT_LE(ink.bottom, measured.bottom) << c.text;
    EXPECT_GT(ink.bottom, measured.bottom - LineHeight(page.dc)) << c.text << ": the last line is drawn";
  }
}

TEST(DrawTextTest, TabsStopEveryEightAverageWidths) {
  Page page(400, 40);
  const auto width = [&](const char* text) {
    RECT r{0, 0, 0, 0};
    DrawText(page.dc, text, -1, &r, DT_NOCLIP | DT_EXPANDTABS | DT_CALCRECT);
    return static_cast<int>(r.right);
  };
  // The tab starts at 0, so "B" begins exactly at the first stop; taking off the width of "B"
  // leaves the stop's position.
  const int stop = width("\tB") - Extent(page.dc, "B");
  EXPECT_GT(stop, 8 * Extent(page.dc, "i")) << "eight average widths, wider than eight narrow letters";
  EXPECT_LT(stop, 8 * Extent(page.dc, "W"));
  EXPECT_EQ(width("Ab\tB"), width("\tB")) << "text before the stop does not move it";
  EXPECT_EQ(width("\t\tB"), 2 * stop + Extent(page.dc, "B"));
  RECT r{0, 0, 0, 0};
  EXPECT_EQ(DrawText(page.dc, "a\tb", -1, &r, DT_NOCLIP | DT_CALCRECT), LineHeight(page.dc)) << "one line";
  // If the tab were expanded, "b" would start at the first stop and the right edge would be
  // exactly this sum.
  EXPECT_NE(r.right, stop + Extent(page.dc, "b")) << "without DT_EXPANDTABS the tab is a character";
}

TEST(DrawTextTest, WithoutNoClipNothingLandsOutsideTheRectangle) {
  const char* text = "Telefonbuchverwaltung";
  Page clipped(300, 30), free(300, 30);
  const int half = Extent(clipped.dc, text) / 2;
  RECT box{2, 2, 2 + half, 28};
  // The text is a single word, so DT_WORDBREAK finds no place to break and only the clip can hold
  // the ink back.
  DrawText(clipped.dc, text, -1, &box, DT_WORDBREAK | DT_EXPANDTABS);
  DrawText(free.dc, text, -1, &box, DT_NOCLIP | DT_EXPANDTABS);
  EXPECT_LE(Ink(clipped).right, box.right);
  // Unclipped, the word ends near 2 + 2 * half. Asking for ink only beyond 2 + 1.5 * half leaves
  // room for blank columns after the last letter.
  EXPECT_GT(Ink(free).right, box.right + half / 2);
  EXPECT_EQ(DrawText(nullptr, text, -1, &box, 0), 0);
  EXPECT_EQ(DrawText(clipped.dc, text, -1, nullptr, 0), 0);
}

}  // namespace
}  // namespace zt::ui
