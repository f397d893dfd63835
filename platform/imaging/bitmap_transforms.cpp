// Flip, mirror, invert and the turns by multiples of 90 degrees.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/imaging/pixels.h"

namespace zt::imaging {
namespace {

// Turns a 1-bit bitmap clockwise by 90 degrees (quarter 1) or 270 (quarter
// 3) into zeroed pixels of the turned size, a block of 8 by 8 pixels at a
// time: the 8 bytes of one byte column of 8 rows, transposed, are 8 bytes
// of 8 target rows.
void TurnBits(const BITMAPHANDLE& from, BITMAPHANDLE& to, int quarter) {
  const int w = from.Width, h = from.Height;
  const bool clockwise = quarter == 1;
  for (int by = 0; by < h; by += 8) {
    const int rows = std::min(8, h - by);
    // Clockwise, source rows by..by+7 become target columns h-1-by down to
    // h-8-by: the block takes them in reverse so each transposed byte has
    // the leftmost target column in its highest bit.
    const int column = clockwise ? h - 8 - by : by;
    for (int bx = 0; bx < (w + 7) / 8; ++bx) {
      unsigned long long block = 0;
      for (int i = 0; i < rows; ++i) {
        const int shift = clockwise ? 8 * i : 8 * (7 - i);
        block |= static_cast<unsigned long long>(kit::Row(from, by + i)[bx]) << shift;
      }
      if (!block) continue;
      unsigned long long t;
      t = (block ^ (block >> 7)) & 0x00AA00AA00AA00AAull; block ^= t ^ (t << 7);
      t = (block ^ (block >> 14)) & 0x0000CCCC0000CCCCull; block ^= t ^ (t << 14);
      t = (block ^ (block >> 28)) & 0x00000000F0F0F0F0ull; block ^= t ^ (t << 28);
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
