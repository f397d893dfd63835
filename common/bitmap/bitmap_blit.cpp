#include "common/bitmap/bitmap_blit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "common/bitmap/bm_errno.h"

namespace {

constexpr const auto& kShift = bm_ShiftTable;

constexpr unsigned char LowBits(int64_t n) {
  return n >= 8 ? 0xFF : static_cast<unsigned char>((1u << n) - 1);
}

// ORs width pixels of a row (source pixel 0 at bit 0 of src[0]) into the
// destination row at pixel dx, or replaces whole bytes when asked and dx is
// on a byte boundary.
void OrRow(unsigned char* drow, int64_t dx, const unsigned char* src, int64_t width, bool replaceAligned) {
  const int64_t n = (width + 7) / 8;
  const int s = static_cast<int>(dx & 7);
  unsigned char* d = drow + (dx >> 3);
  if (s == 0 && replaceAligned) {
    memcpy(d, src, static_cast<size_t>(n));
    return;
  }
  int64_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight source bytes at a time; the carry goes into the ninth byte.
    for (; i + 8 < n; i += 8) {
      uint64_t w, t;
      memcpy(&w, src + i, 8);
      memcpy(&t, d + i, 8);
      t |= w << s;
      memcpy(d + i, &t, 8);
      if (s != 0) d[i + 8] = static_cast<unsigned char>(d[i + 8] | (w >> (64 - s)));
    }
  }
  for (; i + 1 < n; ++i) {
    uint16_t v = kShift[s][src[i]];
    d[i] = static_cast<unsigned char>(d[i] | v);
    d[i + 1] = static_cast<unsigned char>(d[i + 1] | (v >> 8));
  }
  // The last byte only with its visible pixels; its high part only when
  // those pixels reach past the byte boundary.
  const int64_t lastBits = width - 8 * (n - 1);
  uint16_t v = kShift[s][src[n - 1] & LowBits(lastBits)];
  d[n - 1] = static_cast<unsigned char>(d[n - 1] | v);
  if (s + lastBits > 8) d[n] = static_cast<unsigned char>(d[n] | (v >> 8));
}

int Blit(unsigned char* dst, int32_t dw, int32_t dh, int32_t x, int32_t y, const unsigned char* src, int32_t sw,
         int32_t sh, bool replaceAligned) {
  if (dst == nullptr || src == nullptr) {
    bm_errno = EINVAL;
    return -1;
  }
  bm_errno = 0;
  replaceAligned = replaceAligned && (x & 7) == 0;
  // Clip at the left and top by skipping source pixels, at the right and
  // bottom by the destination's size.
  const int64_t sx0 = x < 0 ? -int64_t{x} : 0, sy0 = y < 0 ? -int64_t{y} : 0;
  const int64_t dx0 = int64_t{x} + sx0, dy0 = int64_t{y} + sy0;
  const int64_t width = std::min(int64_t{sw} - sx0, int64_t{dw} - dx0);
  const int64_t height = std::min(int64_t{sh} - sy0, int64_t{dh} - dy0);
  if (width < 1 || height < 1) return 0;
  const int64_t srb = BitmapRowBytes(sw), drb = BitmapRowBytes(dw);
  const int64_t n = (width + 7) / 8;
  const int skip = static_cast<int>(sx0 & 7);
  unsigned char shifted[512];
  for (int64_t r = 0; r < height; ++r) {
    const unsigned char* srow = src + (sy0 + r) * srb + (sx0 >> 3);
    unsigned char* drow = dst + (dy0 + r) * drb;
    if (skip == 0) {
      OrRow(drow, dx0, srow, width, replaceAligned);
      continue;
    }
    // A source clipped inside a byte: realign it piece by piece.
    const int64_t rowEnd = srb - (sx0 >> 3);  // source bytes left in the row
    for (int64_t done = 0; done < n; done += static_cast<int64_t>(sizeof shifted)) {
      const int64_t part = std::min<int64_t>(n - done, sizeof shifted);
      for (int64_t i = 0; i < part; ++i) {
        int64_t k = done + i;
        unsigned lo = srow[k] >> skip;
        unsigned hi = k + 1 < rowEnd ? static_cast<unsigned>(srow[k + 1]) << (8 - skip) : 0;
        shifted[i] = static_cast<unsigned char>(lo | hi);
      }
      const int64_t pixels = std::min<int64_t>(width - 8 * done, 8 * part);
      OrRow(drow, dx0 + 8 * done, shifted, pixels, replaceAligned);
    }
  }
  return 0;
}

}  // namespace

int bm_OverlayRaw(unsigned char* destination, int32_t destinationWidth, int32_t destinationHeight, int32_t x,
                  int32_t y, const unsigned char* source, int32_t sourceWidth, int32_t sourceHeight) {
  return Blit(destination, destinationWidth, destinationHeight, x, y, source, sourceWidth, sourceHeight, false);
}

int bm_OrRaw(unsigned char* destination, int32_t destinationWidth, int32_t destinationHeight, int32_t x, int32_t y,
             const unsigned char* source, int32_t sourceWidth, int32_t sourceHeight) {
  return Blit(destination, destinationWidth, destinationHeight, x, y, source, sourceWidth, sourceHeight, true);
}

int bm_Overlay(Bitmap* destination, int32_t x, int32_t y, const Bitmap* source) {
  if (destination == nullptr || source == nullptr) return bm_OverlayRaw(nullptr, 0, 0, 0, 0, nullptr, 0, 0);
  return bm_OverlayRaw(destination->bits, destination->width, destination->height, x, y, source->bits,
                       source->width, source->height);
}

int bm_Or(Bitmap* destination, int32_t x, int32_t y, const Bitmap* source) {
  if (destination == nullptr || source == nullptr) return bm_OrRaw(nullptr, 0, 0, 0, 0, nullptr, 0, 0);
  return bm_OrRaw(destination->bits, destination->width, destination->height, x, y, source->bits, source->width,
                  source->height);
}

int bm_OrAlias(Bitmap* destination, int32_t x, int32_t y, const Bitmap* source) {
  return bm_Or(destination, x, y, source);
}

int bm_ClearRect(Bitmap* destination, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (destination == nullptr) {
    bm_errno = EINVAL;
    return -1;
  }
  bm_errno = 0;
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{x} + width, destination->width);
  const int64_t y1 = std::min<int64_t>(int64_t{y} + height, destination->height);
  if (x0 >= x1 || y0 >= y1) return 0;
  const int64_t rb = BitmapRowBytes(destination->width);
  const int64_t first = x0 >> 3, last = (x1 - 1) >> 3;
  const unsigned char keepLeft = LowBits(x0 & 7);                       // pixels left of x0
  const unsigned char keepRight = static_cast<unsigned char>(~LowBits(((x1 - 1) & 7) + 1));  // right of x1 - 1
  for (int64_t r = y0; r < y1; ++r) {
    unsigned char* row = destination->bits + r * rb;
    if (first == last) {
      row[first] = static_cast<unsigned char>(row[first] & (keepLeft | keepRight));
      continue;
    }
    row[first] = static_cast<unsigned char>(row[first] & keepLeft);
    if (last > first + 1) memset(row + first + 1, 0, static_cast<size_t>(last - first - 1));
    row[last] = static_cast<unsigned char>(row[last] & keepRight);
  }
  return 0;
}
