// The record's life: init, allocate, access, rows, fill, copy, resize, free.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/imaging/pixels.h"

namespace zt::imaging {

// Carries a bitmap record through its life: it is given a shape, then pixels, then used, and
// finally emptied. Initialising only sets the geometry; allocation is a separate step that relies
// on it, and row transfers also need an open access, counted in AccessCount. Copying and resizing
// obtain new pixels before they change a record, so running out of memory leaves it as it was.
// Flags tells freeing which handles to delete.
int L_InitBitmap(BITMAPHANDLE* bitmap, int width, int height, int bits_per_pixel) {
  if (!bitmap) return ERROR_NO_BITMAP;
  const bool empty = width == 0 && height == 0 && bits_per_pixel == 0;
  const long long stride = kit::RowBytesFor(width, bits_per_pixel);
  if (!empty && (stride < 0 || height <= 0 || stride * height > kMaxBitmapBytes)) return ERROR_INV_PARAMETER;
  *bitmap = BITMAPHANDLE{};
  bitmap->Width = width;
  bitmap->Height = height;
  bitmap->BitsPerPixel = bits_per_pixel;
  bitmap->BytesPerLine = empty ? 0 : static_cast<int>(stride);
  return SUCCESS;
}

// Needs the geometry from L_InitBitmap: an empty record has BytesPerLine 0 and is refused, as is
// one that already has pixels, which would otherwise be lost.
int L_AllocateBitmap(BITMAPHANDLE* bitmap, int kind) {
  if (!bitmap) return ERROR_NO_BITMAP;
  if (kind != 1 || bitmap->Data || bitmap->BytesPerLine <= 0 || bitmap->Height <= 0) return ERROR_INV_PARAMETER;
  unsigned char* pixels = kit::NewPixels(*bitmap);
  if (!pixels) return ERROR_NO_MEMORY;
  bitmap->Data = pixels;
  bitmap->Flags |= BITMAP_ALLOCATED;
  return SUCCESS;
}

// Accesses nest: each call needs its own L_ReleaseBitmap, and rows can be moved while the count is
// above 0.
int L_AccessBitmap(BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  ++bitmap->AccessCount;
  return SUCCESS;
}

int L_ReleaseBitmap(BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  if (bitmap->AccessCount <= 0) return ERROR_NOT_ACCESSED;
  --bitmap->AccessCount;
  return SUCCESS;
}

// The geometry stays, so L_AllocateBitmap can give the record pixels again. A palette without
// BITMAP_OWNS_PALETTE is borrowed and left in place, and a second call finds nothing to free.
int L_FreeBitmap(BITMAPHANDLE* bitmap) {
  if (!bitmap) return ERROR_NO_BITMAP;
  std::free(bitmap->Data);
  bitmap->Data = nullptr;
  if ((bitmap->Flags & BITMAP_DDB_HELD) && bitmap->hBitmap) zt::ui::DeleteObject(bitmap->hBitmap);
  bitmap->hBitmap = nullptr;
  if ((bitmap->Flags & BITMAP_OWNS_PALETTE) && bitmap->hPalette) zt::ui::DeleteObject(bitmap->hPalette);
  if (bitmap->Flags & BITMAP_OWNS_PALETTE) bitmap->hPalette = nullptr;
  bitmap->Flags &= ~(BITMAP_ALLOCATED | BITMAP_DDB_HELD | BITMAP_OWNS_PALETTE);
  bitmap->AccessCount = 0;
  return SUCCESS;
}

namespace {

// Row and length checked for a row transfer; the bytes that may move.
long RowSpan(const BITMAPHANDLE* bitmap, const void* buffer, int row, long bytes) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  if (bitmap->AccessCount <= 0) return ERROR_NOT_ACCESSED;
  if (!buffer || row < 0 || row >= bitmap->Height || bytes < 0) return ERROR_INV_PARAMETER;
  // Asking for 100 bytes of a 28-byte row moves 28, and the caller learns that from the result.
  return std::min<long>(bytes, bitmap->BytesPerLine);
}

}  // namespace

long L_GetBitmapRow(BITMAPHANDLE* bitmap, unsigned char* buffer, int row, long bytes) {
  const long span = RowSpan(bitmap, buffer, row, bytes);
  // Count and error code share one result; copying only above 0 relies on the error codes not
  // being positive.
  if (span > 0) std::memcpy(buffer, kit::Row(*bitmap, row), static_cast<size_t>(span));
  return span;
}

long L_PutBitmapRow(BITMAPHANDLE* bitmap, const unsigned char* buffer, int row, long bytes) {
  const long span = RowSpan(bitmap, buffer, row, bytes);
  if (span > 0) std::memcpy(kit::Row(*bitmap, row), buffer, static_cast<size_t>(span));
  return span;
}

int L_FillBitmap(BITMAPHANDLE* bitmap, COLORREF colour) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  const unsigned value = kit::ValueOf(*bitmap, colour & 0xFFFFFF);
  if (bitmap->BitsPerPixel == 24) {
    // A 3-byte pixel can't be laid down by memset, so one row is set and copied to the rest.
    for (int x = 0; x < bitmap->Width; ++x) kit::Set(*bitmap, x, 0, value);
    for (int y = 1; y < bitmap->Height; ++y)
      std::memcpy(kit::Row(*bitmap, y), kit::Row(*bitmap, 0), static_cast<size_t>(bitmap->BytesPerLine));
    return SUCCESS;
  }
  // A byte of the value repeated: 8 pixels, 2 or 1.
  unsigned char byte = static_cast<unsigned char>(value);
  if (bitmap->BitsPerPixel == 1) byte = value ? 0xFF : 0x00;
  // Value 5 becomes 0x55, so both pixels of the byte hold it.
  if (bitmap->BitsPerPixel == 4) byte = static_cast<unsigned char>(value << 4 | value);
  std::memset(bitmap->Data, byte, static_cast<size_t>(bitmap->BytesPerLine) * static_cast<size_t>(bitmap->Height));
  return SUCCESS;
}

int L_CopyBitmap(BITMAPHANDLE* target, const BITMAPHANDLE* source) {
  if (!target || !kit::Ready(source)) return ERROR_NO_BITMAP;
  unsigned char* pixels = kit::NewPixels(*source);
  if (!pixels) return ERROR_NO_MEMORY;
  std::memcpy(pixels, source->Data, static_cast<size_t>(source->BytesPerLine) * static_cast<size_t>(source->Height));
  *target = *source;
  target->Data = pixels;
  // The pixels are the copy's own, but the palette handle is shared: without BITMAP_OWNS_PALETTE,
  // freeing the copy leaves the source's palette alone.
  target->Flags = BITMAP_ALLOCATED;
  target->hBitmap = nullptr;
  target->AccessCount = 0;
  return SUCCESS;
}

int L_ResizeBitmap(BITMAPHANDLE* bitmap, int width, int height) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  BITMAPHANDLE old = *bitmap;
  BITMAPHANDLE resized = *bitmap;
  const long long stride = kit::RowBytesFor(width, bitmap->BitsPerPixel);
  if (stride < 0 || height <= 0 || stride * height > kMaxBitmapBytes) return ERROR_INV_PARAMETER;
  resized.Width = width;
  resized.Height = height;
  resized.BytesPerLine = static_cast<int>(stride);
  resized.Data = kit::NewPixels(resized);
  if (!resized.Data) return ERROR_NO_MEMORY;
  // Each target pixel covers the source run [first, last] in each direction.
  const auto first = [](int i, int from, int to) { return static_cast<int>(static_cast<long long>(i) * from / to); };
  // Shrinking 10 to 4, i = 1 covers 2 to 4, as first(2) is 5. Enlarging 4 to 10, first(3) and
  // first(4) are both 1, and max keeps the run at one pixel.
  const auto last = [&](int i, int from, int to) { return std::max(first(i, from, to), first(i + 1, from, to) - 1); };
  const bool any_black = bitmap->BitsPerPixel == 1;
  const unsigned black = any_black ? 1 - kit::WhiteValue(old) : 0;
  for (int y = 0; y < height; ++y) {
    const int y0 = first(y, old.Height, height), y1 = any_black ? last(y, old.Height, height) : y0;
    for (int x = 0; x < width; ++x) {
      const int x0 = first(x, old.Width, width), x1 = any_black ? last(x, old.Width, width) : x0;
      unsigned value = kit::Get(old, x0, y0);
      // In a 1-bit picture one black pixel in the run makes the target pixel black, so thin lines
      // survive shrinking. Deeper pictures have a run of one pixel and simply take it.
      for (int sy = y0; sy <= y1 && value != black; ++sy)
        for (int sx = x0; sx <= x1 && value != black; ++sx) value = kit::Get(old, sx, sy);
      kit::Set(resized, x, y, value);
    }
  }
  std::free(old.Data);
  *bitmap = resized;
  return SUCCESS;
}

}  // namespace zt::imaging
