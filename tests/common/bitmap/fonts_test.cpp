// The twenty fonts: metrics, the blank codes, drawing at and past the edges,
// and a sample sheet of every font for a person to look at.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/bitmap/bitmap_pixels.h"
#include "tests/common/compress/compress_helpers.h"
#include "tests/common/compress/tool_pipe.h"

namespace {

bool BlankCode(int code) {
  return code <= 32 || code == 127 || (code >= 148 && code <= 160) || code == 175 || code == 240;
}

int BlackPixels(const Bitmap* b) {
  int n = 0;
  for (int y = 0; y < b->height; ++y)
    for (int x = 0; x < b->width; ++x) n += bm_GetPixel(b, x, y) != 0;
  return n;
}

TEST(FontMetrics, EveryFontHasItsCellForEveryCode) {
  for (int size = 0; size < kFontSizeCount; ++size)
    for (int style = 0; style < 4; ++style)
      for (int code = 0; code < 256; ++code) {
        const Bitmap* g = bm_GetGlyph(size, style & 2, style & 1, static_cast<unsigned char>(code));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->width, kFontCellWidth[size]);
        ASSERT_EQ(g->height, kFontCellHeight[size]);
      }
}

TEST(FontMetrics, TextIsMeasuredByItsCells) {
  EXPECT_EQ(bm_GetTextWidth(4, 0, 0, "0123456789"), 110);
  EXPECT_EQ(bm_GetTextHeight(4, 0, 0, "0123456789"), 16);
  struct Case {
    int size;
    int32_t width, height;  // of "Fax 7"
  };
  for (const Case& c : {Case{0, 110, 33}, Case{1, 100, 28}, Case{2, 85, 24}, Case{3, 70, 20}, Case{4, 55, 16}}) {
    for (int style = 0; style < 4; ++style) {
      EXPECT_EQ(bm_GetTextWidth(c.size, style & 2, style & 1, "Fax 7"), c.width) << c.size;
      EXPECT_EQ(bm_GetTextHeight(c.size, style & 2, style & 1, "Fax 7"), c.height) << c.size;
    }
  }
  EXPECT_EQ(bm_GetTextWidth(0, 0, 0, ""), 0);
  EXPECT_EQ(bm_GetTextHeight(0, 0, 0, ""), 0);
  EXPECT_EQ(bm_GetTextWidth(2, 0, 0, "\xE4\xF6\xFC\x80"), 4 * 17) << "codes above 127 are characters too";
}

TEST(FontMetrics, SizesOutsideTheTableAreRefused) {
  for (int size : {-1, 5, 100}) {
    bm_errno = 0;
    EXPECT_EQ(bm_GetTextWidth(size, 0, 0, "abc"), 0);
    EXPECT_EQ(bm_errno, EINVAL);
    EXPECT_EQ(bm_GetTextHeight(size, 0, 0, "abc"), 0);
    EXPECT_EQ(bm_GetGlyph(size, 0, 0, 'a'), nullptr);
    Bitmap* page = bm_CreateBitmap(100, 40);
    EXPECT_EQ(bm_DrawText(page, 7, 0, size, 0, 0, "abc"), 7);
    EXPECT_EQ(bm_CountBlankLinesTop(page, 100), 40);
    bm_FreeBitmap(page);
  }
}

TEST(FontShapes, BlankCodesAreBlankAndTheOthersAreNot) {
  for (int size = 0; size < kFontSizeCount; ++size)
    for (int style = 0; style < 4; ++style)
      for (int code = 0; code < 256; ++code) {
        const Bitmap* g = bm_GetGlyph(size, style & 2, style & 1, static_cast<unsigned char>(code));
        if (BlankCode(code)) {
          EXPECT_EQ(BlackPixels(g), 0) << "size " << size << " style " << style << " code " << code;
        } else {
          EXPECT_GT(BlackPixels(g), 0) << "size " << size << " style " << style << " code " << code;
        }
      }
}

TEST(FontShapes, BoldIsHeavierAndItalicIsSlanted) {
  for (int size = 0; size < kFontSizeCount; ++size) {
    int regular = 0, bold = 0, italicDiffers = 0;
    for (const char* p = "HMWEabdg"; *p; ++p) {
      const Bitmap* r = bm_GetGlyph(size, 0, 0, static_cast<unsigned char>(*p));
      const Bitmap* i = bm_GetGlyph(size, 0, 1, static_cast<unsigned char>(*p));
      regular += BlackPixels(r);
      bold += BlackPixels(bm_GetGlyph(size, 1, 0, static_cast<unsigned char>(*p)));
      italicDiffers += std::memcmp(r->bits, i->bits, static_cast<size_t>(BitmapImageBytes(r->width, r->height))) != 0;
    }
    EXPECT_GT(bold, regular * 5 / 4) << size;
    EXPECT_EQ(italicDiffers, 8) << size;
  }
}

// The glyphs of text drawn at (x, y) must be exactly where they belong.
void ExpectGlyphsAt(const Bitmap* page, int32_t x, int32_t y, int size, const char* text, int bold = 0) {
  for (int i = 0; text[i] != 0; ++i) {
    const Bitmap* g = bm_GetGlyph(size, bold, 0, static_cast<unsigned char>(text[i]));
    for (int gy = 0; gy < g->height; ++gy)
      for (int gx = 0; gx < g->width; ++gx) {
        int px = x + i * g->width + gx, py = y + gy;
        if (!bm_Inside(page, px, py)) continue;
        ASSERT_EQ(bm_GetPixel(page, px, py) != 0, bm_GetPixel(g, gx, gy) != 0) << text[i] << " at " << px << "," << py;
      }
  }
}

TEST(DrawText, PlacesGlyphAfterGlyphAndGivesTheNextX) {
  Bitmap* page = bm_CreateFaxPage();
  EXPECT_EQ(bm_DrawText(page, 13, 40, 2, 0, 0, "Seite 1"), 13 + 7 * 17);
  EXPECT_EQ(bm_errno, 0);
  ExpectGlyphsAt(page, 13, 40, 2, "Seite 1");
  EXPECT_GE(bm_CountBlankLinesTop(page, 100), 40) << "ink above the text";
  EXPECT_GE(bm_CountBlankLinesBottom(page, 5000), 2286 - 40 - 24) << "ink below the text";
  bm_FreeBitmap(page);
}

TEST(DrawText, StopsAtTheRightEdge) {
  Bitmap* page = bm_CreateFaxPage();
  EXPECT_EQ(bm_DrawText(page, 1700, 100, 0, 0, 0, "MMM"), 1728);
  ExpectGlyphsAt(page, 1700, 100, 0, "MMM");
  // Nothing wrapped round into the start of the rows below.
  for (int y = 100; y < 140; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(bm_GetPixel(page, x, y), 0);
  bm_FreeBitmap(page);
}

TEST(DrawText, ClipsAtEveryEdge) {
  struct Case {
    int32_t x, y;
  };
  for (const Case& c : {Case{-5, 3}, Case{2, -10}, Case{-30, -30}, Case{90, 30}, Case{-2000, 0}, Case{0, 5000}}) {
    Bitmap* page = bm_CreateBitmap(100, 40);
    page->bits[BitmapImageBytes(100, 40) + 2] = 0x5A;  // the bytes after the rows stay as they are
    bm_DrawText(page, c.x, c.y, 0, 1, 0, "WMW");
    ExpectGlyphsAt(page, c.x, c.y, 0, "WMW", 1);
    EXPECT_EQ(page->bits[BitmapImageBytes(100, 40) + 2], 0x5A);
    bm_FreeBitmap(page);
  }
}

TEST(DrawText, AtTheIntegerLimitsDrawsNothingAndGivesTheNextX) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t x, y, next;
  };
  for (const Case& c : {Case{kMin, 0, kMin + 3 * 22}, Case{0, kMin, 3 * 22}, Case{kMax, 0, 100},
                        Case{0, kMax, 3 * 22}, Case{kMax - 10, kMax - 10, 100}}) {
    Bitmap* page = bm_CreateBitmap(100, 40);
    page->bits[BitmapImageBytes(100, 40) + 2] = 0x5A;
    EXPECT_EQ(bm_DrawText(page, c.x, c.y, 0, 1, 1, "WMW"), c.next) << c.x << "," << c.y;
    EXPECT_EQ(bm_CountBlankLinesTop(page, 100), 40) << c.x << "," << c.y;
    EXPECT_EQ(page->bits[BitmapImageBytes(100, 40) + 2], 0x5A);
    bm_FreeBitmap(page);
  }
}

// A sheet with one line in every font, for a person to look at:
// <build>/tests/common/bitmap/work/.../fonts.pbm (and checked by a reader).
TEST(FontSheet, RendersEveryFontToAPbmFile) {
  const char* styles[4] = {"regular", "italic", "bold", "bold italic"};
  const int32_t width = 1728;
  int32_t height = 20;
  for (int size = 0; size < kFontSizeCount; ++size) height += 4 * (kFontCellHeight[size] + 6);
  Bitmap* sheet = bm_CreateBitmap(width, height);
  int32_t y = 10;
  for (int size = 0; size < kFontSizeCount; ++size)
    for (int style = 0; style < 4; ++style) {
      std::string line = "Size " + std::to_string(size) + " " + styles[style] +
                         ": Sehr geehrte Damen und Herren, 0123 \xC4\xD6\xDC \xE4\xF6\xFC\xDF \x80 \x89 \xAB\xBB";
      bm_DrawText(sheet, 20, y, size, style & 2, style & 1, line.c_str());
      y += kFontCellHeight[size] + 6;
    }
  std::string pbm = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
  Bytes file(pbm.begin(), pbm.end());
  for (int32_t r = 0; r < height; ++r) {
    const unsigned char* row = bm_RowOf(sheet, r);
    for (int32_t i = 0; i < width / 8; ++i) {
      unsigned char b = row[i], reversed = 0;
      for (int bit = 0; bit < 8; ++bit) reversed = static_cast<unsigned char>(reversed | ((b >> bit & 1) << (7 - bit)));
      file.push_back(reversed);  // PBM puts the leftmost pixel in the high bit
    }
  }
  const std::string path = WorkFile("fonts.pbm");
  WriteBytes(path, file);
  std::printf("font sheet: %s\n", path.c_str());
  PipeResult identified = RunToolWithInput({"identify", "-format", "%w %h %m", path}, "/dev/null");
  ASSERT_EQ(identified.status, 0);
  EXPECT_EQ(std::string(identified.out.begin(), identified.out.end()),
            std::to_string(width) + " " + std::to_string(height) + " PBM");
  bm_FreeBitmap(sheet);
}

}  // namespace
