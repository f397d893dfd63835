// Colour reduction to 1 bit by luminance.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/imaging/pixels.h"

namespace zt::imaging {
namespace {

bool Dark(COLORREF colour) { return L_Luminance(colour) < kDarkBelow; }

// A new 1-bit picture of the source: a dark pixel gets the value dark.
int Reduce(BITMAPHANDLE& target, const BITMAPHANDLE& source, unsigned dark) {
  BITMAPHANDLE reduced = source;
  reduced.BitsPerPixel = 1;
  reduced.BytesPerLine = static_cast<int>(kit::RowBytesFor(source.Width, 1));
  reduced.Data = kit::NewPixels(reduced);
  if (!reduced.Data) return ERROR_NO_MEMORY;
  for (int y = 0; y < source.Height; ++y)
    for (int x = 0; x < source.Width; ++x)
      kit::Set(reduced, x, y, Dark(kit::ColourOf(source, kit::Get(source, x, y))) ? dark : 1 - dark);
  if (&target == &source) std::free(target.Data);
  target = reduced;
  target.Flags = BITMAP_ALLOCATED;
  target.hBitmap = nullptr;
  target.AccessCount = 0;
  return SUCCESS;
}

int Luminance(const PALETTEENTRY& e) { return L_Luminance(zt::ui::RGB(e.peRed, e.peGreen, e.peBlue)); }

}  // namespace

int L_Luminance(COLORREF colour) {
  // 8-bit channels widened to 16 bits (x 257), weighed over 256000 as the
  // page library weighs its 16-bit ones.
  const unsigned red = (colour & 0xFF) * 257u, green = ((colour >> 8) & 0xFF) * 257u, blue = ((colour >> 16) & 0xFF) * 257u;
  return static_cast<int>((299u * red + 587u * green + 114u * blue) / 256000u);
}

int L_ReduceBitmap(BITMAPHANDLE* bitmap, int bits_per_pixel) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  if (bits_per_pixel != 1) return ERROR_INV_PARAMETER;
  if (bitmap->Flags & BITMAP_DDB_HELD) return ERROR_INV_PARAMETER;
  const HPALETTE palette = bitmap->Flags & BITMAP_OWNS_PALETTE ? bitmap->hPalette : nullptr;
  const int rc = Reduce(*bitmap, *bitmap, 1);
  if (rc != SUCCESS) return rc;
  if (palette) zt::ui::DeleteObject(palette);
  bitmap->hPalette = nullptr;
  return SUCCESS;
}

int L_ColorResolution(BITMAPHANDLE* target, const BITMAPHANDLE* source, int bits_per_pixel,
                      const PALETTEENTRY* entries, int count) {
  if (!target || !kit::Ready(source)) return ERROR_NO_BITMAP;
  if (bits_per_pixel != 1 || target == source) return ERROR_INV_PARAMETER;
  // The darker of the two entries takes the dark pixels; none given: 1.
  unsigned dark = 1;
  if (entries) {
    if (count != 2) return ERROR_INV_PARAMETER;
    dark = Luminance(entries[0]) < Luminance(entries[1]) ? 0 : 1;
  }
  const int rc = Reduce(*target, *source, dark);
  if (rc != SUCCESS) return rc;
  // The target's values mean the entries given, in its own palette.
  target->hPalette = nullptr;
  if (entries) {
    target->hPalette = kit::NewPalette(entries, 2);
    if (target->hPalette) target->Flags |= BITMAP_OWNS_PALETTE;
  }
  return SUCCESS;
}

}  // namespace zt::imaging
