// Palettes: selection gives back the one before, realizing maps nothing on
// true-colour screens, entries read back, and a selected palette stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/dialog/gdi.h"
#include "platform/ui/dialog/palettes.h"

namespace zt::ui {
namespace {

// A palette of the entries, made from one block as the description asks.
HPALETTE PaletteOf(const std::vector<PALETTEENTRY>& entries) {
  // The description is a header of two WORDs followed by the entries. The header is as large as
  // one PALETTEENTRY, 4 bytes, so one extra element makes room for it: two entries take 12 bytes.
  std::vector<PALETTEENTRY> block(entries.size() + 1);
  const WORD header[2] = {0x300, static_cast<WORD>(entries.size())};
  std::memcpy(block.data(), header, sizeof header);
  // The entries start right behind the header, which fills element 0.
  std::copy(entries.begin(), entries.end(), block.begin() + 1);
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
}

TEST(PalettesTest, SelectingAndRealizingGiveBackThePaletteBeforeAndReadBack) {
  HPALETTE two = PaletteOf({{255, 255, 255, 0}, {0, 0, 0, 0}});
  ASSERT_NE(two, nullptr);
  PALETTEENTRY read[3] = {};
  EXPECT_EQ(GetPaletteEntries(two, 0, 0, nullptr), 2u) << "its size";
  // Asking for three of two entries gives the two there are.
  EXPECT_EQ(GetPaletteEntries(two, 0, 3, read), 2u);
  EXPECT_EQ(read[0].peRed, 255);
  EXPECT_EQ(read[1].peGreen, 0);
  // The entry is written to the start of the buffer, not at its own index: read[0] held white
  // until now, and its blue goes from 255 to 0.
  EXPECT_EQ(GetPaletteEntries(two, 1, 1, read), 1u);
  EXPECT_EQ(read[0].peBlue, 0);
  // The last index is 1, so a start at 2 is past the end.
  EXPECT_EQ(GetPaletteEntries(two, 2, 1, read), 0u);

  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(SelectPalette(dc, two, TRUE), stock) << "a new context holds the stock palette";
  // The result counts the entries mapped; 0 is a success here, unlike the GDI_ERROR that a null
  // context gives below.
  EXPECT_EQ(RealizePalette(dc), 0u) << "nothing to map on a true-colour screen";
  // Refused through the typed handle and the general one alike.
  EXPECT_FALSE(DeleteObject(two)) << "a context holds it";
  EXPECT_FALSE(DeleteObject(static_cast<HGDIOBJ>(two)));
  EXPECT_EQ(SelectPalette(dc, stock, FALSE), two);
  EXPECT_EQ(SelectPalette(dc, two, FALSE), stock);
  // Leaves the stock palette selected, without which the deletion below would be refused.
  EXPECT_EQ(SelectPalette(dc, stock, FALSE), two);
  EXPECT_TRUE(DeleteObject(two)) << "deselected";
  EXPECT_EQ(SelectPalette(dc, two, FALSE), nullptr) << "stale";
  EXPECT_EQ(GetPaletteEntries(two, 0, 1, read), 0u);
  // Reports success although nothing is deleted.
  EXPECT_TRUE(DeleteObject(stock)) << "the stock palette stays";
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
  DeleteDC(dc);
}

TEST(PalettesTest, DeletingAContextLetsGoOfItsPalette) {
  HPALETTE one = PaletteOf({{1, 2, 3, 0}});
  HDC dc = CreateCompatibleDC(nullptr);
  SelectPalette(dc, one, FALSE);
  EXPECT_FALSE(DeleteObject(one));
  // No other palette was selected first: deleting the context is enough to free its palette for
  // deletion.
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(one));
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  // A palette without entries is refused, as is a null description.
  const LOGPALETTE none{0x300, 0, {}};
  EXPECT_EQ(CreatePalette(&none), nullptr);
}

TEST(PalettesTest, ABitmapDescriptionAndRowsHeldElsewhereDrawAsTheirOwn) {
  // Rows of 4 bytes for 10 pixels, a set bit white.
  unsigned char rows[2 * 4] = {0xFF, 0xC0, 0, 0, 0x00, 0x00, 0, 0};
  BITMAP description;
  description.bmWidth = 10;
  description.bmHeight = 2;
  // Ten pixels need only 2 bytes; the wider row shows that the given row length is used, so row 1
  // starts at byte 4.
  description.bmWidthBytes = 4;
  description.bmBits = rows;
  HBITMAP bitmap = CreateBitmapIndirect(&description);
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  // Pixel 9 is the second bit of the row's second byte, set in 0xC0.
  EXPECT_EQ(GetPixel(dc, 9, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 9, 1), RGB(0, 0, 0));
  DeleteDC(dc);
  DeleteObject(bitmap);
  struct Refused {
    LONG width, height, width_bytes;
    WORD planes, bits;
  };
  // Each differs from the accepted description in one field: an odd row length, a row too short
  // for ten pixels, two planes, 8 bits a pixel, and no width.
  for (const Refused& r : {Refused{10, 2, 3, 1, 1}, Refused{10, 2, 1, 1, 1}, Refused{10, 2, 4, 2, 1},
                           Refused{10, 2, 4, 1, 8}, Refused{0, 2, 4, 1, 1}}) {
    BITMAP bad = description;
    bad.bmWidth = r.width, bad.bmHeight = r.height, bad.bmWidthBytes = r.width_bytes;
    bad.bmPlanes = r.planes, bad.bmBitsPixel = r.bits;
    EXPECT_EQ(CreateBitmapIndirect(&bad), nullptr) << r.width_bytes << " " << r.planes << " " << r.bits;
  }

  // A context over rows its maker holds, a set bit black: drawing changes them.
  unsigned char held[2 * 2] = {0x80, 0, 0, 0};
  // The context draws straight into the array, so the array has to outlive it.
  HDC over = CreateMemoryDCOnRows(9, 2, 2, TRUE, held);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(GetPixel(over, 0, 0), RGB(0, 0, 0));
  SetPixel(over, 8, 1, RGB(0, 0, 0));
  EXPECT_TRUE(DeleteDC(over));
  // Row 1 starts at byte 2 and pixel 8 is the top bit of the next byte, hence 0x80 in byte 3.
  EXPECT_EQ(held[3], 0x80) << "pixel 8 of row 1";
  EXPECT_EQ(held[0], 0x80) << "the rows stay";
}

}  // namespace
}  // namespace zt::ui
