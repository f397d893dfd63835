// The page records shared by the page library and the page compressor: the
// 1-bit Bitmap (header and rows in one heap block) and its compressed form.
#ifndef ZT_COMMON_BITMAP_BITMAP_RECORD_H
#define ZT_COMMON_BITMAP_BITMAP_RECORD_H

#include <cstdint>

// Rows of (width + 7) / 8 bytes follow the header, top row first; pixel x of
// a row is bit x & 7 of byte x / 8 (leftmost pixel = least significant bit),
// 1 is black. The block holds kBitmapBlockOverhead + rowbytes * height bytes,
// so four zero bytes follow the last row; they are part of the page image.
struct Bitmap {
  int32_t width;
  int32_t height;
  unsigned char bits[];  // the rows and the four bytes after them
};
static_assert(sizeof(Bitmap) == 8);

// A compressed page stream (the server's page format); owns data.
struct CompBitmap {
  int32_t length;
  unsigned char* data;
};

// Offset of the first row in a Bitmap block.
constexpr int64_t kBitmapHeaderBytes = 8;
// Bytes of a block besides its rows: the header and the four after the rows.
constexpr int64_t kBitmapBlockOverhead = 12;

// No page the system handles comes near this; a larger block is refused
// rather than trusted from a stream header or TIFF tags.
constexpr int64_t kBitmapMaxBlockBytes = int64_t{64} << 20;

// Bytes per row of a bitmap of the given width (0 for widths below 1).
constexpr int64_t BitmapRowBytes(int64_t width) { return width > 0 ? (width + 7) / 8 : 0; }

// Bytes of the rows alone (0 for sizes below 1).
constexpr int64_t BitmapImageBytes(int64_t width, int64_t height) {
  return height > 0 ? BitmapRowBytes(width) * height : 0;
}

#endif
