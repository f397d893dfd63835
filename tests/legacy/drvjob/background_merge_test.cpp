// The background laid under a printed page in the imaging kit: both turned
// upright, the background stretched over the page, the exclusive or of
// both; memory that runs out on the way merges nothing and reads no row
// beyond either bitmap (the sanitizer watches the reads).
#include <gtest/gtest.h>

#include <functional>

#include "legacy/drvjob/page_form.h"
#include "platform/imaging/imaging.h"

namespace {

using zt::imaging::BITMAPHANDLE;
using zt::imaging::L_FreeBitmap;
namespace kit = zt::imaging;
using Ink = std::function<bool(int, int)>;

BITMAPHANDLE Picture(int width, int height, const Ink& ink) {
  BITMAPHANDLE b{};
  EXPECT_EQ(kit::L_InitBitmap(&b, width, height, 1), kit::SUCCESS);
  EXPECT_EQ(kit::L_AllocateBitmap(&b, 1), kit::SUCCESS);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ink(x, y)) b.Data[y * b.BytesPerLine + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
  return b;
}

bool Black(const BITMAPHANDLE& b, int x, int y) { return (b.Data[y * b.BytesPerLine + x / 8] >> (7 - x % 8)) & 1; }

long BlackPixels(const BITMAPHANDLE& b) {
  long n = 0;
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) n += Black(b, x, y);
  return n;
}

const Ink kChecks = [](int x, int y) { return (x / 4 + y / 4) % 2 == 0; };
const Ink kAllBlack = [](int, int) { return true; };

TEST(BackgroundMergeTest, ThePageBecomesTheExclusiveOrOfBoth) {
  const Ink stripes = [](int x, int) { return x % 3 == 0; };
  BITMAPHANDLE page = Picture(64, 96, kChecks), background = Picture(64, 96, stripes);
  ASSERT_TRUE(ztdrv::LayBackgroundUnder(&page, &background));
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(Black(page, x, y), kChecks(x, y) != stripes(x, y)) << x << "," << y;
  L_FreeBitmap(&page);
  L_FreeBitmap(&background);
}

// A smaller background covers the whole page once stretched; a landscape
// page is turned upright first.
TEST(BackgroundMergeTest, TheBackgroundIsStretchedOverTheUprightPage) {
  struct Case {
    const char* name;
    int page_width, page_height, background_width, background_height;
  };
  const Case cases[] = {
      {"half_size_background", 64, 96, 32, 48},
      {"landscape_page", 96, 64, 32, 48},
      {"landscape_background", 64, 96, 48, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPHANDLE page = Picture(c.page_width, c.page_height, kChecks);
    BITMAPHANDLE background = Picture(c.background_width, c.background_height, kAllBlack);
    const long black = BlackPixels(page);
    ASSERT_TRUE(ztdrv::LayBackgroundUnder(&page, &background));
    EXPECT_EQ(page.Width, 64);
    EXPECT_EQ(page.Height, 96);
    EXPECT_EQ(BlackPixels(page), 64 * 96 - black) << "every pixel under black turned over";
    L_FreeBitmap(&page);
    L_FreeBitmap(&background);
  }
}

// Each allocation on the way fails in turn: the merge reports it, the page
// keeps its pixels (turned or not) and nothing is read out of bounds.
TEST(BackgroundMergeTest, MemoryThatRunsOutMergesNothing) {
  struct Case {
    const char* name;
    int page_width, page_height, background_width, background_height;
    int successes;  // allocations that succeed before the failing one
  };
  const Case cases[] = {
      {"the_stretch", 64, 96, 32, 48, 0},
      {"the_page_turn", 96, 64, 64, 96, 0},
      {"the_background_turn", 64, 96, 96, 64, 0},
      {"the_stretch_after_both_turns", 96, 64, 48, 32, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPHANDLE page = Picture(c.page_width, c.page_height, kChecks);
    BITMAPHANDLE background = Picture(c.background_width, c.background_height, kAllBlack);
    const long black = BlackPixels(page);
    kit::testing::FailPixelsAfter(c.successes);
    EXPECT_FALSE(ztdrv::LayBackgroundUnder(&page, &background));
    kit::testing::FailPixelsAfter(-1);
    EXPECT_EQ(BlackPixels(page), black);
    L_FreeBitmap(&page);
    L_FreeBitmap(&background);
  }
}

}  // namespace
