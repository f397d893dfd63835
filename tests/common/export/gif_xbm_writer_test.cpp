/*
 * Writes bitmaps as GIF and XBM files and checks them by decoding both through ImageMagick, by
 * comparing XBM text, and by provoking failures. Both writers return -1 on failure, but the tests
 * look for the reason in different places: on standard error for GIF, in bm_errno for XBM.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "common/export/gif_writer.h"
#include "common/export/xbm_writer.h"
#include "tests/common/export/export_fixture.h"

namespace {

struct SizeCase {
  const char* name;
  int width;
  int height;
};

class BitmapImages : public ExportTest, public testing::WithParamInterface<SizeCase> {};

// Rows start at their own first byte; padding bits right of the width are
// never drawn, even when set.
TEST_P(BitmapImages, GifAndXbmDecodeToTheBitmapPixels) {
  const SizeCase& c = GetParam();
  BitmapHolder page(MakeTextPage(c.width, c.height));
  const int rowBytes = (c.width + 7) / 8;
  if (c.width % 8 != 0) {
    // The highest bit of a row's last byte is its rightmost pixel, so it is padding whenever the
    // width is not a multiple of 8. At width 1727 it is the one padding bit, at width 3 one of
    // five.
    for (int y = 0; y < c.height; ++y) page.get()->bits[y * rowBytes + rowBytes - 1] |= 0x80;
  }
  std::string gif = PathOf("page.gif");
  std::string xbm = PathOf("page.xbm");
  ASSERT_EQ(WriteGif(page.get(), gif.c_str()), 0);
  ASSERT_EQ(WriteXbm(page.get(), xbm.c_str()), 0);
  PagePixels expected = PixelsOf(page.get());
  EXPECT_EQ(Decode(gif), expected);
  EXPECT_EQ(Decode(xbm), expected);
}

// 1727 leaves one padding bit, 1728 fills its last byte and skips the padding step, and 3 is
// narrower than one byte.
INSTANTIATE_TEST_SUITE_P(Sizes, BitmapImages,
                         testing::Values(SizeCase{"OddWidth", 1727, 10}, SizeCase{"FaxPage", 1728, 2286},
                                         SizeCase{"Narrow", 3, 5}),
                         [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST_F(ExportTest, XbmTextListsEveryByteSixteenToALine) {
  BitmapHolder page(bm_CreateBitmap(20, 6));  // 3 bytes a row, 18 bytes
  // The largest value is 17 * 15 = 255, so all 18 values fit a byte and differ. Sixteen go on the
  // first line and two on the second.
  for (int i = 0; i < 18; ++i) page.get()->bits[i] = static_cast<unsigned char>(i * 15);
  std::string path = PathOf("small.xbm");
  ASSERT_EQ(WriteXbm(page.get(), path.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(path),
            "#define bitmap_width 20\n"
            "#define bitmap_height 6\n"
            "static unsigned char bitmap_bits[] = {\n"
            "0x00,0x0f,0x1e,0x2d,0x3c,0x4b,0x5a,0x69,0x78,0x87,0x96,0xa5,0xb4,0xc3,0xd2,0xe1,\n"
            "0xf0,0xff};\n");
}

TEST_F(ExportTest, XbmOfAFaxPageNamesItsSize) {
  BitmapHolder page(bm_CreateFaxPage());
  std::string path = PathOf("fax.xbm");
  ASSERT_EQ(WriteXbm(page.get(), path.c_str()), 0);
  std::string text = ReadFileBytes(path);
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("#define bitmap_width 1728\n#define bitmap_height 2286\n", 0), 0u);
}

TEST_F(ExportTest, WritersReportFilesTheyCannotCreate) {
  BitmapHolder page(MakeTextPage(16, 4));
  std::string missing = PathOf("missing/page");
  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteGif(page.get(), missing.c_str()), -1);
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("fopen : No such file or directory"), std::string::npos) << messages;
  EXPECT_EQ(WriteXbm(page.get(), missing.c_str()), -1);
  EXPECT_EQ(bm_errno, ENOENT);

  // Fetching the captured text ended the first capture, so the second GIF failure needs a new one.
  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteGif(page.get(), "/dev/full"), -1);
  messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("gdImageGif : "), std::string::npos) << messages;
  EXPECT_EQ(WriteXbm(page.get(), "/dev/full"), -1);
}

TEST_F(ExportTest, GifRefusesABitmapWithoutPixels) {
  // With no pixels the image cannot be created, and the message names that step rather than the
  // file.
  BitmapHolder empty(bm_CreateBitmap(0, 0));
  testing::internal::CaptureStderr();
  EXPECT_EQ(WriteGif(empty.get(), PathOf("empty.gif").c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("gdImageCreate "), std::string::npos);
}

}  // namespace
