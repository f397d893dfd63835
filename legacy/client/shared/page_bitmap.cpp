// The page record's life, its palettes and its device bitmap.
#include <cstring>
#include <vector>

#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/framework.h"

using namespace zt::imaging;
using zt::ui::HBITMAP;
using zt::ui::HPALETTE;
using zt::ui::PALETTEENTRY;

namespace {

// LOGPALETTE declares room for one entry, so the second must follow it directly in memory. 0x300
// is the palette version and 2 the entry count.
HPALETTE TwoEntryPalette(PALETTEENTRY first, PALETTEENTRY second) {
  // The header and both entries in one block, as the description is read.
  struct {
    zt::ui::LOGPALETTE header;
    PALETTEENTRY more;
  } block{{0x300, 2, {first}}, second};
  // Padding between the two members would make CreatePalette read a wrong second colour; this
  // stops the build instead.
  static_assert(sizeof block == sizeof(zt::ui::LOGPALETTE) + sizeof(PALETTEENTRY));
  return zt::ui::CreatePalette(&block.header);
}

constexpr PALETTEENTRY kWhite{255, 255, 255, 0};
constexpr PALETTEENTRY kBlack{0, 0, 0, 0};

}  // namespace

HPALETTE CreateBWPalette() {
  ZT_TRACE_METHOD("CreateBWPalette");
  return TwoEntryPalette(kWhite, kBlack);
}

HPALETTE CreateWBPalette() {
  ZT_TRACE_METHOD("CreateWBPalette");
  return TwoEntryPalette(kBlack, kWhite);
}

// The record is overwritten without freeing what it held, so a caller reusing one must call
// FreeBitmap first.
int CreateEmptyBitmap(BITMAPHANDLE* bitmap, int width, int height) {
  ZT_TRACE_METHOD("CreateEmptyBitmap");
  if (!bitmap) return 0;
  *bitmap = BITMAPHANDLE{};
  if (L_InitBitmap(bitmap, width, height, 1) != zt::imaging::SUCCESS) {
    zt::ui::AfxMessageBox(kMsgInitBitmap);
    return 0;
  }
  if (L_AllocateBitmap(bitmap, 1) != zt::imaging::SUCCESS) {
    zt::ui::AfxMessageBox(kMsgAllocateBitmap);
    return 0;
  }
  bitmap->hPalette = CreateBWPalette();
  // The flag is set only for a palette that exists; FreeBitmap deletes the palette by this flag
  // alone.
  if (bitmap->hPalette) bitmap->Flags |= BITMAP_OWNS_PALETTE;
  if (L_FillBitmap(bitmap, zt::ui::RGB(255, 255, 255)) != zt::imaging::SUCCESS) zt::ui::AfxMessageBox(kMsgBitmapLibrary);
  return 1;
}

int FreeBitmap(BITMAPHANDLE* bitmap) {
  if (!bitmap) {
    TTrace.tracePrintf(__FILE__, __LINE__, "FreeBitmap", T_TRACE::kExit, "--> FreeBitmap() Invalid Pointer");
    return 0;
  }
  ZT_TRACE_METHOD("FreeBitmap");
  // A palette without the owner flag belongs to someone else and is left alone, handle included.
  if ((bitmap->Flags & BITMAP_OWNS_PALETTE) && bitmap->hPalette) zt::ui::DeleteObject(bitmap->hPalette);
  if (bitmap->Flags & BITMAP_OWNS_PALETTE) bitmap->hPalette = nullptr;
  bitmap->Flags &= ~BITMAP_OWNS_PALETTE;
  if (bitmap->hBitmap) zt::ui::DeleteObject(bitmap->hBitmap);
  // Cleared handles and flags keep a second call from deleting the same objects again.
  bitmap->hBitmap = nullptr;
  bitmap->Flags &= ~BITMAP_DDB_HELD;
  L_FreeBitmap(bitmap);
  return 1;
}

// Copies the rows out of the kit's bitmap, inverting them when index 1 is dark. A record that is
// not an allocated 1-bit page gives null without a message.
HBITMAP ConvertLeadToDDB(BITMAPHANDLE* bitmap) {
  ZT_TRACE_METHOD("ConvertLeadToDDB");
  if (!bitmap || bitmap->BitsPerPixel != 1 || !(bitmap->Flags & BITMAP_ALLOCATED) || !bitmap->Data) return nullptr;
  // Device bitmaps have a set bit white: the page's black 1 bits flip.
  bool one_is_black = true;
  PALETTEENTRY entry;
  // The palette's entry 1 decides what a set bit means; with no palette, or an entry that cannot
  // be read, 1 counts as black.
  if (bitmap->hPalette && zt::ui::GetPaletteEntries(bitmap->hPalette, 1, 1, &entry) == 1)
    one_is_black = L_Luminance(zt::ui::RGB(entry.peRed, entry.peGreen, entry.peBlue)) < kDarkBelow;
  // Device bitmap rows are padded to 16 bits: a width of 16 takes 2 bytes, a width of 17 takes (17
  // + 15) / 16 * 2 = 4.
  const int stride = (bitmap->Width + 15) / 16 * 2;
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * static_cast<size_t>(bitmap->Height));
  L_AccessBitmap(bitmap);
  for (int y = 0; y < bitmap->Height; ++y) {
    unsigned char* row = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
    L_GetBitmapRow(bitmap, row, y, stride);
    if (one_is_black)
      for (int i = 0; i < stride; ++i) row[i] = static_cast<unsigned char>(~row[i]);
  }
  L_ReleaseBitmap(bitmap);
  zt::ui::BITMAP description;
  description.bmWidth = bitmap->Width;
  description.bmHeight = bitmap->Height;
  description.bmWidthBytes = stride;
  description.bmBits = rows.data();
  HBITMAP device = zt::ui::CreateBitmapIndirect(&description);
  if (!device) zt::ui::AfxMessageBox(kMsgCreateBitmap);
  return device;
}

// 0x11223344 becomes 0x44332211. The value is cut to 32 bits first, so upper bits of a 64-bit long
// neither count nor shift in.
unsigned long longreverse(unsigned long value) {
  const auto v = static_cast<uint32_t>(value);
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
