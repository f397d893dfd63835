// Flip, mirror, invert, resizing and the turns on an asymmetric picture,
// each at 1 bit and at deeper pixels, against the turned strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/platform/imaging/kit_pictures.h"

namespace zt::imaging {
namespace {

using testing::BitmapOf;
using testing::kFixture;
using testing::Picture;
using testing::PictureOf;

// Clockwise by 90 degrees: the left column becomes the top row.
Picture Clockwise(const Picture& p) {
  Picture out(p.front().size(), std::string(p.size(), '.'));
  for (size_t y = 0; y < out.size(); ++y)
    for (size_t x = 0; x < out[y].size(); ++x) out[y][x] = p[p.size() - 1 - x][y];
  return out;
}

Picture Flipped(Picture p) {
  std::reverse(p.begin(), p.end());
  return p;
}

Picture Mirrored(Picture p) {
  for (auto& row : p) std::reverse(row.begin(), row.end());
  return p;
}

Picture Inverted(Picture p) {
  for (auto& row : p)
    for (auto& c : row) c = c == '#' ? '.' : '#';
  return p;
}

TEST(KitTransformsTest, ATurnByNinetyDegreesIsClockwise) {
  BITMAPHANDLE b = BitmapOf({"#..", "..."});
  ASSERT_EQ(L_TurnBitmap(&b, 90, 1), SUCCESS);
  EXPECT_EQ(PictureOf(b), (Picture{".#", "..", ".."})) << "the top-left corner goes to the top right";
  L_FreeBitmap(&b);
}

TEST(KitTransformsTest, EachTransformGivesItsPictureAtEveryDepth) {
  struct Case {
    const char* name;
    std::function<int(BITMAPHANDLE*)> apply;
    Picture expected;
  };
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
      BITMAPHANDLE b = BitmapOf(kFixture, depth);
      ASSERT_EQ(c.apply(&b), SUCCESS) << c.name;
      EXPECT_EQ(PictureOf(b), c.expected) << c.name << " at " << depth << " bits";
      EXPECT_EQ(b.AccessCount, 0);
      L_FreeBitmap(&b);
    }
}

TEST(KitTransformsTest, FourQuarterTurnsOfAPageSizedPictureAreTheIdentity) {
  // Wider than a tile of 64 columns, higher than a block of 8, ragged edges.
  Picture big(37, std::string(77, '.'));
  for (size_t y = 0; y < big.size(); ++y)
    for (size_t x = 0; x < big[y].size(); ++x)
      if ((x * 7 + y * 3) % 5 == 0 || x == y) big[y][x] = '#';
  for (const int depth : {1, 4, 8}) {
    BITMAPHANDLE b = BitmapOf(big, depth);
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(L_TurnBitmap(&b, 90, 1), SUCCESS);
      if (i == 0) {
        EXPECT_EQ(PictureOf(b), Clockwise(big)) << depth;
      }
    }
    EXPECT_EQ(PictureOf(b), big) << depth;
    L_FreeBitmap(&b);
  }
}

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
    Picture expected(7, std::string(13, '.'));
    for (int y = 0; y < 7; ++y)
      for (int x = 3; x < 10; ++x) expected[y][x] = turned[y + 3][x - 3];
    EXPECT_EQ(PictureOf(b), expected) << depth;
    L_FreeBitmap(&b);
  }
}

TEST(KitTransformsTest, AnglesBesideMultiplesOfNinetyDegreesAreRefused) {
  BITMAPHANDLE b = BitmapOf(kFixture);
  for (const int hundredths : {4500, 100, -4500, 9001}) {
    EXPECT_EQ(L_RotateBitmap(&b, hundredths, 1, 0xFFFFFF), ERROR_BAD_ANGLE) << hundredths;
    EXPECT_EQ(PictureOf(b), kFixture) << "unchanged";
  }
  EXPECT_EQ(L_TurnBitmap(&b, 45, 1), ERROR_BAD_ANGLE);
  L_FreeBitmap(&b);
  EXPECT_EQ(L_FlipBitmap(&b), ERROR_NO_BITMAP) << "no bits";
  EXPECT_EQ(L_FlipBitmap(nullptr), ERROR_NO_BITMAP);
}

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
  ASSERT_EQ(L_ResizeBitmap(&page, 1728, 2287), SUCCESS) << "a page import's size";
  EXPECT_EQ(page.BytesPerLine, 216);
  EXPECT_EQ(L_ResizeBitmap(&page, 0, 10), ERROR_INV_PARAMETER);
  L_FreeBitmap(&page);
}

}  // namespace
}  // namespace zt::imaging
