// The user's barcode: its bars as zbarimg reads them, also at a fax's
// normal resolution, the digits it refuses, and the picture with the user
// id and the caption below the bars.
#include "legacy/client/shared/barcode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/bitmap/bitmap_pixels.h"
#include "tests/legacy/client/shared/barcode_reader.h"
#include "tests/platform/base/windows_folder.h"

namespace zt::client {
namespace {

using testing::KitInk;
using testing::ZbarRead;

constexpr const char* kCaption = "Bitte verwenden Sie bei Antworten diesen Barcode";

// The bars come as one malloc block, so std::free releases them, unlike the bitmaps the tests make
// themselves with bm_CreateBitmap() and give to bm_FreeBitmap().
struct BarsDeleter {
  void operator()(Bitmap* b) const { std::free(b); }
};
using Bars = std::unique_ptr<Bitmap, BarsDeleter>;

class BarcodeTest : public ::testing::Test {
 protected:
  // Gives a path in the fixture's own temporary folder, where ZbarRead() writes the pictures it
  // hands to zbarimg.
  std::string File(const char* name) const { return folder_.Path() + "/" + name; }
  zt::testing::WindowsFolder folder_;
};

// Interleaved 2 of 5 codes digits in pairs, which is why "123" is read back as "0123". Each case
// is read twice, once from all rows and once from every second row.
TEST_F(BarcodeTest, ZbarimgReadsTheDigitsAlsoAtNormalResolution) {
  struct Case {
    const char* digits;
    const char* read;
  } cases[] = {
      {"33464633", "I2/5:33464633"},
      {"123", "I2/5:0123"},  // an odd count gets its leading 0
      {"98765432109876543210", "I2/5:98765432109876543210"},
      {"4711  ", "I2/5:4711"},  // the field's blanks after the digits
  };
  for (const Case& c : cases) {
    Bars bars(CreateBarcodeBitmapFromString(c.digits, "bauer"));
    ASSERT_NE(bars, nullptr) << c.digits;
    EXPECT_EQ(bars->height, kBarcodeHeight);
    // The top and bottom rows stand for the whole height. On both sides kBarcodeQuietZone columns
    // must be white, because a reader needs that margin to find the start and the end of the code.
    for (int32_t y : {0, kBarcodeHeight - 1})
      for (int32_t x = 0; x < kBarcodeQuietZone; ++x) {
        EXPECT_FALSE(bm_GetPixel(bars.get(), x, y)) << "quiet zone on the left, " << c.digits;
        EXPECT_FALSE(bm_GetPixel(bars.get(), bars->width - 1 - x, y)) << "quiet zone on the right, " << c.digits;
      }
    EXPECT_TRUE(bm_GetPixel(bars.get(), kBarcodeQuietZone, 0)) << "the start's first bar";
    // The lambdas borrow this plain pointer, which stays valid because the bars live until the end
    // of the loop's round.
    const Bitmap* b = bars.get();
    EXPECT_EQ(ZbarRead(b->width, b->height, [b](int x, int y) { return bm_GetPixel(b, x, y) != 0; }, File("fine.pbm")),
              c.read);
    // Sent at normal resolution every other row is gone.
    EXPECT_EQ(ZbarRead(b->width, b->height / 2, [b](int x, int y) { return bm_GetPixel(b, x, 2 * y) != 0; },
                       File("normal.pbm")),
              c.read)
        << c.digits;
  }
}

// The last text has 21 digits, one more than the longest that the test above accepts. Blanks are
// dropped only after digits: alone or between digits they lead to a refusal.
TEST_F(BarcodeTest, AnythingButUpToTwentyDigitsIsRefused) {
  for (const char* digits : {"", "   ", "12a4", "12 34", "-12", "123456789012345678901"})
    EXPECT_EQ(CreateBarcodeBitmapFromString(digits, "bauer"), nullptr) << '"' << digits << '"';
  EXPECT_EQ(CreateBarcodeBitmapFromString(nullptr, "bauer"), nullptr);
  // Without bars there is no picture, so the result of a refused text can be passed straight on.
  EXPECT_EQ(ConvertBarcodeToLead(nullptr, nullptr, "bauer", kCaption), nullptr);
}

TEST_F(BarcodeTest, ThePictureHoldsTheBarsWithTheUserIdAndTheCaptionBelow) {
  Bars bars(CreateBarcodeBitmapFromString("33464633", "bauer"));
  ASSERT_NE(bars, nullptr);
  BITMAPHANDLE* picture = ConvertBarcodeToLead(nullptr, bars.get(), "bauer", kCaption);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->BitsPerPixel, 1);
  const int width = picture->Width;
  const int line = kFontCellHeight[kBarcodeFontSize];
  // From top to bottom: the bars, a gap, the user id, a gap, the caption and a last gap. That
  // makes three gaps and two text lines below the bars, the same sums as in top[] below.
  EXPECT_EQ(picture->Height, kBarcodeHeight + 2 * (kBarcodeLineGap + line) + kBarcodeLineGap);
  EXPECT_GE(width, bm_GetTextWidth(kBarcodeFontSize, 0, 0, kCaption));
  // Each line as the base library draws it, centred below the bars.
  const int32_t top[2] = {kBarcodeHeight + kBarcodeLineGap, kBarcodeHeight + 2 * kBarcodeLineGap + line};
  const char* texts[2] = {"bauer", kCaption};
  for (int i = 0; i < 2; ++i) {
    // The strip is as wide as the picture, so the comparison also covers the white to the left and
    // right of the text, and a text that is off centre by one pixel fails.
    Bitmap* expected = bm_CreateBitmap(width, line);
    ASSERT_NE(expected, nullptr);
    bm_DrawText(expected, (width - bm_GetTextWidth(kBarcodeFontSize, 0, 0, texts[i])) / 2, 0, kBarcodeFontSize, 0, 0,
                texts[i]);
    // The ink is counted as well, since two blank strips would also show no difference.
    int differing = 0, ink = 0;
    for (int y = 0; y < line; ++y)
      for (int x = 0; x < width; ++x) {
        differing += KitInk(*picture, x, top[i] + y) != (bm_GetPixel(expected, x, y) != 0);
        ink += bm_GetPixel(expected, x, y) != 0;
      }
    EXPECT_EQ(differing, 0) << texts[i];
    EXPECT_GT(ink, 0) << texts[i];
    bm_FreeBitmap(expected);
  }
  // The finished picture is read once more, because the text below must not keep the bars from
  // being recognised.
  EXPECT_EQ(ZbarRead(width, picture->Height, [picture](int x, int y) { return KitInk(*picture, x, y); },
                     File("picture.pbm")),
            "I2/5:33464633");
  // FreeBitmap() releases what the record holds, not the record itself, which came from new; so
  // the contents go first and the record after them.
  FreeBitmap(picture);
  delete picture;
}

}  // namespace
}  // namespace zt::client
