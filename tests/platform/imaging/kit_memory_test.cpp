// The record's life: sizes and depths, allocation, counted access around
// rows, fills, copies, and colour reduction with the base library's
// luminance.
#include <gtest/gtest.h>

#include <vector>

#include "common/bitmap/bitmap.h"
#include "tests/platform/imaging/kit_pictures.h"

namespace zt::imaging {
namespace {

using testing::BitmapOf;
using testing::Picture;
using testing::PictureOf;

// Setting up a handle computes the row length but takes no memory; that is left to
// L_AllocateBitmap.
TEST(KitMemoryTest, InitTakesTheKitsSizesAndDepthsOnly) {
  struct Case {
    int width, height, bits;
    int result;
    int bytes_per_line;
  };
  // Rows are padded to a multiple of 4 bytes: 13 pixels at 4 bits are 52 bits, so 7 bytes, stored
  // as 8; at 24 bits they are 39 bytes, stored as 40; 1728 bits are 216 bytes and need no padding.
  // All zeros is accepted as an empty bitmap, while one zero side is not. The last case would need
  // 30,000,000,000 bytes, more than 32 bits can count.
  const Case cases[] = {
      {0, 0, 0, SUCCESS, 0},     {1728, 2287, 1, SUCCESS, 216}, {1, 1, 1, SUCCESS, 4},
      {13, 7, 4, SUCCESS, 8},    {13, 7, 8, SUCCESS, 16},       {13, 7, 24, SUCCESS, 40},
      {13, 7, 2, ERROR_INV_PARAMETER, 0}, {0, 7, 1, ERROR_INV_PARAMETER, 0},
      {7, -1, 1, ERROR_INV_PARAMETER, 0}, {100000, 100000, 24, ERROR_INV_PARAMETER, 0},
  };
  for (const Case& c : cases) {
    BITMAPHANDLE b;
    EXPECT_EQ(L_InitBitmap(&b, c.width, c.height, c.bits), c.result) << c.width << "x" << c.height << "x" << c.bits;
    // The row length has a promised value only on success; the flag below must be clear after a
    // refusal too.
    if (c.result == SUCCESS) {
      EXPECT_EQ(b.BytesPerLine, c.bytes_per_line);
    }
    EXPECT_EQ(b.Flags & BITMAP_ALLOCATED, 0u);
  }
  EXPECT_EQ(L_InitBitmap(nullptr, 1, 1, 1), ERROR_NO_BITMAP);
  BITMAPHANDLE empty;
  L_InitBitmap(&empty, 0, 0, 0);
  EXPECT_EQ(L_AllocateBitmap(&empty, 1), ERROR_INV_PARAMETER) << "nothing to allocate";
}

// Follows one handle through its whole life, so the order of the lines matters: each expectation
// depends on the access count the earlier ones have left.
TEST(KitMemoryTest, RowsMoveOnlyBetweenAnAccessAndItsRelease) {
  BITMAPHANDLE b;
  ASSERT_EQ(L_InitBitmap(&b, 20, 3, 1), SUCCESS);
  ASSERT_EQ(L_AllocateBitmap(&b, 1), SUCCESS);
  EXPECT_EQ(b.Flags & BITMAP_ALLOCATED, BITMAP_ALLOCATED);
  // Twenty pixels fill two bytes and the top half of the third, so 0xF0 sets pixels 16 to 19 and
  // nothing beyond the row's end.
  unsigned char row[8] = {0xA5, 0x0F, 0xF0, 0, 0, 0, 0, 0};
  EXPECT_EQ(L_PutBitmapRow(&b, row, 1, 3), ERROR_NOT_ACCESSED);
  EXPECT_EQ(L_ReleaseBitmap(&b), ERROR_NOT_ACCESSED) << "nothing to release";
  ASSERT_EQ(L_AccessBitmap(&b), SUCCESS);
  // Accesses nest: the second raises the count to 2, and it takes two releases to get back to 0.
  ASSERT_EQ(L_AccessBitmap(&b), SUCCESS);
  EXPECT_EQ(b.AccessCount, 2);
  EXPECT_EQ(L_PutBitmapRow(&b, row, 1, 3), 3);
  unsigned char back[8] = {};
  // Asks for 8 bytes but a row is 4 long, 3 used and 1 of padding. The return value is the number
  // of bytes moved.
  EXPECT_EQ(L_GetBitmapRow(&b, back, 1, 8), 4) << "at most a row";
  EXPECT_EQ(back[0], 0xA5);
  EXPECT_EQ(back[2], 0xF0);
  // Rows run from 0 to 2. The bitmap is accessed at this point, so the error comes from the
  // argument and not from the access rule.
  EXPECT_EQ(L_GetBitmapRow(&b, back, 3, 4), ERROR_INV_PARAMETER) << "past the last row";
  EXPECT_EQ(L_GetBitmapRow(&b, back, -1, 4), ERROR_INV_PARAMETER);
  EXPECT_EQ(L_GetBitmapRow(&b, nullptr, 0, 4), ERROR_INV_PARAMETER);
  EXPECT_EQ(L_ReleaseBitmap(&b), SUCCESS);
  EXPECT_EQ(L_ReleaseBitmap(&b), SUCCESS);
  EXPECT_EQ(b.AccessCount, 0);
  EXPECT_EQ(L_FreeBitmap(&b), SUCCESS);
  EXPECT_EQ(b.Data, nullptr);
  EXPECT_EQ(b.Flags & BITMAP_ALLOCATED, 0u);
  EXPECT_EQ(L_AccessBitmap(&b), ERROR_NO_BITMAP) << "freed";
}

TEST(KitMemoryTest, FillAndCopyGiveTheSamePictureInTheirOwnMemory) {
  BITMAPHANDLE b = BitmapOf({".....", "....."});
  ASSERT_EQ(L_FillBitmap(&b, zt::ui::RGB(0, 0, 0)), SUCCESS);
  EXPECT_EQ(PictureOf(b), (Picture{"#####", "#####"}));
  ASSERT_EQ(L_FillBitmap(&b, zt::ui::RGB(255, 255, 255)), SUCCESS);
  EXPECT_EQ(PictureOf(b), (Picture{".....", "....."}));
  // The copy's handle needs no setting up first; L_CopyBitmap fills it in and gives it memory that
  // has to be freed separately.
  BITMAPHANDLE copy;
  ASSERT_EQ(L_CopyBitmap(&copy, &b), SUCCESS);
  EXPECT_NE(copy.Data, b.Data);
  // Changes the source after the copy, which would show in the copy if the two shared their
  // pixels.
  L_InvertBitmap(&b);
  EXPECT_EQ(PictureOf(copy), (Picture{".....", "....."})) << "the copy is its own";
  L_FreeBitmap(&copy);
  L_FreeBitmap(&b);
}

TEST(KitMemoryTest, LuminanceWeighsAsTheBaseLibraryDoes) {
  const COLORREF colours[] = {zt::ui::RGB(0, 0, 0),     zt::ui::RGB(255, 255, 255), zt::ui::RGB(255, 0, 0),
                              zt::ui::RGB(0, 255, 0),   zt::ui::RGB(0, 0, 255),     zt::ui::RGB(127, 128, 129),
                              zt::ui::RGB(200, 30, 90), zt::ui::RGB(10, 250, 3)};
  for (const COLORREF c : colours) {
    // Widens 8 bits to the 16 that bm_Luminance takes. Multiplying by 257 maps 0 to 0 and 255 to
    // 65535 exactly, where a shift by 8 would stop at 65280. A COLORREF keeps red in its lowest
    // byte, then green, then blue.
    const auto channel = [&](int shift) { return static_cast<uint16_t>(((c >> shift) & 0xFF) * 257); };
    EXPECT_EQ(L_Luminance(c), bm_Luminance(channel(0), channel(8), channel(16))) << std::hex << c;
  }
}

TEST(KitMemoryTest, ReductionMakesDarkPixelsTheDarkerEntry) {
  // Grey levels 0, 100, 127, 128, 200, 255 in an 8-bit picture.
  BITMAPHANDLE grey;
  ASSERT_EQ(L_InitBitmap(&grey, 6, 1, 8), SUCCESS);
  ASSERT_EQ(L_AllocateBitmap(&grey, 1), SUCCESS);
  // Six pixels and two bytes of padding; the final zeros are not pixels.
  const unsigned char levels[8] = {0, 100, 127, 128, 200, 255, 0, 0};
  L_AccessBitmap(&grey);
  L_PutBitmapRow(&grey, levels, 0, 8);
  L_ReleaseBitmap(&grey);
  // The limit lies between 127 and 128: 0, 100 and 127 become black, 128, 200 and 255 white.
  const Picture expected = {"###..."};

  BITMAPHANDLE target;
  // Black stands first here, so black pixels are stored as 0, the reverse of a bitmap without a
  // palette, where a set bit is black.
  const PALETTEENTRY black_white[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  ASSERT_EQ(L_ColorResolution(&target, &grey, 1, black_white, 2), SUCCESS);
  EXPECT_EQ(target.BitsPerPixel, 1);
  EXPECT_EQ(PictureOf(target), expected) << "through the target's palette";
  unsigned char bits[4] = {};
  L_AccessBitmap(&target);
  L_GetBitmapRow(&target, bits, 0, 4);
  L_ReleaseBitmap(&target);
  // 0x1C is 00011100: pixels 0 to 2 are 0, pixels 3 to 5 are 1, and the last two bits lie outside
  // the row.
  EXPECT_EQ(bits[0], 0x1C) << "dark pixels take index 0, the black entry";
  L_FreeBitmap(&target);
  EXPECT_EQ(target.hPalette, nullptr) << "its own palette went with it";

  // No palette is handed in this time, yet the same picture must come out.
  ASSERT_EQ(L_ReduceBitmap(&grey, 1), SUCCESS);
  EXPECT_EQ(PictureOf(grey), expected) << "in place: 1 is black";
  EXPECT_EQ(L_ColorResolution(&target, &grey, 4, nullptr, 0), ERROR_INV_PARAMETER);
  L_FreeBitmap(&grey);

  BITMAPHANDLE colour = BitmapOf({"#.#"}, 24);
  ASSERT_EQ(L_ReduceBitmap(&colour, 1), SUCCESS);
  EXPECT_EQ(PictureOf(colour), (Picture{"#.#"}));
  L_FreeBitmap(&colour);
}

}  // namespace
}  // namespace zt::imaging
