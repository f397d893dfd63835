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

// Four 64-bit lanes; the compiler maps them onto the widest registers the
// target has (wider ones made AVX2 builds slower).
typedef uint64_t Lanes __attribute__((vector_size(32)));

// dst[i] |= src[i] for n bytes.
[[gnu::always_inline]] inline void OrBytes(unsigned char* dst, const unsigned char* src, int64_t n) {
  for (int64_t i = 0; i < n; ++i) dst[i] = static_cast<unsigned char>(dst[i] | src[i]);
}

// The shifted OR (s = 1..7) of rows of n >= sizeof(V) + 8 source bytes,
// the last byte of each cut to lastBits pixels, V (a word or a vector) at a
// time. Destination byte j takes source byte j shifted left by s and the top
// s bits of byte j - 1, so every block of it is computed on its own: the
// first word, the bulk, and a last block ending at byte n - 1 that overlaps
// the bulk, which is harmless for an OR. The destination under the last
// block is read before the bulk writes there, since reading back a fresh
// wide store at another offset stalls. Little-endian hosts only.
template <class V>
[[gnu::always_inline]] inline void OrShiftedRows(unsigned char* d, int64_t drb, const unsigned char* src, int64_t srb,
                                                 int64_t rows, int64_t n, int s, int64_t lastBits) {
  constexpr int64_t kBytes = sizeof(V);
  const uint64_t keepLast = ~(uint64_t{static_cast<unsigned char>(~LowBits(lastBits))} << 56);
  V keep = ~V{};
  if constexpr (kBytes == 8) {
    keep = keepLast;
  } else {
    keep[kBytes / 8 - 1] = keepLast;
  }
  const bool spills = s + lastBits > 8;
  const int64_t end = n - kBytes;
  // (Vectors go through memcpy into locals: unaligned, and never passed by
  // value, which a baseline build does differently.)
  V under, cur, prev, out;
  uint64_t first, head;
  for (int64_t r = 0; r < rows; ++r, d += drb, src += srb) {
    memcpy(&under, d + end, kBytes);
    memcpy(&cur, src + end, kBytes);
    memcpy(&prev, src + end - 8, kBytes);
    under |= ((cur & keep) << s) | (prev >> (64 - s));
    memcpy(&first, src, 8);
    memcpy(&head, d, 8);
    head |= first << s;
    memcpy(d, &head, 8);
    for (int64_t k = 8; k < end; k += kBytes) {
      memcpy(&out, d + k, kBytes);
      memcpy(&cur, src + k, kBytes);
      memcpy(&prev, src + k - 8, kBytes);
      out |= (cur << s) | (prev >> (64 - s));
      memcpy(d + k, &out, kBytes);
    }
    memcpy(d + end, &under, kBytes);
    if (spills) {
      memcpy(&first, src + n - 8, 8);
      d[n] = static_cast<unsigned char>(d[n] | ((first & keepLast) >> (64 - s)));
    }
  }
}

// The OR on a byte boundary of rows of n source bytes, more than sizeof(V),
// the last byte of each cut to lastBits pixels: V at a time, a last block
// that overlaps the one before it (harmless for an OR), then the last byte.
template <class V>
[[gnu::always_inline]] inline void OrAlignedRows(unsigned char* d, int64_t drb, const unsigned char* src,
                                                 int64_t srb, int64_t rows, int64_t n, int64_t lastBits) {
  constexpr int64_t kBytes = sizeof(V);
  const int64_t body = n - 1;
  const unsigned char lastMask = LowBits(lastBits);
  const bool overlaps = body % kBytes != 0;
  V to, from, under;
  for (int64_t r = 0; r < rows; ++r, d += drb, src += srb) {
    // The last block is read before the bulk writes under it: reading back
    // a fresh wide store at another offset stalls.
    if (overlaps) {
      memcpy(&under, d + body - kBytes, kBytes);
      memcpy(&from, src + body - kBytes, kBytes);
      under |= from;
    }
    for (int64_t k = 0; k + kBytes <= body; k += kBytes) {
      memcpy(&to, d + k, kBytes);
      memcpy(&from, src + k, kBytes);
      to |= from;
      memcpy(d + k, &to, kBytes);
    }
    if (overlaps) memcpy(d + body - kBytes, &under, kBytes);
    d[body] = static_cast<unsigned char>(d[body] | (src[body] & lastMask));
  }
}

// Rows no longer than this go through OrStream when both bitmaps have them
// (longer ones measured as fast row by row).
constexpr int64_t kMaxStreamRow = 64;

// The OR of rows that lie end to end with the same length rb in source and
// destination (source from its pixel 0, destination from byte d): the whole
// block as one stream of L = (rows - 1) * rb + n bytes shifted left by s
// bits, each source row cut to its n visible bytes (the last one to
// lastBits pixels) by a mask that repeats with the row. Bits a row shifts
// past its last byte land in the next stream byte, which is still that
// row's; bits cut away carry nothing into the next row. As in
// OrShiftedRows: a first word, the bulk, and a last block read first.
// Needs L >= sizeof(V) + 8 and rb <= kMaxStreamRow; little-endian hosts.
template <class V>
[[gnu::always_inline]] inline void OrStream(unsigned char* d, const unsigned char* src, int64_t rb, int64_t rows,
                                            int64_t n, int s, int64_t lastBits) {
  constexpr int64_t kBytes = sizeof(V);
  // pattern[j] masks a source byte at row offset (j - 8) mod rb, so the mask
  // of the word at stream offset k starts at pattern[8 + k mod rb] and that of
  // the word before it at pattern[k mod rb].
  unsigned char pattern[8 + kMaxStreamRow + kBytes];
  for (int64_t j = 0, c = (rb - 8 % rb) % rb; j < 8 + rb + kBytes; ++j, c = c + 1 == rb ? 0 : c + 1)
    pattern[j] = c < n - 1 ? 0xFF : c == n - 1 ? LowBits(lastBits) : 0;
  const int64_t L = (rows - 1) * rb + n, end = L - kBytes;
  const int64_t advance = kBytes % rb;
  V under, cur, prev, mask, out;
  auto masked = [&](V& word, const unsigned char* from, int64_t maskAt) {
    memcpy(&word, from, kBytes);
    memcpy(&mask, pattern + maskAt, kBytes);
    word &= mask;
  };
  const int64_t endPhase = end % rb;
  memcpy(&under, d + end, kBytes);
  masked(cur, src + end, 8 + endPhase);
  if (s == 0) {
    under |= cur;
  } else {
    masked(prev, src + end - 8, endPhase);
    under |= (cur << s) | (prev >> (64 - s));
  }
  uint64_t first, head, word;
  memcpy(&first, src, 8);
  memcpy(&word, pattern + 8, 8);
  memcpy(&head, d, 8);
  head |= (first & word) << s;
  memcpy(d, &head, 8);
  int64_t phase = 8 % rb;
  for (int64_t k = 8; k < end; k += kBytes) {
    memcpy(&out, d + k, kBytes);
    masked(cur, src + k, 8 + phase);
    if (s == 0) {
      out |= cur;
    } else {
      masked(prev, src + k - 8, phase);
      out |= (cur << s) | (prev >> (64 - s));
    }
    memcpy(d + k, &out, kBytes);
    phase += advance;
    if (phase >= rb) phase -= rb;
  }
  memcpy(d + end, &under, kBytes);
  if (s + lastBits > 8) {
    memcpy(&first, src + L - 8, 8);
    memcpy(&word, pattern + 8 + (L - 8) % rb, 8);
    d[L] = static_cast<unsigned char>(d[L] | ((first & word) >> (64 - s)));
  }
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
  const int64_t lastBits = width - 8 * (n - 1);
  if constexpr (std::endian::native == std::endian::little) {
    if (s != 0 && n >= 16) {
      OrShiftedRows<uint64_t>(d, 0, src, 0, 1, n, s, lastBits);
      return;
    }
  }
  // All but the last source byte in bulk, the last one masked below.
  int64_t i = 0;
  if (s == 0) {
    OrBytes(d, src, n - 1);
    i = n - 1;
  }
  for (; i + 1 < n; ++i) {
    uint16_t v = kShift[s][src[i]];
    d[i] = static_cast<unsigned char>(d[i] | v);
    d[i + 1] = static_cast<unsigned char>(d[i + 1] | (v >> 8));
  }
  // The last byte only with its visible pixels; its high part only when
  // those pixels reach past the byte boundary.
  uint16_t v = kShift[s][src[n - 1] & LowBits(lastBits)];
  d[n - 1] = static_cast<unsigned char>(d[n - 1] | v);
  if (s + lastBits > 8) d[n] = static_cast<unsigned char>(d[n] | (v >> 8));
}

// Rows of at most a word each (glyphs), from a byte boundary of the source:
// called directly, as vectors would not pay for the dispatch.
void BlitShortRows(unsigned char* dst, int64_t drb, int64_t dx0, int64_t dy0, const unsigned char* src, int64_t srb,
                   int64_t sx0, int64_t sy0, int64_t width, int64_t height, bool replaceAligned) {
  const unsigned char* srow = src + sy0 * srb + (sx0 >> 3);
  unsigned char* drow = dst + dy0 * drb;
  for (int64_t r = 0; r < height; ++r, srow += srb, drow += drb) OrRow(drow, dx0, srow, width, replaceAligned);
}

// The rows of a clipped blit. Built for AVX2 as well as the baseline,
// chosen when the program starts.
__attribute__((target_clones("avx2", "default")))
void BlitRows(unsigned char* dst, int64_t drb, int64_t dx0, int64_t dy0, const unsigned char* src, int64_t srb,
              int64_t sx0, int64_t sy0, int64_t width, int64_t height, bool replaceAligned) {
  const int64_t n = (width + 7) / 8;
  const int skip = static_cast<int>(sx0 & 7);
  const int s = static_cast<int>(dx0 & 7);
  // Whole rows from pixel 0 into rows as long lie end to end on both sides:
  // one block, when no last byte needs its padding kept out.
  if (sx0 == 0 && dx0 == 0 && srb == n && drb == n && (replaceAligned || (width & 7) == 0)) {
    unsigned char* d = dst + dy0 * drb;
    const unsigned char* from = src + sy0 * srb;
    const int64_t bytes = n * height;
    if (replaceAligned) {
      memcpy(d, from, static_cast<size_t>(bytes));
    } else if (bytes > static_cast<int64_t>(sizeof(Lanes))) {
      OrAlignedRows<Lanes>(d, 0, from, 0, 1, bytes, 8);
    } else {
      OrBytes(d, from, bytes);
    }
    return;
  }
  if constexpr (std::endian::native == std::endian::little) {
    if (sx0 == 0 && srb == drb && srb <= kMaxStreamRow && !replaceAligned && height > 1 &&
        (height - 1) * srb + n >= static_cast<int64_t>(sizeof(Lanes)) + 8) {
      OrStream<Lanes>(dst + dy0 * drb + (dx0 >> 3), src + sy0 * srb, srb, height, n, s, width - 8 * (n - 1));
      return;
    }
    if (skip == 0 && s != 0 && n >= 16) {
      unsigned char* d = dst + dy0 * drb + (dx0 >> 3);
      const unsigned char* from = src + sy0 * srb + (sx0 >> 3);
      const int64_t lastBits = width - 8 * (n - 1);
      if (n >= static_cast<int64_t>(sizeof(Lanes)) + 8) {
        OrShiftedRows<Lanes>(d, drb, from, srb, height, n, s, lastBits);
      } else {
        OrShiftedRows<uint64_t>(d, drb, from, srb, height, n, s, lastBits);
      }
      return;
    }
  }
  if (skip == 0 && s == 0 && !replaceAligned && n > 8) {
    unsigned char* d = dst + dy0 * drb + (dx0 >> 3);
    const unsigned char* from = src + sy0 * srb + (sx0 >> 3);
    const int64_t lastBits = width - 8 * (n - 1);
    if (n > static_cast<int64_t>(sizeof(Lanes))) {
      OrAlignedRows<Lanes>(d, drb, from, srb, height, n, lastBits);
    } else {
      OrAlignedRows<uint64_t>(d, drb, from, srb, height, n, lastBits);
    }
    return;
  }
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

// The OR of a source of at most 57 pixels a row (kSrb bytes) that lies
// wholly inside the destination (a glyph): each row as one word, shifted to
// its place; a word written back stays within the destination's rows, and
// where it would not (at its very end) the row goes byte by byte.
// Little-endian hosts.
template <int kSrb>
[[gnu::always_inline]] inline void OrGlyphRows(unsigned char* dst, int64_t drb, int64_t dh, int64_t x, int64_t y,
                                               const unsigned char* src, int64_t sw, int64_t sh) {
  const int s = static_cast<int>(x & 7);
  const int64_t span = (s + sw + 7) >> 3;  // destination bytes a row touches
  const uint64_t mask = (uint64_t{1} << sw) - 1;
  unsigned char* to = dst + y * drb + (x >> 3);
  const int64_t toEnd = drb * dh - (y * drb + (x >> 3));  // bytes from `to` to the destination's end
  for (int64_t r = 0; r < sh; ++r, to += drb, src += kSrb) {
    uint64_t row = 0;
    memcpy(&row, src, kSrb);
    row = (row & mask) << s;
    if (r * drb + 8 <= toEnd) {
      uint64_t under;
      memcpy(&under, to, 8);
      under |= row;
      memcpy(to, &under, 8);
    } else {
      for (int64_t i = 0; i < span; ++i, row >>= 8) to[i] = static_cast<unsigned char>(to[i] | row);
    }
  }
}

[[gnu::always_inline]] inline void OrGlyph(unsigned char* dst, int64_t drb, int64_t dh, int64_t x, int64_t y,
                                           const unsigned char* src, int64_t sw, int64_t sh) {
  switch ((sw + 7) >> 3) {
    case 1: return OrGlyphRows<1>(dst, drb, dh, x, y, src, sw, sh);
    case 2: return OrGlyphRows<2>(dst, drb, dh, x, y, src, sw, sh);
    case 3: return OrGlyphRows<3>(dst, drb, dh, x, y, src, sw, sh);
    case 4: return OrGlyphRows<4>(dst, drb, dh, x, y, src, sw, sh);
    case 5: return OrGlyphRows<5>(dst, drb, dh, x, y, src, sw, sh);
    case 6: return OrGlyphRows<6>(dst, drb, dh, x, y, src, sw, sh);
    case 7: return OrGlyphRows<7>(dst, drb, dh, x, y, src, sw, sh);
    default: return OrGlyphRows<8>(dst, drb, dh, x, y, src, sw, sh);
  }
}

[[gnu::noinline]] int BlitClipped(unsigned char* dst, int32_t dw, int32_t dh, int32_t x, int32_t y,
                                   const unsigned char* src, int32_t sw, int32_t sh, bool replaceAligned) {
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
  // Short rows (glyphs) one by one, unless both bitmaps have rows as long
  // from pixel 0: those go as one block.
  const int64_t srb = BitmapRowBytes(sw), drb = BitmapRowBytes(dw);
  if (width <= 64 && (sx0 & 7) == 0 && !(sx0 == 0 && srb == drb && height > 1)) {
    BlitShortRows(dst, drb, dx0, dy0, src, srb, sx0, sy0, width, height, replaceAligned);
  } else {
    BlitRows(dst, drb, dx0, dy0, src, srb, sx0, sy0, width, height, replaceAligned);
  }
  return 0;
}

// Glyphs wholly inside the destination take the short way, inlined into
// each entry: their calls are many and their rows few. (Rows as long on
// both sides go as one block instead.)
[[gnu::always_inline]] inline int Blit(unsigned char* dst, int32_t dw, int32_t dh, int32_t x, int32_t y,
                                       const unsigned char* src, int32_t sw, int32_t sh, bool replaceAligned) {
  if constexpr (std::endian::native == std::endian::little) {
    if (dst != nullptr && src != nullptr && x >= 0 && y >= 0 && sw >= 1 && sw <= 57 && sh >= 1 &&
        int64_t{x} + sw <= dw && int64_t{y} + sh <= dh && !(replaceAligned && (x & 7) == 0) &&
        !(sh > 1 && BitmapRowBytes(sw) == BitmapRowBytes(dw))) {
      bm_errno = 0;
      OrGlyph(dst, BitmapRowBytes(dw), dh, x, y, src, sw, sh);
      return 0;
    }
  }
  return BlitClipped(dst, dw, dh, x, y, src, sw, sh, replaceAligned);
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
  if (destination == nullptr || source == nullptr) return Blit(nullptr, 0, 0, 0, 0, nullptr, 0, 0, false);
  return Blit(destination->bits, destination->width, destination->height, x, y, source->bits, source->width,
              source->height, false);
}

int bm_Or(Bitmap* destination, int32_t x, int32_t y, const Bitmap* source) {
  if (destination == nullptr || source == nullptr) return Blit(nullptr, 0, 0, 0, 0, nullptr, 0, 0, true);
  return Blit(destination->bits, destination->width, destination->height, x, y, source->bits, source->width,
              source->height, true);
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
