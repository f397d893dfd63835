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

typedef uint64_t Lanes __attribute__((vector_size(32)));

// dst[i] |= src[i] for n bytes.
[[gnu::always_inline]] inline void OrBytes(unsigned char* dst, const unsigned char* src, int64_t n) {
  for (int64_t i = 0; i < n; ++i) dst[i] = static_cast<unsigned char>(dst[i] | src[i]);
}

// ORs the first words * 8 source bytes, shifted left by s (1..7) bits, into
// dst, and the bits shifted out of the last word into dst[8 * words]. Word k
// of the result takes its high bits from source word k - 1, so words are
// independent and go four at a time. Little-endian hosts only.
[[gnu::always_inline]] inline void OrShiftedWords(unsigned char* dst, const unsigned char* src, int64_t words, int s) {
  if (words <= 0) return;
  uint64_t w, t;
  memcpy(&w, src, 8);
  memcpy(&t, dst, 8);
  t |= w << s;
  memcpy(dst, &t, 8);
  auto four = [&](int64_t at) {
    Lanes cur, prev, d;
    memcpy(&cur, src + 8 * at, sizeof cur);
    memcpy(&prev, src + 8 * at - 8, sizeof prev);
    memcpy(&d, dst + 8 * at, sizeof d);
    d |= (cur << s) | (prev >> (64 - s));
    memcpy(dst + 8 * at, &d, sizeof d);
  };
  int64_t k = 1;
  for (; k + 4 <= words; k += 4) four(k);
  // (Redoing the last four as a block would read back what was just
  // stored at another offset, which costs more than these few words.)
  for (; k < words; ++k) {
    uint64_t cur, prev;
    memcpy(&cur, src + 8 * k, 8);
    memcpy(&prev, src + 8 * k - 8, 8);
    memcpy(&t, dst + 8 * k, 8);
    t |= (cur << s) | (prev >> (64 - s));
    memcpy(dst + 8 * k, &t, 8);
  }
  memcpy(&w, src + 8 * (words - 1), 8);
  dst[8 * words] = static_cast<unsigned char>(dst[8 * words] | (w >> (64 - s)));
}

// ORs width pixels of a row (source pixel 0 at bit 0 of src[0]) into the
// destination row at pixel dx, or replaces whole bytes when asked and dx is
// on a byte boundary.
[[gnu::always_inline]] inline void OrRow(unsigned char* drow, int64_t dx, const unsigned char* src, int64_t width, bool replaceAligned) {
  const int64_t n = (width + 7) / 8;
  const int s = static_cast<int>(dx & 7);
  unsigned char* d = drow + (dx >> 3);
  if (s == 0 && replaceAligned) {
    memcpy(d, src, static_cast<size_t>(n));
    return;
  }
  // All but the last source byte in bulk, the last one masked below.
  int64_t i = 0;
  if (s == 0) {
    OrBytes(d, src, n - 1);
    i = n - 1;
  } else if constexpr (std::endian::native == std::endian::little) {
    const int64_t words = (n - 1) / 8;
    OrShiftedWords(d, src, words, s);
    i = 8 * words;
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

// The rows of a clipped blit. Built for AVX2 as well as the baseline,
// chosen when the program starts.
__attribute__((target_clones("avx2", "default")))
void BlitRows(unsigned char* dst, int64_t drb, int64_t dx0, int64_t dy0, const unsigned char* src, int64_t srb,
              int64_t sx0, int64_t sy0, int64_t width, int64_t height, bool replaceAligned) {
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
  BlitRows(dst, BitmapRowBytes(dw), dx0, dy0, src, BitmapRowBytes(sw), sx0, sy0, width, height, replaceAligned);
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
