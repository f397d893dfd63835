// The page record: an empty page, its palettes, freeing it, its device
// bitmap, and the messages of the kit's refusals.
#include <gtest/gtest.h>

#include "legacy/client/shared/page_bitmap.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/testing/scripted_responder.h"

namespace zt::client {
namespace {

using namespace zt::imaging;
using namespace zt::ui;

// Asks for a single entry; the returned count of 1 confirms that the palette has that index.
PALETTEENTRY EntryOf(HPALETTE palette, UINT index) {
  PALETTEENTRY e;
  EXPECT_EQ(GetPaletteEntries(palette, index, 1, &e), 1u);
  return e;
}

TEST(PageBitmapTest, AnEmptyPageIsWhiteAndOwnsTheBlackAndWhitePalette) {
  BITMAPHANDLE b;
  b.Width = 99;  // whatever was in the record goes
  ASSERT_EQ(CreateEmptyBitmap(&b, 1728, 2287), 1);
  EXPECT_EQ(b.Width, 1728);
  EXPECT_EQ(b.Height, 2287);
  EXPECT_EQ(b.BitsPerPixel, 1);
  EXPECT_EQ(b.Flags & (BITMAP_ALLOCATED | BITMAP_OWNS_PALETTE), BITMAP_ALLOCATED | BITMAP_OWNS_PALETTE);
  ASSERT_NE(b.hPalette, nullptr);
  // Asked for no entries and given no buffer, the call returns the size of the palette.
  EXPECT_EQ(GetPaletteEntries(b.hPalette, 0, 0, nullptr), 2u);
  EXPECT_EQ(EntryOf(b.hPalette, 0).peRed, 255) << "white at index 0";
  EXPECT_EQ(EntryOf(b.hPalette, 1).peRed, 0) << "black at index 1";
  // 1728 pixels at one bit each are 216 bytes. The first, a middle and the last row are looked at.
  std::vector<unsigned char> row(216);
  L_AccessBitmap(&b);
  for (const int y : {0, 1000, 2286}) {
    L_GetBitmapRow(&b, row.data(), y, 216);
    EXPECT_EQ(std::count(row.begin(), row.end(), 0), 216) << "white paper in row " << y;
  }
  L_ReleaseBitmap(&b);
  // The handle is kept aside because FreeBitmap() clears the field. Deleting it again must then
  // fail, which proves that the page owned its palette and took it along.
  const HPALETTE palette = b.hPalette;
  EXPECT_EQ(FreeBitmap(&b), 1);
  EXPECT_EQ(b.Data, nullptr);
  EXPECT_EQ(b.hPalette, nullptr);
  EXPECT_FALSE(DeleteObject(palette)) << "deleted with the page";
  EXPECT_EQ(FreeBitmap(nullptr), 0);
  EXPECT_EQ(CreateEmptyBitmap(nullptr, 10, 10), 0) << "no record, no message";
}

// The entries are black or white, so one colour channel is enough to tell them apart.
TEST(PageBitmapTest, TheTwoPalettesAreEachOthersOrder) {
  HPALETTE bw = CreateBWPalette(), wb = CreateWBPalette();
  EXPECT_EQ(EntryOf(bw, 0).peGreen, 255);
  EXPECT_EQ(EntryOf(bw, 1).peGreen, 0);
  EXPECT_EQ(EntryOf(wb, 0).peBlue, 0);
  EXPECT_EQ(EntryOf(wb, 1).peBlue, 255);
  EXPECT_TRUE(DeleteObject(bw));
  EXPECT_TRUE(DeleteObject(wb));
}

TEST(PageBitmapTest, TheKitsRefusalsShowTheirMessages) {
  ui::testing::ScriptedResponder boxes;
  // Each box is scripted before the call that shows it, and the count at the end proves that both
  // appeared.
  boxes.ExpectBox("Error L_InitBitmap()", MB_OK, IDOK);
  BITMAPHANDLE b;
  EXPECT_EQ(CreateEmptyBitmap(&b, 0, 10), 0);
  boxes.ExpectBox("Error L_InitBitmap()", MB_OK, IDOK);
  EXPECT_EQ(CreateEmptyBitmap(&b, 100000, 100000), 0) << "beyond the kit's size";
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST(PageBitmapTest, TheDeviceBitmapIsBlackOnThePagesInk) {
  BITMAPHANDLE b;
  ASSERT_EQ(CreateEmptyBitmap(&b, 20, 3), 1);
  // The third byte covers pixels 16 to 23 from the highest bit down, so 0x10 is pixel 16 + 3 = 19.
  // Twenty pixels need three bytes, and the fourth only fills the row up.
  unsigned char row[4] = {0x80, 0x00, 0x10, 0};  // pixels 0 and 19 black
  L_AccessBitmap(&b);
  L_PutBitmapRow(&b, row, 1, 4);
  L_ReleaseBitmap(&b);
  HBITMAP device = ConvertLeadToDDB(&b);
  ASSERT_NE(device, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP before = SelectObject(dc, device);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 19, 1), RGB(0, 0, 0));
  // A white pixel beside the ink and one in the row above it show that neither the bits nor the
  // rows are shifted.
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  // The earlier bitmap is selected back first, because GDI does not delete a bitmap that is still
  // selected into a device context.
  SelectObject(dc, before);
  DeleteDC(dc);
  DeleteObject(device);
  EXPECT_EQ(ConvertLeadToDDB(nullptr), nullptr);
  FreeBitmap(&b);

  // Wider than a device bitmap can be.
  ui::testing::ScriptedResponder boxes;
  boxes.ExpectBox("Error CreateBitmapIndirect()", MB_OK, IDOK);
  // The kit itself accepts 70000 pixels, so the page is made without a message, and the one
  // scripted box belongs to the conversion.
  ASSERT_EQ(CreateEmptyBitmap(&b, 70000, 1), 1);
  EXPECT_EQ(ConvertLeadToDDB(&b), nullptr);
  // The failed conversion leaves the page with its owner, who still has to free it.
  FreeBitmap(&b);
}

}  // namespace
}  // namespace zt::client
