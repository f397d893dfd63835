// Creating pages and turning them into the server's page format and back.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_pixels.h"
#include "common/compress/lib_comp.h"

namespace {

const unsigned char* BlockOf(const Bitmap* b) { return reinterpret_cast<const unsigned char*>(b); }

// A page with a recognisable pattern in every row and column.
Bitmap* PatternPage(int32_t width, int32_t height) {
  Bitmap* b = bm_CreateBitmap(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if ((x * 7 + y * 3) % 11 < 3 || x == y) bm_SetPixel(b, x, y);
  return b;
}

TEST(FaxPage, IsWhiteAndOfTheStandardSize) {
  Bitmap* page = bm_CreateFaxPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(bm_errno, 0);
  EXPECT_EQ(page->width, 1728);
  EXPECT_EQ(page->height, 2286);
  EXPECT_EQ(bm_GetFaxPageWidth(), 1728);
  EXPECT_EQ(bm_GetFaxPageHeight(), 2286);
  const size_t rows = 216 * 2286;
  std::vector<unsigned char> white(rows + 4, 0);
  EXPECT_EQ(std::memcmp(page->bits, white.data(), white.size()), 0);
  bm_FreeBitmap(page);
}

TEST(FaxPage, CompressedFormDecodesToTheFullBlock) {
  Bitmap* page = bm_CreateFaxPage();
  CompBitmap* packed = bm_CreateCompBitmapFromBitmap(page);
  ASSERT_NE(packed, nullptr);
  unsigned char* block = nullptr;
  int32_t length = 0;
  ASSERT_EQ(lc_DecompressMem(packed->data, packed->length, &block, &length), 0);
  ASSERT_EQ(length, 493788);
  const unsigned char head[8] = {0x00, 0x00, 0x06, 0xC0, 0x00, 0x00, 0x08, 0xEE};
  EXPECT_EQ(std::memcmp(block, head, 8), 0);
  free(block);
  bm_FreeCompBitmap(packed);
  bm_FreeBitmap(page);
}

struct SizeCase {
  int32_t width, height;
};

class PageRoundTrip : public testing::TestWithParam<SizeCase> {};

TEST_P(PageRoundTrip, GivesBackTheSamePageAndLeavesTheOriginalAlone) {
  Bitmap* page = PatternPage(GetParam().width, GetParam().height);
  ASSERT_NE(page, nullptr);
  const size_t block = static_cast<size_t>(kBitmapBlockOverhead) + static_cast<size_t>(BitmapImageBytes(page->width, page->height));
  std::vector<unsigned char> before(BlockOf(page), BlockOf(page) + block);

  CompBitmap* packed = bm_CreateCompBitmapFromBitmap(page);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(bm_errno, 0);
  EXPECT_EQ(std::memcmp(BlockOf(page), before.data(), block), 0) << "the page was changed";

  // The stream is that of the block with its header in network order.
  std::vector<unsigned char> network = before;
  for (int i = 0; i < 4; ++i) {
    network[i] = static_cast<unsigned char>(static_cast<uint32_t>(page->width) >> (24 - 8 * i));
    network[4 + i] = static_cast<unsigned char>(static_cast<uint32_t>(page->height) >> (24 - 8 * i));
  }
  unsigned char* expected = nullptr;
  int32_t expectedLength = 0;
  ASSERT_EQ(lc_CompressMem(network.data(), static_cast<int32_t>(network.size()), &expected, &expectedLength), 0);
  ASSERT_EQ(packed->length, expectedLength);
  EXPECT_EQ(std::memcmp(packed->data, expected, static_cast<size_t>(expectedLength)), 0);
  free(expected);

  Bitmap* back = bm_CreateBitmapFromCompBitmap(packed);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(bm_errno, 0);
  EXPECT_EQ(back->width, page->width);
  EXPECT_EQ(back->height, page->height);
  EXPECT_EQ(std::memcmp(BlockOf(back), before.data(), block), 0);
  bm_FreeBitmap(back);
  bm_FreeCompBitmap(packed);
  bm_FreeBitmap(page);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageRoundTrip,
                         testing::Values(SizeCase{1728, 2286}, SizeCase{1, 1}, SizeCase{9, 3},
                                         SizeCase{864, 1143}, SizeCase{2432, 3300}));

TEST(PageRoundTrip, KeepsThePaddingBitsAndTrailingBytes) {
  Bitmap* page = bm_CreateBitmap(10, 2);  // 2 bytes a row, 6 padding bits each
  page->bits[1] = 0xFC;
  page->bits[4] = 0xAB;  // the trailing bytes are part of the image
  CompBitmap* packed = bm_CreateCompBitmapFromBitmap(page);
  Bitmap* back = bm_CreateBitmapFromCompBitmap(packed);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->bits[1], 0xFC);
  EXPECT_EQ(back->bits[4], 0xAB);
  bm_FreeBitmap(back);
  bm_FreeCompBitmap(packed);
  bm_FreeBitmap(page);
}

TEST(CreateBitmap, WithoutRowsForSizesOfZeroOrBelow) {
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 5}, std::pair{5, -3}}) {
    Bitmap* b = bm_CreateBitmap(w, h);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, w);
    EXPECT_EQ(b->height, h);
    EXPECT_EQ(bm_GetPixel(b, 0, 0), 0);
    bm_SetPixel(b, 0, 0);  // nothing to set
    bm_FreeBitmap(b);
  }
}

TEST(CreateBitmap, BlockOfExactlyTheLimitIsMadeAndOneRowMoreIsRefused) {
  // Width 8: one byte a row, so the block is its overhead plus the height.
  const int32_t height = static_cast<int32_t>(kBitmapMaxBlockBytes - kBitmapBlockOverhead);
  Bitmap* largest = bm_CreateBitmap(8, height);
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->height, height);
  bm_SetPixel(largest, 7, height - 1);
  EXPECT_NE(bm_GetPixel(largest, 7, height - 1), 0);
  bm_FreeBitmap(largest);
  bm_errno = 0;
  EXPECT_EQ(bm_CreateBitmap(8, height + 1), nullptr);
  EXPECT_EQ(bm_errno, EOVERFLOW);
}

TEST(CreateBitmap, RefusesAbsurdSizes) {
  bm_errno = 0;
  EXPECT_EQ(bm_CreateBitmap(0x7FFFFFFF, 0x7FFFFFFF), nullptr);
  EXPECT_EQ(bm_errno, EOVERFLOW);
  EXPECT_EQ(bm_CreateBitmap(100000, 100000), nullptr);
  EXPECT_EQ(bm_errno, EOVERFLOW);
}

TEST(CompBitmap, TakesOverItsDataAndFreesNullQuietly) {
  auto* data = static_cast<unsigned char*>(malloc(7));
  CompBitmap* record = bm_CreateCompBitmap(data, 7);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->data, data);
  EXPECT_EQ(record->length, 7);
  bm_FreeCompBitmap(record);  // frees data too (the sanitizer would report a leak)
  bm_errno = 5;
  bm_FreeCompBitmap(nullptr);
  EXPECT_EQ(bm_errno, 0);
  bm_errno = 5;
  bm_FreeBitmap(nullptr);
  EXPECT_EQ(bm_errno, 0);
}

TEST(CompBitmap, StreamsThatAreNoPageGiveNull) {
  struct Case {
    std::vector<unsigned char> data;
  };
  unsigned char* shortStream = nullptr;
  int32_t shortLength = 0;
  const unsigned char eight[8] = {0, 0, 0, 8, 0, 0, 0, 1};
  ASSERT_EQ(lc_CompressMem(eight, 8, &shortStream, &shortLength), 0);
  std::vector<std::vector<unsigned char>> streams = {
      {0x1F, 0x8B, 0x08},                                 // not this format
      {},                                                 // nothing
      std::vector<unsigned char>(shortStream, shortStream + shortLength),  // 8 bytes only
  };
  free(shortStream);
  for (auto& s : streams) {
    CompBitmap record{static_cast<int32_t>(s.size()), s.data()};
    testing::internal::CaptureStderr();
    bm_errno = 0;
    EXPECT_EQ(bm_CreateBitmapFromCompBitmap(&record), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bm_errno, EINVAL);
  }
  bm_errno = 0;
  EXPECT_EQ(bm_CreateBitmapFromCompBitmap(nullptr), nullptr);
  EXPECT_EQ(bm_errno, EINVAL);
}

TEST(BmErrno, BelongsToTheThreadThatMadeTheCall) {
  bm_errno = 0;
  std::thread([] { EXPECT_EQ(bm_CreateBitmap(100000, 100000), nullptr); EXPECT_EQ(bm_errno, EOVERFLOW); })
      .join();
  EXPECT_EQ(bm_errno, 0);
}

struct LuminanceCase {
  uint16_t r, g, b;
  int grey;
};

TEST(Luminance, WeighsTheChannelsAndTruncates) {
  const LuminanceCase cases[] = {
      {0, 0, 0, 0},
      {65535, 65535, 65535, 255},
      {65535, 0, 0, 76},    // 299 * 65535 / 256000
      {0, 65535, 0, 150},   // 587 * 65535 / 256000
      {0, 0, 65535, 29},    // 114 * 65535 / 256000
      {32896, 32896, 32896, 128},
      {257, 257, 257, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(bm_Luminance(c.r, c.g, c.b), c.grey) << c.r << "," << c.g << "," << c.b;
}

}  // namespace
