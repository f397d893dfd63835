// Pixel access, pixel memory and the colours of pixel values.
#include "platform/imaging/pixels.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/failure_countdown.h"

namespace zt::imaging::kit {

// The product is widened to long long before it is rounded up to whole 32-bit words, so a wide row
// cannot overflow int here. A 1-bit row of 33 pixels gives (33 + 31) / 32 * 4 = 8 bytes, a 24-bit
// row of 3 pixels (72 + 31) / 32 * 4 = 12.
long long RowBytesFor(int width, int bits_per_pixel) {
  if (width <= 0 || !IsDepth(bits_per_pixel)) return -1;
  return (static_cast<long long>(width) * bits_per_pixel + 31) / 32 * 4;
}

bool IsDepth(int bits_per_pixel) {
  return bits_per_pixel == 1 || bits_per_pixel == 4 || bits_per_pixel == 8 || bits_per_pixel == 24;
}

bool Ready(const BITMAPHANDLE* bitmap) {
  return bitmap && (bitmap->Flags & BITMAP_ALLOCATED) && bitmap->Data && bitmap->Width > 0 && bitmap->Height > 0;
}

// Neither the coordinates nor the handle are checked: the caller keeps x and y inside a bitmap
// that has its bits. At 1 bit, x = 10 reads byte 1 shifted right by 5; at 4 bits an even x is the
// high half of its byte.
unsigned Get(const BITMAPHANDLE& b, int x, int y) {
  const unsigned char* row = Row(b, y);
  switch (b.BitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
    case 8: return row[x];
    default: {
      const unsigned char* p = row + 3 * x;
      return (unsigned{p[2]} << 16) | (unsigned{p[1]} << 8) | p[0];
    }
  }
}

// Below 8 bits the byte is read, changed and written back, so the neighbouring pixels keep their
// values. Bits of value above the depth are dropped.
void Set(BITMAPHANDLE& b, int x, int y, unsigned value) {
  unsigned char* row = Row(b, y);
  switch (b.BitsPerPixel) {
    case 1: {
      const unsigned char mask = static_cast<unsigned char>(0x80 >> (x & 7));
      row[x >> 3] = value & 1 ? static_cast<unsigned char>(row[x >> 3] | mask)
                              : static_cast<unsigned char>(row[x >> 3] & ~mask);
      break;
    }
    case 4: {
      const int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = static_cast<unsigned char>((row[x >> 1] & ~(0xF << shift)) | ((value & 0xF) << shift));
      break;
    }
    case 8: row[x] = static_cast<unsigned char>(value); break;
    default: {
      unsigned char* p = row + 3 * x;
      p[0] = static_cast<unsigned char>(value);
      p[1] = static_cast<unsigned char>(value >> 8);
      p[2] = static_cast<unsigned char>(value >> 16);
    }
  }
}

namespace {
zt::base::FailureCountdown g_pixels_failure;
}  // namespace

unsigned char* NewPixels(const BITMAPHANDLE& b) {
  // Only BytesPerLine and Height count here, so a caller may pass a record whose other fields
  // still describe the old picture.
  const long long bytes = static_cast<long long>(b.BytesPerLine) * b.Height;
  if (bytes <= 0 || bytes > kMaxBitmapBytes) return nullptr;
  if (g_pixels_failure.FailsNow()) return nullptr;
  return static_cast<unsigned char*>(std::calloc(static_cast<size_t>(bytes), 1));
}

// Takes ownership of pixels, which must come from the malloc family because std::free releases
// them later. BitsPerPixel must already be the new depth, as the row size is worked out from it.
void Adopt(BITMAPHANDLE& b, unsigned char* pixels, int width, int height) {
  std::free(b.Data);
  b.Data = pixels;
  b.Width = width;
  b.Height = height;
  b.BytesPerLine = static_cast<int>(RowBytesFor(width, b.BitsPerPixel));
  b.Flags |= BITMAP_ALLOCATED;
}

int Reshape(BITMAPHANDLE& b, int width, int height, int bits_per_pixel) {
  const long long stride = RowBytesFor(width, bits_per_pixel);
  if (stride < 0 || height <= 0 || stride * height > kMaxBitmapBytes) return ERROR_INV_PARAMETER;
  // A scratch copy carries the new shape to NewPixels, so b keeps its old size and pixels when
  // memory runs out.
  BITMAPHANDLE shape = b;
  shape.BitsPerPixel = bits_per_pixel;
  shape.BytesPerLine = static_cast<int>(stride);
  shape.Height = height;
  unsigned char* pixels = NewPixels(shape);
  if (!pixels) return ERROR_NO_MEMORY;
  b.BitsPerPixel = bits_per_pixel;
  Adopt(b, pixels, width, height);
  return SUCCESS;
}

namespace {

COLORREF Grey(unsigned level) { return zt::ui::RGB(level, level, level); }

// Sum of the three channel differences, from 0 (equal) to 765 (black against white).
int DistanceOf(COLORREF a, COLORREF b) {
  const auto d = [&](int shift) {
    return std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  };
  return d(0) + d(8) + d(16);
}

}  // namespace

// A 24-bit value has red in its high byte while a COLORREF has it in the low one, hence the
// reordering. A value the palette has no entry for falls through to the colours used without a
// palette.
COLORREF ColourOf(const BITMAPHANDLE& b, unsigned value) {
  if (b.BitsPerPixel == 24) return zt::ui::RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  if (b.hPalette) {
    PALETTEENTRY entry;
    if (zt::ui::GetPaletteEntries(b.hPalette, value, 1, &entry) == 1)
      return zt::ui::RGB(entry.peRed, entry.peGreen, entry.peBlue);
  }
  if (b.BitsPerPixel == 1) return value ? Grey(0) : Grey(255);
  // 17 spreads 0 to 15 over the full range: 15 * 17 = 255.
  if (b.BitsPerPixel == 4) return Grey(value * 17);
  return Grey(value);
}

// Tries each value of the depth and keeps the nearest; on a tie the lowest value wins. Without a
// palette, grey 128 in a 1-bit bitmap is 381 from white and 384 from black, so it gives 0.
unsigned ValueOf(const BITMAPHANDLE& b, COLORREF colour) {
  if (b.BitsPerPixel == 24)
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  const unsigned count = 1u << b.BitsPerPixel;
  unsigned best = 0;
  int nearest = 1 << 30;
  for (unsigned v = 0; v < count; ++v) {
    const int d = DistanceOf(ColourOf(b, v), colour);
    if (d < nearest) nearest = d, best = v;
  }
  return best;
}

HPALETTE NewPalette(const PALETTEENTRY* entries, int count) {
  if (count <= 0 || count > 256) return nullptr;
  // The header (two words, as big as an entry) and the entries in one block.
  static_assert(sizeof(zt::ui::LOGPALETTE) == 2 * sizeof(PALETTEENTRY));
  // The extra element in front holds the header, so the entries start at index 1.
  std::vector<PALETTEENTRY> block(static_cast<size_t>(count) + 1);
  const WORD header[2] = {0x300, static_cast<WORD>(count)};
  std::memcpy(block.data(), header, sizeof header);
  std::memcpy(block.data() + 1, entries, sizeof(PALETTEENTRY) * static_cast<size_t>(count));
  return zt::ui::CreatePalette(reinterpret_cast<const zt::ui::LOGPALETTE*>(block.data()));
}

unsigned WhiteValue(const BITMAPHANDLE& b) { return ValueOf(b, zt::ui::RGB(255, 255, 255)); }

}  // namespace zt::imaging::kit

void zt::imaging::testing::FailPixelsAfter(int successes) { kit::g_pixels_failure.Arm(successes); }
