// Flip, mirror, invert and the turns by multiples of 90 degrees.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/imaging/pixels.h"

namespace zt::imaging {
namespace {

// The 8 bytes of row y from byte column at (fewer at the row's end, the
// rest 0), the first in the highest byte.
unsigned long long EightBytes(const BITMAPHANDLE& b, int y, int at) {
  const unsigned char* row = kit::Row(b, y) + at;
  const int count = std::min(8, b.BytesPerLine - at);
  unsigned long long v = 0;
  if (count == 8) {
    std::memcpy(&v, row, 8);
    return __builtin_bswap64(v);  // little-endian machines: the first byte highest
  }
  for (int i = 0; i < count; ++i) v |= static_cast<unsigned long long>(row[i]) << (8 * (7 - i));
  return v;
}

// Turns a 1-bit bitmap clockwise by 90 degrees (quarter 1) or 270 (quarter
// 3) into zeroed pixels of the turned size, a block of 8 by 8 pixels at a
// time: the 8 bytes of one byte column of 8 rows, transposed, are 8 bytes
// of 8 target rows. Tiles of 64 columns go down the picture, so the target
// rows they write stay in the cache; white tiles are passed over.
void TurnBits(const BITMAPHANDLE& from, BITMAPHANDLE& to, int quarter) {
  const int w = from.Width, h = from.Height;
  const bool clockwise = quarter == 1;
  const int row_bytes = (w + 7) / 8;
  for (int tile = 0; tile < row_bytes; tile += 8) {
    for (int by = 0; by < h; by += 8) {
      const int rows = std::min(8, h - by);
      unsigned long long lines[8] = {};
      unsigned long long any = 0;
      for (int i = 0; i < rows; ++i) any |= lines[i] = EightBytes(from, by + i, tile);
      if (!any) continue;
      // Clockwise, source rows by..by+7 become target columns h-1-by down
      // to h-8-by: the block takes them in reverse so each transposed byte
      // has the leftmost target column in its highest bit.
      const int column = clockwise ? h - 8 - by : by;
      for (int k = 0; k < 8 && tile + k < row_bytes; ++k) {
        unsigned long long block = 0;
        for (int i = 0; i < rows; ++i) {
          const unsigned long long byte = (lines[i] >> (8 * (7 - k))) & 0xFF;
          block |= byte << (clockwise ? 8 * i : 8 * (7 - i));
        }
        if (!block) continue;
        unsigned long long t;
        t = (block ^ (block >> 7)) & 0x00AA00AA00AA00AAull; block ^= t ^ (t << 7);
        t = (block ^ (block >> 14)) & 0x0000CCCC0000CCCCull; block ^= t ^ (t << 14);
        t = (block ^ (block >> 28)) & 0x00000000F0F0F0F0ull; block ^= t ^ (t << 28);
        const int bx = tile + k;
        for (int j = 0; j < 8 && bx * 8 + j < w; ++j) {
          const auto byte = static_cast<unsigned>((block >> (8 * (7 - j))) & 0xFF);
          if (!byte) continue;
          const int x = bx * 8 + j;
          unsigned char* out = kit::Row(to, clockwise ? x : w - 1 - x);
          if (column < 0) {  // a last block of fewer than 8 rows
            out[0] |= static_cast<unsigned char>(byte << -column);
            continue;
          }
          const int at = column >> 3, offset = column & 7;
          out[at] |= static_cast<unsigned char>(byte >> offset);
          if (offset) out[at + 1] |= static_cast<unsigned char>(byte << (8 - offset));
        }
      }
    }
  }
}

void TurnPixels(const BITMAPHANDLE& from, BITMAPHANDLE& to, int quarter) {
  const int w = from.Width, h = from.Height;
  for (int y = 0; y < to.Height; ++y)
    for (int x = 0; x < to.Width; ++x) {
      const int sx = quarter == 1 ? y : quarter == 2 ? w - 1 - x : w - 1 - y;
      const int sy = quarter == 1 ? h - 1 - x : quarter == 2 ? h - 1 - y : x;
      kit::Set(to, x, y, kit::Get(from, sx, sy));
    }
}

int Turn(BITMAPHANDLE* bitmap, int quarter, bool enlarge, COLORREF fill) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  if (quarter == 0) return SUCCESS;
  BITMAPHANDLE turned = *bitmap;
  if (quarter != 2) std::swap(turned.Width, turned.Height);
  turned.BytesPerLine = static_cast<int>(kit::RowBytesFor(turned.Width, turned.BitsPerPixel));
  turned.Data = kit::NewPixels(turned);
  if (!turned.Data) return ERROR_NO_MEMORY;
  if (bitmap->BitsPerPixel == 1 && quarter != 2) TurnBits(*bitmap, turned, quarter);
  else TurnPixels(*bitmap, turned, quarter);
  if (enlarge || quarter == 2) {
    std::free(bitmap->Data);
    bitmap->Data = turned.Data;
    bitmap->Width = turned.Width;
    bitmap->Height = turned.Height;
    bitmap->BytesPerLine = turned.BytesPerLine;
    return SUCCESS;
  }
  // The old size keeps the turned picture's middle; the rest is fill.
  const int rc = L_FillBitmap(bitmap, fill);
  const int dx = (bitmap->Width - turned.Width) / 2, dy = (bitmap->Height - turned.Height) / 2;
  for (int y = std::max(0, dy); y < std::min(bitmap->Height, dy + turned.Height); ++y)
    for (int x = std::max(0, dx); x < std::min(bitmap->Width, dx + turned.Width); ++x)
      kit::Set(*bitmap, x, y, kit::Get(turned, x - dx, y - dy));
  std::free(turned.Data);
  return rc;
}

}  // namespace

int L_FlipBitmap(BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  std::vector<unsigned char> swap(static_cast<size_t>(bitmap->BytesPerLine));
  for (int top = 0, bottom = bitmap->Height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(swap.data(), kit::Row(*bitmap, top), swap.size());
    std::memcpy(kit::Row(*bitmap, top), kit::Row(*bitmap, bottom), swap.size());
    std::memcpy(kit::Row(*bitmap, bottom), swap.data(), swap.size());
  }
  return SUCCESS;
}

int L_MirrorBitmap(BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  for (int y = 0; y < bitmap->Height; ++y)
    for (int left = 0, right = bitmap->Width - 1; left < right; ++left, --right) {
      const unsigned a = kit::Get(*bitmap, left, y);
      kit::Set(*bitmap, left, y, kit::Get(*bitmap, right, y));
      kit::Set(*bitmap, right, y, a);
    }
  return SUCCESS;
}

int L_InvertBitmap(BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  const size_t bytes = static_cast<size_t>(bitmap->BytesPerLine) * static_cast<size_t>(bitmap->Height);
  for (size_t i = 0; i < bytes; ++i) bitmap->Data[i] = static_cast<unsigned char>(~bitmap->Data[i]);
  return SUCCESS;
}

int L_TurnBitmap(BITMAPHANDLE* bitmap, int degrees, int enlarge) {
  if (degrees % 90 != 0) return ERROR_BAD_ANGLE;
  return L_RotateBitmap(bitmap, degrees * 100, enlarge, zt::ui::RGB(255, 255, 255));
}

int L_RotateBitmap(BITMAPHANDLE* bitmap, int hundredths, int enlarge, COLORREF fill) {
  if (hundredths % 9000 != 0) return ERROR_BAD_ANGLE;
  const int quarter = ((hundredths / 9000) % 4 + 4) % 4;
  return Turn(bitmap, quarter, enlarge != 0, fill);
}

}  // namespace zt::imaging
