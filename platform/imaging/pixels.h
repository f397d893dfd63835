// The kit's own helpers over the pixel rule of imaging.h.
#ifndef ZT_PLATFORM_IMAGING_PIXELS_H
#define ZT_PLATFORM_IMAGING_PIXELS_H

#include <cstddef>
#include <vector>

#include "platform/imaging/imaging.h"

namespace zt::imaging::kit {

// Bytes of a row: whole 32-bit words; -1 when the size is not one the kit makes.
long long RowBytesFor(int width, int bits_per_pixel);
bool IsDepth(int bits_per_pixel);
// A handle with its bits allocated.
bool Ready(const BITMAPHANDLE* bitmap);

inline unsigned char* Row(const BITMAPHANDLE& b, int y) {
  return b.Data + static_cast<std::ptrdiff_t>(y) * b.BytesPerLine;
}
// The pixel value at (x, y): an index, a grey level, or 0xRRGGBB for 24 bits.
unsigned Get(const BITMAPHANDLE& b, int x, int y);
void Set(BITMAPHANDLE& b, int x, int y, unsigned value);

// Pixels of a new size and depth in the same record, all 0: the old ones
// are freed once the new ones exist. Sets BITMAP_ALLOCATED.
int Reshape(BITMAPHANDLE& b, int width, int height, int bits_per_pixel);
// New pixels for b's size (all 0), or null when memory runs out.
unsigned char* NewPixels(const BITMAPHANDLE& b);
// Replaces the pixels (the old ones freed) with ones of the given size.
void Adopt(BITMAPHANDLE& b, unsigned char* pixels, int width, int height);

// The colour of a pixel value, and the value nearest a colour.
COLORREF ColourOf(const BITMAPHANDLE& b, unsigned value);
unsigned ValueOf(const BITMAPHANDLE& b, COLORREF colour);
// The 1-bit value that shows white (0 unless the palette says otherwise).
unsigned WhiteValue(const BITMAPHANDLE& b);

// A new palette of the entries.
HPALETTE NewPalette(const PALETTEENTRY* entries, int count);

}  // namespace zt::imaging::kit

#endif
