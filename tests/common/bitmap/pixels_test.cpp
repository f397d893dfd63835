// Pixel and row operations, and the blank-row counters.
#include <gtest/gtest.h>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_pixels.h"

namespace {

// Twenty pixels take 3 bytes a row, with 4 padding bits in the last, so the five rows fill bits[0]
// to bits[14]. The byte offsets in the tests rest on this.
class Pixels : public testing::Test {
 protected:
  void SetUp() override { b_ = bm_CreateBitmap(20, 5); }
  void TearDown() override { bm_FreeBitmap(b_); }
  Bitmap* b_ = nullptr;
};

TEST_F(Pixels, LeftmostPixelIsTheLeastSignificantBit) {
  struct Case {
    int32_t x, y;
    int byte;
    unsigned char value;
  };
  // The byte is y * 3 + x / 8 and the bit is x % 8. For (17,4) that is byte 14 and bit 1, value
  // 0x02.
  const Case cases[] = {{0, 0, 0, 0x01}, {7, 0, 0, 0x80}, {8, 0, 1, 0x01}, {19, 0, 2, 0x08},
                        {3, 1, 3 + 0, 0x08}, {17, 4, 4 * 3 + 2, 0x02}};
  for (const Case& c : cases) {
    bm_SetPixel(b_, c.x, c.y);
    EXPECT_EQ(b_->bits[c.byte], c.value) << c.x << "," << c.y;
    EXPECT_NE(bm_GetPixel(b_, c.x, c.y), 0);
    // Clearing leaves the page blank for the next case, which compares a whole byte.
    bm_ClearPixel(b_, c.x, c.y);
    EXPECT_EQ(b_->bits[c.byte], 0);
  }
}

TEST_F(Pixels, CheckedOperationsIgnoreEverythingOutside) {
  // Column 20 still has a padding bit in its row, and row 5 would start at bits[15], just after
  // the image. Both must be refused although memory exists there.
  const std::pair<int32_t, int32_t> outside[] = {{-1, 0}, {0, -1}, {20, 0}, {0, 5}, {-100000, 100000}};
  for (auto [x, y] : outside) {
    bm_SetPixel(b_, x, y);
    bm_PutPixel(b_, x, y, 1);
    EXPECT_EQ(bm_GetPixel(b_, x, y), 0);
  }
  EXPECT_EQ(bm_CountBlankLinesTop(b_, 100), 5) << "a write outside landed in the page";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b_->bits[15 + i], 0) << "trailing byte " << i;
}

TEST_F(Pixels, PutWritesFromAValueAndTheFamiliesAgree) {
  // A non-zero value sets the pixel, not just 1.
  bm_PutPixel(b_, 4, 2, 7);
  EXPECT_NE(bm_GetPixelFast(b_, 4, 2), 0);
  EXPECT_NE(bm_GetRowPixel(bm_RowOf(b_, 2), 4), 0);
  bm_PutPixelFast(b_, 4, 2, 0);
  EXPECT_EQ(bm_GetPixel(b_, 4, 2), 0);
  // The row pointer refers to the page's own storage, so changes made through it show up in the
  // checked reads.
  unsigned char* row = bm_RowOf(b_, 3);
  bm_SetRowPixel(row, 9);
  EXPECT_NE(bm_GetPixel(b_, 9, 3), 0);
  bm_PutRowPixel(row, 10, 1);
  bm_ClearRowPixel(row, 9);
  EXPECT_EQ(bm_GetPixel(b_, 9, 3), 0);
  EXPECT_NE(bm_GetPixel(b_, 10, 3), 0);
  bm_SetPixelFast(b_, 0, 4);
  bm_ClearPixelFast(b_, 10, 3);
  // Byte 12 is the start of row 4. Byte 10 holds pixels 8 to 15 of row 3, where 9 and 10 were both
  // set and cleared again.
  EXPECT_EQ(b_->bits[12], 0x01);
  EXPECT_EQ(b_->bits[10], 0x00);
}

TEST(BlankLines, CountFromEitherEdgeUpToTheLimit) {
  Bitmap* page = bm_CreateFaxPage();
  EXPECT_EQ(bm_CountBlankLinesTop(page, 100), 100);
  EXPECT_EQ(bm_CountBlankLinesTop(page, 5000), 2286);
  EXPECT_EQ(bm_CountBlankLinesBottom(page, 5000), 2286);
  EXPECT_EQ(bm_CountBlankLinesTop(page, 0), 0);
  EXPECT_EQ(bm_CountBlankLinesTop(page, -3), 0);
  bm_SetPixel(page, 1727, 40);    // the last pixel of a row counts
  bm_SetPixel(page, 3, 2200);
  EXPECT_EQ(bm_CountBlankLinesTop(page, 5000), 40);
  // Rows count from 0, so 2201 rows end with row 2200 and 85 blank ones lie below it.
  EXPECT_EQ(bm_CountBlankLinesBottom(page, 5000), 2286 - 2201);
  EXPECT_EQ(bm_CountBlankLinesBottom(page, 10), 10);
  bm_FreeBitmap(page);
}

TEST(BlankLines, RowsOfOddLengthAreComparedWhole) {
  // These widths give rows of 1, 2, 3 and 5 bytes. The black pixel sits in the last byte, which a
  // count that skipped the tail of a row would miss.
  for (int32_t width : {1, 9, 17, 33}) {
    Bitmap* b = bm_CreateBitmap(width, 4);
    bm_SetPixel(b, width - 1, 1);
    EXPECT_EQ(bm_CountBlankLinesTop(b, 10), 1) << width;
    EXPECT_EQ(bm_CountBlankLinesBottom(b, 10), 2) << width;
    bm_FreeBitmap(b);
  }
}

}  // namespace
