// OR-combining and placing bitmaps, and clearing rectangles, against a
// pixel-by-pixel model, at every kind of position including off the page.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_blit.h"
#include "common/bitmap/bitmap_pixels.h"

namespace {

size_t BlockBytes(const Bitmap* b) {
  return static_cast<size_t>(kBitmapBlockOverhead + BitmapImageBytes(b->width, b->height));
}

Bitmap* Random(int32_t w, int32_t h, std::mt19937& rng, bool fillPadding = true) {
  Bitmap* b = bm_CreateBitmap(w, h);
  const int64_t n = BitmapImageBytes(w, h);
  for (int64_t i = 0; i < n; ++i) b->bits[i] = static_cast<unsigned char>(rng());
  if (!fillPadding && (w & 7) != 0) {
    for (int32_t y = 0; y < h; ++y) bm_RowOf(b, y)[(w - 1) / 8] &= static_cast<unsigned char>((1u << (w & 7)) - 1);
  }
  return b;
}

Bitmap* Copy(const Bitmap* b) {
  auto* c = static_cast<Bitmap*>(malloc(BlockBytes(b)));
  memcpy(c, b, BlockBytes(b));
  return c;
}

// The model: every black source pixel that lands inside sets that pixel.
void ModelOverlay(Bitmap* d, int32_t x, int32_t y, const Bitmap* s) {
  for (int32_t sy = 0; sy < s->height; ++sy)
    for (int32_t sx = 0; sx < s->width; ++sx)
      if (bm_GetPixel(s, sx, sy)) bm_SetPixel(d, x + sx, y + sy);
}

// The aligned placement: covered destination bytes take the source's bytes.
void ModelReplace(Bitmap* d, int32_t x, int32_t y, const Bitmap* s) {
  const int32_t sx0 = x < 0 ? -x : 0, sy0 = y < 0 ? -y : 0;
  const int32_t w = std::min(s->width - sx0, d->width - (x + sx0));
  const int32_t h = std::min(s->height - sy0, d->height - (y + sy0));
  if (w < 1 || h < 1) return;
  for (int32_t r = 0; r < h; ++r)
    memcpy(bm_RowOf(d, y + sy0 + r) + (x + sx0) / 8, bm_RowOf(s, sy0 + r) + sx0 / 8, static_cast<size_t>((w + 7) / 8));
}

// bm_Or's model: a placement on a byte boundary replaces, any other ORs.
void ModelOr(Bitmap* d, int32_t x, int32_t y, const Bitmap* s) {
  if ((x & 7) == 0) {
    ModelReplace(d, x, y, s);
  } else {
    ModelOverlay(d, x, y, s);
  }
}

struct Placement {
  int32_t sw, sh, dw, dh, x, y;
};

std::vector<Placement> Placements() {
  std::vector<Placement> out = {
      {10, 1, 40, 1, 5, 0},       {64, 8, 64, 8, 0, 0},       {17, 5, 30, 9, 13, 6},
      {17, 5, 30, 9, -3, -2},     {17, 5, 30, 9, -8, 1},      {17, 5, 30, 9, 29, 8},
      {17, 5, 30, 9, 30, 0},      {17, 5, 30, 9, -17, 0},     {17, 5, 30, 9, 0, -5},
      {100, 40, 50, 20, -25, -9}, {5000, 3, 1728, 3, -3, 0},  {5000, 3, 1728, 3, -1021, 1},
      {1728, 4, 1728, 4, 3, 0},   {1728, 4, 1728, 4, -7, 0},  {200, 30, 1728, 40, 1650, 20},
      {9, 9, 9, 9, 1, 1},         {1, 1, 1, 1, 0, 0},         {70, 3, 80, 3, 9, 0},
      // Rows as long as the destination's from pixel 0: one block when the
      // width is whole bytes, row by row when a last byte keeps its padding.
      {1728, 20, 1728, 30, 0, 5}, {1728, 30, 1728, 20, 0, -4}, {1725, 5, 1725, 5, 0, 0},
      {13, 6, 13, 6, 0, 0},       {24, 9, 24, 7, 0, 2},       {8, 3, 8, 3, 0, 1},
      // Glyph-sized rows at every kind of offset.
      {16, 24, 1728, 40, 3, 10},  {16, 24, 1728, 40, 0, 10},  {12, 20, 60, 30, 47, 3},
      {56, 4, 70, 6, 7, 1},       {49, 4, 70, 6, 14, 2},      {57, 4, 70, 6, 5, 0},
  };
  std::mt19937 rng(5);
  for (int i = 0; i < 60; ++i) {
    Placement p{static_cast<int32_t>(1 + rng() % 90), static_cast<int32_t>(1 + rng() % 12),
                static_cast<int32_t>(1 + rng() % 120), static_cast<int32_t>(1 + rng() % 12), 0, 0};
    p.x = static_cast<int32_t>(rng() % (p.dw + p.sw + 20)) - p.sw - 10;
    p.y = static_cast<int32_t>(rng() % (p.dh + p.sh + 6)) - p.sh - 3;
    out.push_back(p);
  }
  return out;
}

TEST(Overlay, MatchesThePixelModelEverywhere) {
  std::mt19937 rng(1);
  for (const Placement& p : Placements()) {
    Bitmap* src = Random(p.sw, p.sh, rng);
    Bitmap* dst = Random(p.dw, p.dh, rng);
    Bitmap* expected = Copy(dst);
    ModelOverlay(expected, p.x, p.y, src);
    EXPECT_EQ(bm_Overlay(dst, p.x, p.y, src), 0);
    EXPECT_EQ(std::memcmp(dst, expected, BlockBytes(dst)), 0)
        << p.sw << "x" << p.sh << " onto " << p.dw << "x" << p.dh << " at " << p.x << "," << p.y;
    bm_FreeBitmap(src);
    bm_FreeBitmap(dst);
    free(expected);
  }
}

TEST(Or, ReplacesBytesOnByteBoundariesAndOrsElsewhere) {
  std::mt19937 rng(2);
  for (const Placement& p : Placements()) {
    Bitmap* src = Random(p.sw, p.sh, rng);
    Bitmap* dst = Random(p.dw, p.dh, rng, false);
    Bitmap* expected = Copy(dst);
    ModelOr(expected, p.x, p.y, src);
    EXPECT_EQ(bm_Or(dst, p.x, p.y, src), 0);
    EXPECT_EQ(std::memcmp(dst, expected, BlockBytes(dst)), 0)
        << p.sw << "x" << p.sh << " onto " << p.dw << "x" << p.dh << " at " << p.x << "," << p.y;
    bm_FreeBitmap(src);
    bm_FreeBitmap(dst);
    free(expected);
  }
}

// Row lengths on both sides of each way a row is combined (bytes, words,
// vectors, the bit shifted past the last byte), at every bit offset, with
// the source clipped on the left and the right.
TEST(Blits, MatchTheModelAtEveryOffsetAndRowLength) {
  struct Case {
    int32_t sw, dw;
  };
  const Case cases[] = {{1, 40},     {7, 40},      {9, 40},      {63, 90},     {121, 140},   {127, 150},
                        {128, 150},  {129, 150},   {249, 300},   {311, 330},   {313, 330},   {319, 340},
                        {321, 340},  {333, 352},   {1000, 1100}, {1725, 1728}, {1728, 1728}, {300, 305}};
  std::mt19937 rng(4);
  for (const Case& c : cases)
    for (int32_t x = -15; x <= 15; ++x) {
      Bitmap* src = Random(c.sw, 3, rng);
      Bitmap* over = Random(c.dw, 4, rng);
      Bitmap* ored = Random(c.dw, 4, rng, false);
      Bitmap* expectedOver = Copy(over);
      Bitmap* expectedOr = Copy(ored);
      ModelOverlay(expectedOver, x, 1, src);
      ModelOr(expectedOr, x, 1, src);
      EXPECT_EQ(bm_Overlay(over, x, 1, src), 0);
      EXPECT_EQ(bm_Or(ored, x, 1, src), 0);
      EXPECT_EQ(std::memcmp(over, expectedOver, BlockBytes(over)), 0) << "overlay " << c.sw << " onto " << c.dw << " at " << x;
      EXPECT_EQ(std::memcmp(ored, expectedOr, BlockBytes(ored)), 0) << "or " << c.sw << " onto " << c.dw << " at " << x;
      for (Bitmap* b : {src, over, ored}) bm_FreeBitmap(b);
      free(expectedOver);
      free(expectedOr);
    }
}

// Bitmaps of the same width lie end to end on both sides, so their rows may
// go as one block: every width up to 70 pixels and a few long ones (on both
// sides of the longest row that goes as a block), at even and odd offsets
// and clipped on every side, with random bits in the padding.
TEST(Blits, SameWidthBitmapsMatchTheModelAtEveryOffset) {
  std::vector<int32_t> widths;
  for (int32_t w = 1; w <= 70; ++w) widths.push_back(w);
  for (int32_t w : {127, 128, 129, 255, 505, 512, 513, 520, 1727, 1728, 1729}) widths.push_back(w);
  std::mt19937 rng(7);
  for (int32_t w : widths)
    for (int32_t h : {2, 7})
      for (int32_t x : {-9, -8, -3, 0, 1, 3, 7, 8, 11, 16, 17})
        for (int32_t y : {-1, 0, 1}) {
          Bitmap* src = Random(w, h, rng);
          Bitmap* over = Random(w, h, rng);
          Bitmap* ored = Random(w, h, rng, false);
          Bitmap* expectedOver = Copy(over);
          Bitmap* expectedOr = Copy(ored);
          ModelOverlay(expectedOver, x, y, src);
          ModelOr(expectedOr, x, y, src);
          EXPECT_EQ(bm_Overlay(over, x, y, src), 0);
          EXPECT_EQ(bm_Or(ored, x, y, src), 0);
          EXPECT_EQ(std::memcmp(over, expectedOver, BlockBytes(over)), 0)
              << "overlay " << w << "x" << h << " at " << x << "," << y;
          EXPECT_EQ(std::memcmp(ored, expectedOr, BlockBytes(ored)), 0)
              << "or " << w << "x" << h << " at " << x << "," << y;
          for (Bitmap* b : {src, over, ored}) bm_FreeBitmap(b);
          free(expectedOver);
          free(expectedOr);
        }
}

// Sources up to a word a row wholly inside the destination go row by row
// as words: every width up to 58 pixels at every bit offset, reaching the
// destination's last row and last byte (where no word may be written past
// it) and away from both, from bitmaps and from bare rows.
TEST(Blits, GlyphsWhollyInsideMatchTheModelUpToTheDestinationsEnd) {
  std::mt19937 rng(8);
  for (int32_t sw = 1; sw <= 58; ++sw)
    for (int32_t x = 0; x < 16; ++x)
      for (int32_t margin : {0, 1, 9}) {
        const int32_t sh = 1 + static_cast<int32_t>(rng() % 5);
        const int32_t dw = x + sw + margin, dh = 2 + sh + margin % 2;
        const int32_t y = dh - sh - margin % 2;
        Bitmap* src = Random(sw, sh, rng);
        Bitmap* over = Random(dw, dh, rng);
        Bitmap* ored = Random(dw, dh, rng, false);
        Bitmap* expectedOver = Copy(over);
        Bitmap* expectedOr = Copy(ored);
        ModelOverlay(expectedOver, x, y, src);
        ModelOr(expectedOr, x, y, src);
        // Bare rows in a block of exactly their size.
        std::vector<unsigned char> rows(over->bits, over->bits + BitmapImageBytes(dw, dh));
        EXPECT_EQ(bm_OverlayRaw(rows.data(), dw, dh, x, y, src->bits, sw, sh), 0);
        EXPECT_EQ(bm_Or(ored, x, y, src), 0);
        EXPECT_EQ(std::memcmp(rows.data(), expectedOver->bits, rows.size()), 0)
            << "overlay " << sw << "x" << sh << " onto " << dw << "x" << dh << " at " << x << "," << y;
        EXPECT_EQ(std::memcmp(ored, expectedOr, BlockBytes(ored)), 0)
            << "or " << sw << "x" << sh << " onto " << dw << "x" << dh << " at " << x << "," << y;
        for (Bitmap* b : {src, over, ored}) bm_FreeBitmap(b);
        free(expectedOver);
        free(expectedOr);
      }
}

TEST(Overlay, TenBlackPixelsAtFiveSetFiveToFourteen) {
  Bitmap* src = bm_CreateBitmap(10, 1);
  for (int x = 0; x < 10; ++x) bm_SetPixel(src, x, 0);
  Bitmap* dst = bm_CreateBitmap(40, 1);
  bm_Overlay(dst, 5, 0, src);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(bm_GetPixel(dst, x, 0) != 0, x >= 5 && x <= 14) << x;
  EXPECT_EQ(dst->bits[5], 0) << "bytes after the rows";
  bm_FreeBitmap(src);
  bm_FreeBitmap(dst);
}

TEST(Or, WhiteSourceClearsOnlyOnAByteBoundary) {
  Bitmap* white = bm_CreateBitmap(3, 1);
  for (int32_t x : {8, 9}) {
    Bitmap* dst = bm_CreateBitmap(32, 1);
    memset(dst->bits, 0xFF, 4);
    EXPECT_EQ(bm_Or(dst, x, 0, white), 0);
    for (int px = 0; px < 32; ++px) {
      // At 8 the whole byte (pixels 8..15) is replaced.
      bool expectBlack = x == 8 ? (px < 8 || px > 15) : true;
      EXPECT_EQ(bm_GetPixel(dst, px, 0) != 0, expectBlack) << "x " << x << " pixel " << px;
    }
    EXPECT_EQ(bm_OrAlias(dst, x, 0, white), 0);
    bm_FreeBitmap(dst);
  }
  bm_FreeBitmap(white);
}

TEST(Blits, RefuseMissingBitmaps) {
  Bitmap* b = bm_CreateBitmap(8, 8);
  bm_errno = 0;
  EXPECT_EQ(bm_Overlay(nullptr, 0, 0, b), -1);
  EXPECT_EQ(bm_errno, EINVAL);
  EXPECT_EQ(bm_Or(b, 0, 0, nullptr), -1);
  EXPECT_EQ(bm_ClearRect(nullptr, 0, 0, 1, 1), -1);
  bm_FreeBitmap(b);
}

// Positions so far off the page that adding a size to them would overflow a
// 32-bit value: nothing is drawn, nothing outside the bitmap is touched.
TEST(Blits, PositionsAtTheIntegerLimitsChangeNothing) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  struct Position {
    int32_t x, y;
  };
  const Position positions[] = {{kMin, 0}, {0, kMin}, {kMax, 0}, {0, kMax}, {kMin, kMin},
                                {kMax, kMax}, {kMin, kMax}, {kMax - 7, 1}, {kMin + 1, 2}};
  std::mt19937 rng(6);
  Bitmap* src = Random(64, 8, rng);
  for (const Position& p : positions) {
    Bitmap* dst = Random(40, 9, rng);
    Bitmap* before = Copy(dst);
    EXPECT_EQ(bm_Overlay(dst, p.x, p.y, src), 0);
    EXPECT_EQ(bm_Or(dst, p.x, p.y, src), 0);
    EXPECT_EQ(bm_ClearRect(dst, p.x, p.y, kMax, kMax), 0);
    EXPECT_EQ(std::memcmp(dst, before, BlockBytes(dst)), 0) << p.x << "," << p.y;
    bm_FreeBitmap(dst);
    free(before);
  }
  bm_FreeBitmap(src);
}

TEST(ClearRect, ClearsWhatLiesInTheBitmapAndNothingElse) {
  struct Rect {
    int32_t x, y, w, h;
  };
  const Rect rects[] = {{0, 0, 30, 9},   {3, 2, 5, 3},     {3, 2, 1, 1},    {7, 0, 2, 9},
                        {-5, -5, 10, 10}, {25, 7, 100, 100}, {-100, 3, 1000, 2}, {8, 1, 8, 1},
                        {0, 0, 0, 5},     {5, 5, -3, 2},    {30, 0, 5, 5},   {-2147483647, -5, 2147483647, 9}};
  std::mt19937 rng(3);
  for (const Rect& r : rects) {
    Bitmap* b = Random(30, 9, rng);
    Bitmap* expected = Copy(b);
    for (int64_t y = r.y; y < int64_t{r.y} + r.h; ++y)
      for (int64_t x = std::max<int64_t>(r.x, -1); x < std::min<int64_t>(int64_t{r.x} + r.w, 31); ++x)
        bm_ClearPixel(expected, static_cast<int32_t>(x), static_cast<int32_t>(y));
    EXPECT_EQ(bm_ClearRect(b, r.x, r.y, r.w, r.h), 0);
    EXPECT_EQ(std::memcmp(b, expected, BlockBytes(b)), 0) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    bm_FreeBitmap(b);
    free(expected);
  }
}

}  // namespace
