// Reduced copies against a pixel-counting model, the standard page sizes,
// the thresholds at their edges, and the tables' first use from many threads.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_pixels.h"
#include "common/bitmap/bitmap_reduce.h"
#include "common/bitmap/bitmap_reduce_avx2.h"

namespace {

using Reducer = Bitmap* (*)(const Bitmap*);

struct Reduction {
  const char* name;
  Reducer reduce;
  int factor;
  int threshold;  // black when at least this many
};

const Reduction kReductions[] = {{"Reduce2", bm_Reduce2, 2, 2}, {"Reduce4", bm_Reduce4, 4, 6},
                                 {"Reduce8", bm_Reduce8, 8, 19}};

// The model: count the block's black pixels that lie in the bitmap.
bool ModelPixel(const Bitmap* b, const Reduction& r, int32_t x, int32_t y) {
  if (r.factor == 2 && (b->height & 1) && 2 * y + 1 >= b->height) return false;  // last odd row unused
  int count = 0;
  for (int dy = 0; dy < r.factor; ++dy)
    for (int dx = 0; dx < r.factor; ++dx) count += bm_GetPixel(b, x * r.factor + dx, y * r.factor + dy) != 0;
  return count >= r.threshold;
}

// How many of the result's pixels differ from the model's.
int WrongPixels(const Bitmap* page, const Bitmap* small, const Reduction& r) {
  int wrong = 0;
  for (int32_t y = 0; y < small->height; ++y)
    for (int32_t x = 0; x < small->width; ++x) wrong += (bm_GetPixel(small, x, y) != 0) != ModelPixel(page, r, x, y);
  return wrong;
}

Bitmap* RandomPage(int32_t w, int32_t h, int percent, std::mt19937& rng) {
  Bitmap* b = bm_CreateBitmap(w, h);
  const int64_t n = BitmapImageBytes(w, h);
  for (int64_t i = 0; i < n; ++i) b->bits[i] = 0xFF;  // padding bits set: they must not count
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (static_cast<int>(rng() % 100) >= percent) bm_ClearPixel(b, x, y);
  return b;
}

// The model tests run on the vector code where the processor has it, and
// on the portable code, which other processors run.
class ReducePaths : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { bm_detail::AllowAvx2Reductions(GetParam()); }
  void TearDown() override { bm_detail::AllowAvx2Reductions(true); }
};

INSTANTIATE_TEST_SUITE_P(Code, ReducePaths, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Vectors" : "Portable";
                         });

TEST_P(ReducePaths, MatchesTheCountingModel) {
  std::mt19937 rng(9);
  const int32_t widths[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 63, 64, 65, 100, 127, 128, 129, 200, 1728};
  const int32_t heights[] = {1, 2, 3, 4, 5, 7, 8, 9, 17};
  for (const Reduction& r : kReductions)
    for (int32_t w : widths)
      for (int32_t h : heights) {
        Bitmap* page = RandomPage(w, h, 10 + static_cast<int>(rng() % 80), rng);
        Bitmap* small = r.reduce(page);
        ASSERT_NE(small, nullptr);
        ASSERT_EQ(small->width, (w + r.factor - 1) / r.factor);
        ASSERT_EQ(small->height, (h + r.factor - 1) / r.factor);
        EXPECT_EQ(WrongPixels(page, small, r), 0) << r.name << " of " << w << "x" << h;
        // Nothing past the result's width is set.
        if (small->width & 7) {
          for (int32_t y = 0; y < small->height; ++y)
            EXPECT_EQ(bm_RowOf(small, y)[small->width / 8] >> (small->width & 7), 0) << r.name;
        }
        bm_FreeBitmap(small);
        bm_FreeBitmap(page);
      }
}

// bm_Reduce4 counts whole machine words and vectors of them, and the last
// vector of a row may overlap the one before it: widths around those sizes
// (and odd ones with a tail byte), heights with a short last band, and
// densities from white to all black (a full block counts 16).
struct Reduce4Case {
  int32_t width;
  int32_t height;
};

class Reduce4Widths : public ::testing::TestWithParam<Reduce4Case> {};

TEST_P(Reduce4Widths, MatchesTheCountingModelAtEveryDensity) {
  const Reduce4Case c = GetParam();
  const Reduction& r = kReductions[1];
  std::mt19937 rng(static_cast<unsigned>(c.width * 131 + c.height));
  for (int percent : {0, 20, 37, 50, 75, 95, 100}) {
    Bitmap* page = RandomPage(c.width, c.height, percent, rng);
    Bitmap* small = bm_Reduce4(page);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(WrongPixels(page, small, r), 0) << c.width << "x" << c.height << " at " << percent << "%";
    if (small->width & 7) {
      for (int32_t y = 0; y < small->height; ++y)
        EXPECT_EQ(bm_RowOf(small, y)[small->width / 8] >> (small->width & 7), 0) << "padding set";
    }
    bm_FreeBitmap(small);
    bm_FreeBitmap(page);
  }
}

// Widths in source words: 3, 4, 5, 7, 8, 9, 15, 16, 17, 27 (the fax page),
// 33; each also one pixel short and with a tail.
INSTANTIATE_TEST_SUITE_P(Widths, Reduce4Widths,
                         ::testing::Values(Reduce4Case{192, 6}, Reduce4Case{255, 7}, Reduce4Case{256, 5},
                                           Reduce4Case{263, 9}, Reduce4Case{320, 10}, Reduce4Case{447, 11},
                                           Reduce4Case{448, 4}, Reduce4Case{455, 13}, Reduce4Case{511, 6},
                                           Reduce4Case{512, 7}, Reduce4Case{517, 9}, Reduce4Case{576, 14},
                                           Reduce4Case{959, 5}, Reduce4Case{960, 6}, Reduce4Case{1023, 10},
                                           Reduce4Case{1024, 3}, Reduce4Case{1029, 7}, Reduce4Case{1088, 9},
                                           Reduce4Case{1727, 11}, Reduce4Case{1728, 13}, Reduce4Case{1733, 2},
                                           Reduce4Case{2112, 1}, Reduce4Case{2115, 15}),
                         [](const ::testing::TestParamInfo<Reduce4Case>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Narrow rows are reduced many rows at a time: every width up to 70 pixels
// and the widths around the longest row that goes so, with short heights,
// odd ones, and heights of several thousand source bytes (the last rows
// near the end of the bitmap), at random densities.
TEST_P(ReducePaths, NarrowRowsMatchTheCountingModelAtEveryWidth) {
  std::vector<int32_t> widths;
  for (int32_t w = 1; w <= 70; ++w) widths.push_back(w);
  for (int32_t w : {249, 255, 256, 257, 263, 264, 505, 511, 512, 513, 519, 520, 1017, 1023, 1024, 1025, 1032})
    widths.push_back(w);
  std::mt19937 rng(11);
  for (const Reduction& r : kReductions)
    for (int32_t w : widths) {
      const int32_t rowBytes = (w + 7) / 8;
      for (int32_t h : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 2 * 4096 / rowBytes + 7}) {
        Bitmap* page = RandomPage(w, h, 15 + static_cast<int>(rng() % 70), rng);
        Bitmap* small = r.reduce(page);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(WrongPixels(page, small, r), 0) << r.name << " of " << w << "x" << h;
        if (small->width & 7) {
          int padding = 0;
          for (int32_t y = 0; y < small->height; ++y)
            padding += bm_RowOf(small, y)[small->width / 8] >> (small->width & 7);
          EXPECT_EQ(padding, 0) << r.name << " of " << w << "x" << h << ": padding set";
        }
        const int64_t bytes = BitmapImageBytes(small->width, small->height);
        EXPECT_EQ(std::memcmp(small->bits + bytes, "\0\0\0\0", 4), 0) << r.name << " of " << w << "x" << h;
        bm_FreeBitmap(small);
        bm_FreeBitmap(page);
      }
    }
}

// The vector paths: bm_Reduce2 takes several row pairs a step where rows
// are up to 16 bytes long (how many depends on the length; rows of one byte
// apart) and a pair at a time beyond; bm_Reduce4 takes rows of 32 bytes or
// more a band at a time, 32 bytes a step. Their last rows go through
// copies, and their result blocks are not cleared before. Widths on both
// sides of each of those lengths, with every row count up to a few steps.
TEST_P(ReducePaths, EveryHeightAtEachStepWidthMatchesTheCountingModel) {
  struct Case {
    const Reduction& reduction;
    std::vector<int32_t> widths;
  };
  const Case cases[] = {
      {kReductions[0], {3, 8, 9, 16, 17, 24, 25, 33, 40, 41, 48, 49, 56, 57, 64, 65, 72, 73, 100, 127, 128, 129, 136,
                        200, 255, 256, 257, 263, 264, 513}},
      {kReductions[1], {241, 248, 249, 255, 256, 257, 263, 264, 281, 288, 289, 505, 512, 513, 520, 1025}},
  };
  std::mt19937 rng(13);
  for (const Case& c : cases)
    for (int32_t w : c.widths)
      for (int32_t h = 1; h <= 75; ++h) {
        Bitmap* page = RandomPage(w, h, 15 + static_cast<int>(rng() % 70), rng);
        Bitmap* small = c.reduction.reduce(page);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(WrongPixels(page, small, c.reduction), 0) << c.reduction.name << " of " << w << "x" << h;
        int padding = 0;
        if (small->width & 7) {
          for (int32_t y = 0; y < small->height; ++y)
            padding += bm_RowOf(small, y)[small->width / 8] >> (small->width & 7);
        }
        EXPECT_EQ(padding, 0) << c.reduction.name << " of " << w << "x" << h << ": padding set";
        const int64_t bytes = BitmapImageBytes(small->width, small->height);
        EXPECT_EQ(std::memcmp(small->bits + bytes, "\0\0\0\0", 4), 0)
            << c.reduction.name << " of " << w << "x" << h << ": bytes after the rows";
        bm_FreeBitmap(small);
        bm_FreeBitmap(page);
      }
}

TEST(Reduce, FaxPageGivesTheStandardReducedSizes) {
  Bitmap* page = bm_CreateFaxPage();
  struct Case {
    Reducer reduce;
    int32_t w, h;
  };
  for (const Case& c : {Case{bm_Reduce2, 864, 1143}, Case{bm_Reduce4, 432, 572}, Case{bm_Reduce8, 216, 286}}) {
    Bitmap* small = c.reduce(page);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, c.w);
    EXPECT_EQ(small->height, c.h);
    EXPECT_EQ(bm_CountBlankLinesTop(small, 10000), c.h) << "not white";
    bm_FreeBitmap(small);
  }
  bm_FreeBitmap(page);
}

TEST(Reduce, MissingOrRowlessBitmapsGiveNullOrAnEmptyCopy) {
  struct Size {
    int32_t w, h;
  };
  for (const Reduction& r : kReductions) {
    bm_errno = 0;
    EXPECT_EQ(r.reduce(nullptr), nullptr) << r.name;
    EXPECT_EQ(bm_errno, EINVAL) << r.name;
    for (const Size& s : {Size{0, 0}, Size{0, 9}, Size{9, 0}, Size{-3, 4}, Size{4, -3}}) {
      Bitmap* page = bm_CreateBitmap(s.w, s.h);
      ASSERT_NE(page, nullptr);
      Bitmap* small = r.reduce(page);
      ASSERT_NE(small, nullptr) << r.name << " of " << s.w << "x" << s.h;
      EXPECT_EQ(small->width, s.w > 0 ? (s.w + r.factor - 1) / r.factor : 0) << r.name;
      EXPECT_EQ(small->height, s.h > 0 ? (s.h + r.factor - 1) / r.factor : 0) << r.name;
      EXPECT_TRUE(BitmapImageBytes(small->width, small->height) == 0 ||
                  bm_CountBlankLinesTop(small, small->height) == small->height)
          << r.name << " of " << s.w << "x" << s.h;
      bm_FreeBitmap(small);
      bm_FreeBitmap(page);
    }
  }
}

TEST(Reduce, ThresholdsAtTheirEdges) {
  for (const Reduction& r : kReductions) {
    for (int black : {r.threshold - 1, r.threshold}) {
      Bitmap* block = bm_CreateBitmap(r.factor, r.factor);
      for (int i = 0; i < black; ++i) bm_SetPixel(block, i % r.factor, i / r.factor);
      Bitmap* small = r.reduce(block);
      EXPECT_EQ(bm_GetPixel(small, 0, 0) != 0, black >= r.threshold) << r.name << " with " << black;
      bm_FreeBitmap(small);
      bm_FreeBitmap(block);
    }
  }
}

TEST(Reduce, TablesBuildOnceWhenFirstUsedFromManyThreads) {
  Bitmap* page = bm_CreateBitmap(640, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = y % 3; x < 640; x += 2) bm_SetPixel(page, x, y);
  std::vector<Bitmap*> results(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&, i] { results[i] = (i % 2 ? bm_Reduce2 : bm_Reduce4)(page); });
  for (auto& t : threads) t.join();
  for (size_t i = 2; i < results.size(); ++i) {
    const Bitmap* same = results[i % 2];
    EXPECT_EQ(std::memcmp(results[i], same,
                          static_cast<size_t>(kBitmapBlockOverhead + BitmapImageBytes(same->width, same->height))),
              0);
  }
  for (Bitmap* b : results) bm_FreeBitmap(b);
  bm_FreeBitmap(page);
}

TEST(PackCounts, SetsEachBitFromTheTable) {
  bm_InitReduceTables();
  unsigned char row[2] = {0xFF, 0x00};
  const unsigned char counts[10] = {0, 6, 5, 16, 1, 7, 0, 0, 9, 2};
  bm_PackCounts(row, counts, 10, bm_ReduceTable16());
  EXPECT_EQ(row[0], 0x2A);  // 6, 16, 7 are black
  EXPECT_EQ(row[1], 0x01);  // 9
  EXPECT_EQ(bm_ReduceTable64()[18], 0);
  EXPECT_EQ(bm_ReduceTable64()[19], 1);
}

}  // namespace
