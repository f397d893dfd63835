// Flip, mirror, invert, resizing and the turns on an asymmetric picture,
// each at 1 bit and at deeper pixels, against the turned strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/imaging/kit_pictures.h"

namespace zt::imaging {
namespace {

using testing::BitmapOf;
using testing::kFixture;
using testing::Picture;
using testing::PictureOf;

// Clockwise by 90 degrees: the left column becomes the top row.
Picture Clockwise(const Picture& p) {
  // The result has one row per column of p and one column per row, so a picture 3 wide and 2 high
  // gives 3 rows of 2. p must have at least one row, since front() is read, and its rows must be
  // equally long.
  Picture out(p.front().size(), std::string(p.size(), '.'));
  // Reading each target pixel's source means none is left unset. In a picture 2 high, p[0][0]
  // lands at out[0][1], because p.size() - 1 - 1 is 0.
  for (size_t y = 0; y < out.size(); ++y)
    for (size_t x = 0; x < out[y].size(); ++x) out[y][x] = p[p.size() - 1 - x][y];
  return out;
}

// The picture is taken by value, so the caller's fixture keeps its rows while the copy is
// reversed.
Picture Flipped(Picture p) {
  std::reverse(p.begin(), p.end());
  return p;
}

Picture Mirrored(Picture p) {
  for (auto& row : p) std::reverse(row.begin(), row.end());
  return p;
}

// Every character but '#' counts as white and turns black, so a second call restores only pictures
// made of '#' and '.'.
Picture Inverted(Picture p) {
  for (auto& row : p)
    for (auto& c : row) c = c == '#' ? '.' : '#';
  return p;
}

// This case is written out by hand and does not use Clockwise(), so it fixes the direction of the
// kit's turn independently of the helper that the later tests compare with.
TEST(KitTransformsTest, ATurnByNinetyDegreesIsClockwise) {
  BITMAPHANDLE b = BitmapOf({"#..", "..."});
  ASSERT_EQ(L_TurnBitmap(&b, 90, 1), SUCCESS);
  EXPECT_EQ(PictureOf(b), (Picture{".#", "..", ".."})) << "the top-left corner goes to the top right";
  L_FreeBitmap(&b);
}

// Each transform works on the bitmap in place and is compared with the same change made to the
// strings.
TEST(KitTransformsTest, EachTransformGivesItsPictureAtEveryDepth) {
  struct Case {
    const char* name;
    std::function<int(BITMAPHANDLE*)> apply;
    Picture expected;
  };
  // Only Clockwise() is needed for all the turns: -90 degrees and 27000 hundredths are three
  // clockwise turns, 18000 is a mirror and a flip together, and 36000 must give back the fixture
  // itself.
  const Case cases[] = {
      {"flip", L_FlipBitmap, Flipped(kFixture)},
      {"mirror", L_MirrorBitmap, Mirrored(kFixture)},
      {"invert", L_InvertBitmap, Inverted(kFixture)},
      {"90 degrees", [](BITMAPHANDLE* b) { return L_TurnBitmap(b, 90, 1); }, Clockwise(kFixture)},
      {"-90 degrees", [](BITMAPHANDLE* b) { return L_TurnBitmap(b, -90, 1); },
       Clockwise(Clockwise(Clockwise(kFixture)))},
      {"9000 hundredths", [](BITMAPHANDLE* b) { return L_RotateBitmap(b, 9000, 1, 0xFFFFFF); }, Clockwise(kFixture)},
      {"18000 hundredths", [](BITMAPHANDLE* b) { return L_RotateBitmap(b, 18000, 1, 0xFFFFFF); },
       Flipped(Mirrored(kFixture))},
      {"27000 hundredths", [](BITMAPHANDLE* b) { return L_RotateBitmap(b, 27000, 1, 0xFFFFFF); },
       Clockwise(Clockwise(Clockwise(kFixture)))},
      {"36000 hundredths", [](BITMAPHANDLE* b) { return L_RotateBitmap(b, 36000, 1, 0xFFFFFF); }, kFixture},
  };
  for (const int depth : {1, 4, 8, 24})
    for (const Case& c : cases) {
      // A fresh bitmap for each case keeps one transform's result from becoming the next one's
      // input.
      BITMAPHANDLE b = BitmapOf(kFixture, depth);
      ASSERT_EQ(c.apply(&b), SUCCESS) << c.name;
      EXPECT_EQ(PictureOf(b), c.expected) << c.name << " at " << depth << " bits";
      // Whatever access a transform takes to the bits it must also give back, so the count is 0
      // again after it.
      EXPECT_EQ(b.AccessCount, 0);
      L_FreeBitmap(&b);
    }
}

// The sides are 77 and 37, neither a multiple of 8, so each turn ends in partly used bytes at 1
// bit per pixel.
TEST(KitTransformsTest, FourQuarterTurnsOfAPageSizedPictureAreTheIdentity) {
  // Wider than a tile of 64 columns, higher than a block of 8, ragged edges.
  Picture big(37, std::string(77, '.'));
  // The pattern has no symmetry to hide a wrong turn: the diagonal x == y adds to a slanted grid
  // in which, on row 0, columns 0, 5, 10 and so on are black.
  for (size_t y = 0; y < big.size(); ++y)
    for (size_t x = 0; x < big[y].size(); ++x)
      if ((x * 7 + y * 3) % 5 == 0 || x == y) big[y][x] = '#';
  for (const int depth : {1, 4, 8}) {
    BITMAPHANDLE b = BitmapOf(big, depth);
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(L_TurnBitmap(&b, 90, 1), SUCCESS);
      // Four turns in the wrong direction would also end at the original, so the first one is
      // checked on its own.
      if (i == 0) {
        EXPECT_EQ(PictureOf(b), Clockwise(big)) << depth;
      }
    }
    EXPECT_EQ(PictureOf(b), big) << depth;
    L_FreeBitmap(&b);
  }
}

// A 1-bit bitmap's rows as stored, padding included.
using Rows = std::vector<std::vector<unsigned char>>;

// The rows come back with all BytesPerLine bytes, which lets a comparison see stray padding bits
// that a picture of strings would not show. Reading happens between the access and release calls.
Rows RowsOf(BITMAPHANDLE& b) {
  Rows rows(static_cast<size_t>(b.Height), std::vector<unsigned char>(static_cast<size_t>(b.BytesPerLine)));
  L_AccessBitmap(&b);
  for (int y = 0; y < b.Height; ++y) L_GetBitmapRow(&b, rows[y].data(), y, b.BytesPerLine);
  L_ReleaseBitmap(&b);
  return rows;
}

// The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted right by 5.
bool BitAt(const Rows& rows, int x, int y) { return (rows[y][x / 8] >> (7 - x % 8)) & 1; }

// The turn pixel by pixel into rows of the kit's stride, padding 0.
Rows TurnedPixelByPixel(const Rows& from, int width, int height, bool clockwise) {
  // The turned width is the old height, rounded up to whole groups of 32 bits: a height of 33
  // gives 64 / 32 * 4 = 8 bytes, and 32 gives 4.
  const size_t stride = (static_cast<size_t>(height) + 31) / 32 * 4;
  Rows to(static_cast<size_t>(width), std::vector<unsigned char>(stride));
  for (int y = 0; y < width; ++y)
    for (int x = 0; x < height; ++x) {
      // Clockwise, the target's row y is the source's column y read from the bottom up.
      // Counter-clockwise, it is column width - 1 - y read from the top down.
      const bool black = clockwise ? BitAt(from, y, height - 1 - x) : BitAt(from, width - 1 - y, x);
      if (black) to[y][x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
  return to;
}

// The kit's turn is compared with the slow one above for each size, both kinds of content and both
// directions.
TEST(KitTransformsTest, OneBitTurnsMatchAPixelByPixelTurnAtAwkwardSizes) {
  struct Size {
    int width, height;
  };
  // Around the 8-pixel bytes, the 32-row bands and the 64-column steps of
  // the turn, lines and columns of one pixel, and a whole page.
  const Size sizes[] = {{1, 1},   {1, 70},  {70, 1},   {7, 9},     {9, 7},    {31, 33},   {33, 31},
                        {63, 65}, {64, 64}, {65, 97},  {100, 37},  {129, 200}, {200, 129}, {1728, 40},
                        {41, 2287}, {1728, 2287}};
  // The fixed seed makes each run use the same bytes, so a failure at some size can be repeated.
  // The unsigned arithmetic wraps by definition.
  unsigned seed = 12345;
  auto random_byte = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<unsigned char>(seed >> 16);
  };
  for (const Size& size : sizes)
    for (const bool sparse : {false, true}) {
      // Random pixels, or a thin diagonal that leaves most of the page white;
      // the padding bits are set too and must not show.
      BITMAPHANDLE b;
      L_InitBitmap(&b, size.width, size.height, 1);
      ASSERT_EQ(L_AllocateBitmap(&b, 1), SUCCESS);
      Rows from(static_cast<size_t>(size.height), std::vector<unsigned char>(static_cast<size_t>(b.BytesPerLine)));
      for (int y = 0; y < size.height; ++y) {
        for (auto& byte : from[y]) byte = sparse ? 0 : random_byte();
        // The diagonal starts again at the left edge whenever y reaches a multiple of the width,
        // so each row has exactly one black pixel. At width 7, row 9 has it in column 2.
        if (sparse) from[y][(y % size.width) / 8] |= static_cast<unsigned char>(0x80 >> (y % size.width % 8));
        for (int x = size.width; x < b.BytesPerLine * 8; ++x) from[y][x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
      }
      L_AccessBitmap(&b);
      for (int y = 0; y < size.height; ++y) L_PutBitmapRow(&b, from[y].data(), y, b.BytesPerLine);
      L_ReleaseBitmap(&b);
      for (const bool clockwise : {true, false}) {
        BITMAPHANDLE turned;
        // The turn replaces its bitmap's contents, so each direction starts from its own copy and
        // b stays as filled.
        ASSERT_EQ(L_CopyBitmap(&turned, &b), SUCCESS);
        ASSERT_EQ(L_TurnBitmap(&turned, clockwise ? 90 : -90, 1), SUCCESS);
        ASSERT_EQ(turned.Width, size.height);
        ASSERT_EQ(turned.Height, size.width);
        // Whole rows are compared, so a padding bit that leaks from the source or is left set in
        // the result fails as a wrong pixel would.
        EXPECT_TRUE(RowsOf(turned) == TurnedPixelByPixel(from, size.width, size.height, clockwise))
            << size.width << " x " << size.height << (sparse ? " sparse" : " random")
            << (clockwise ? " clockwise" : " counter-clockwise");
        L_FreeBitmap(&turned);
      }
      L_FreeBitmap(&b);
    }
}

// A full clockwise turn would give rows "##", ".#", ".#", ".#", ".#", "##". Only rows 2 and 3 fit
// the height of 2, and their two columns land in columns 2 and 3 of 6, which puts the black pixel
// in column 3.
TEST(KitTransformsTest, TurningWithoutEnlargingKeepsTheSizeAndFillsWhite) {
  BITMAPHANDLE b = BitmapOf({"######", "#....#"});
  ASSERT_EQ(L_RotateBitmap(&b, 9000, 0, 0xFFFFFF), SUCCESS);
  EXPECT_EQ(b.Width, 6);
  EXPECT_EQ(b.Height, 2);
  // The turned 2 by 6 picture, its middle rows kept in the middle columns.
  EXPECT_EQ(PictureOf(b), (Picture{"...#..", "...#.."}));
  L_FreeBitmap(&b);
}

TEST(KitTransformsTest, TheFixtureTurnedWithoutEnlargingKeepsItsMiddleAndFillsTheRestWhite) {
  for (const int depth : {1, 8}) {
    BITMAPHANDLE b = BitmapOf(kFixture, depth);
    ASSERT_EQ(L_RotateBitmap(&b, 27000, 0, 0xFFFFFF), SUCCESS);
    EXPECT_EQ(b.Width, 13);
    EXPECT_EQ(b.Height, 7);
    // The turned picture is 7 wide and 13 high: columns 3 to 9 keep its
    // rows 3 to 9, the rest is white.
    const Picture turned = Clockwise(Clockwise(Clockwise(kFixture)));
    // The turned picture is centred: (13 - 7) / 2 is 3, which is both the number of white columns
    // on the left and the number of turned rows cut off at the top.
    Picture expected(7, std::string(13, '.'));
    for (int y = 0; y < 7; ++y)
      for (int x = 3; x < 10; ++x) expected[y][x] = turned[y + 3][x - 3];
    EXPECT_EQ(PictureOf(b), expected) << depth;
    L_FreeBitmap(&b);
  }
}

// 9001 hundredths stands for the near miss: an angle is not rounded to the closest quarter turn. A
// refusal must also leave the picture as it was.
TEST(KitTransformsTest, AnglesBesideMultiplesOfNinetyDegreesAreRefused) {
  BITMAPHANDLE b = BitmapOf(kFixture);
  for (const int hundredths : {4500, 100, -4500, 9001}) {
    EXPECT_EQ(L_RotateBitmap(&b, hundredths, 1, 0xFFFFFF), ERROR_BAD_ANGLE) << hundredths;
    EXPECT_EQ(PictureOf(b), kFixture) << "unchanged";
  }
  EXPECT_EQ(L_TurnBitmap(&b, 45, 1), ERROR_BAD_ANGLE);
  L_FreeBitmap(&b);
  // The freed handle is used again on purpose: a bitmap without bits and a null handle must give
  // the same error.
  EXPECT_EQ(L_FlipBitmap(&b), ERROR_NO_BITMAP) << "no bits";
  EXPECT_EQ(L_FlipBitmap(nullptr), ERROR_NO_BITMAP);
}

// In the halved case the black pixel at (1, 1) lies in the top left block of 2 by 2, and that one
// pixel is enough to blacken the block's single target pixel.
TEST(KitTransformsTest, ResizingAOneBitPictureKeepsThinLinesAndEnlargesEachPixel) {
  struct Case {
    const char* name;
    Picture from;
    int width, height;
    Picture expected;
  };
  const Case cases[] = {
      {"halved: a one-pixel line survives", {"....", ".#..", "....", "...."}, 2, 2, {"#.", ".."}},
      {"doubled", {"#.", ".#"}, 4, 4, {"##..", "##..", "..##", "..##"}},
      {"same size", {"#..", "..#"}, 3, 2, {"#..", "..#"}},
  };
  for (const Case& c : cases) {
    BITMAPHANDLE b = BitmapOf(c.from);
    ASSERT_EQ(L_ResizeBitmap(&b, c.width, c.height), SUCCESS) << c.name;
    EXPECT_EQ(b.AccessCount, 0);
    EXPECT_EQ(PictureOf(b), c.expected) << c.name;
    L_FreeBitmap(&b);
  }
  BITMAPHANDLE page = BitmapOf({"#"});
  // At 1 bit, 1728 pixels are 216 bytes, already a multiple of 4, so the rows have no padding.
  ASSERT_EQ(L_ResizeBitmap(&page, 1728, 2287), SUCCESS) << "a page import's size";
  EXPECT_EQ(page.BytesPerLine, 216);
  EXPECT_EQ(L_ResizeBitmap(&page, 0, 10), ERROR_INV_PARAMETER);
  L_FreeBitmap(&page);
}

}  // namespace
}  // namespace zt::imaging
