#include "common/bitmap/bitmap_reduce.h"

#include <bit>
#include <cerrno>
#include <cstring>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_pixels.h"

namespace {

struct ReduceTables {
  // Two vertically adjacent source bytes (upper << 8 | lower) -> the four
  // result pixels of their eight columns.
  unsigned char pair[65536];
  unsigned char black16[17];
  unsigned char black64[65];
};

ReduceTables* BuildTables() {
  static ReduceTables t;
  for (int upper = 0; upper < 256; ++upper)
    for (int lower = 0; lower < 256; ++lower) {
      unsigned char pixels = 0;
      for (int q = 0; q < 4; ++q) {
        int count = (upper >> (2 * q) & 1) + (upper >> (2 * q + 1) & 1) + (lower >> (2 * q) & 1) +
                    (lower >> (2 * q + 1) & 1);
        if (count >= 2) pixels = static_cast<unsigned char>(pixels | (1 << q));
      }
      t.pair[upper << 8 | lower] = pixels;
    }
  for (int n = 0; n <= 16; ++n) t.black16[n] = n > 5 ? 1 : 0;
  for (int n = 0; n <= 64; ++n) t.black64[n] = n > 18 ? 1 : 0;
  return &t;
}

// Built on first use; the initialisation of a local static is thread-safe.
const ReduceTables& Tables() {
  static const ReduceTables* tables = BuildTables();
  return *tables;
}

constexpr uint64_t kOnes2 = 0x5555555555555555ull, kOnes4 = 0x3333333333333333ull;
constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0Full, kHighBits = 0x8080808080808080ull;
constexpr uint64_t kGather = 0x0102040810204080ull;

uint64_t NibbleCounts(uint64_t x) {
  x -= (x >> 1) & kOnes2;
  return (x & kOnes4) + ((x >> 2) & kOnes4);
}

// Bit 7 of byte k -> bit k.
unsigned GatherHighBits(uint64_t flags) { return static_cast<unsigned>(((flags >> 7) * kGather) >> 56); }

// Bit k -> bit 2k.
uint32_t Spread(unsigned bits) {
  uint32_t x = bits & 0xFF;
  x = (x | (x << 4)) & 0x0F0F;
  x = (x | (x << 2)) & 0x3333;
  return (x | (x << 1)) & 0x5555;
}

unsigned char LastByteMask(int32_t width) {
  return (width & 7) != 0 ? static_cast<unsigned char>((1u << (width & 7)) - 1) : 0xFF;
}

// Eight bytes as a little-endian word (one load where the host is).
uint64_t Load(const unsigned char* p) {
  uint64_t w = 0;
  for (int i = 7; i >= 0; --i) w = w << 8 | p[i];
  return w;
}

// Row bytes from start to the row's end (fewer than eight, the last one
// masked to the width), as one little-endian word.
uint64_t LoadTail(const unsigned char* row, int64_t start, int64_t rowBytes, unsigned char mask) {
  unsigned char bytes[8] = {};
  memcpy(bytes, row + start, static_cast<size_t>(rowBytes - start));
  bytes[rowBytes - start - 1] = static_cast<unsigned char>(bytes[rowBytes - start - 1] & mask);
  uint64_t w = 0;
  for (int i = 7; i >= 0; --i) w = w << 8 | bytes[i];
  return w;
}

Bitmap* NewReduced(const Bitmap* source, int factor) {
  if (source == nullptr) {
    bm_errno = EINVAL;
    return nullptr;
  }
  bm_InitReduceTables();
  int64_t w = source->width > 0 ? (int64_t{source->width} + factor - 1) / factor : 0;
  int64_t h = source->height > 0 ? (int64_t{source->height} + factor - 1) / factor : 0;
  return bm_CreateBitmap(static_cast<int32_t>(w), static_cast<int32_t>(h));
}

// Words of a row that hold no masked byte; the rest is the tail.
int64_t FullWords(const Bitmap* b) {
  int64_t rowBytes = BitmapRowBytes(b->width);
  return ((b->width & 7) != 0 ? rowBytes - 1 : rowBytes) / 8;
}

}  // namespace

void bm_InitReduceTables() { Tables(); }
const unsigned char* bm_ReduceTable16() { return Tables().black16; }
const unsigned char* bm_ReduceTable64() { return Tables().black64; }

void bm_PackCounts(unsigned char* row, const unsigned char* counts, int32_t n, const unsigned char* table) {
  for (int32_t i = 0; i < n; ++i) {
    if (table[counts[i]] != 0) {
      bm_SetRowPixel(row, i);
    } else {
      bm_ClearRowPixel(row, i);
    }
  }
}

Bitmap* bm_Reduce2(const Bitmap* source) {
  Bitmap* out = NewReduced(source, 2);
  if (out == nullptr) return nullptr;
  const ReduceTables& t = Tables();
  const int64_t rb = BitmapRowBytes(source->width), rb2 = BitmapRowBytes(out->width);
  const unsigned char mask = LastByteMask(source->width);
  for (int32_t r = 0; r < out->height; ++r) {
    if (2 * int64_t{r} + 1 >= source->height) break;  // an odd last source row is not used
    const unsigned char* upper = bm_RowOf(source, 2 * r);
    const unsigned char* lower = bm_RowOf(source, 2 * r + 1);
    unsigned char* row = bm_RowOf(out, r);
    for (int64_t j = 0; j < rb2; ++j) {
      unsigned char value = 0;
      for (int half = 0; half < 2; ++half) {
        int64_t k = 2 * j + half;
        if (k >= rb) break;
        unsigned char m = k == rb - 1 ? mask : 0xFF;
        value = static_cast<unsigned char>(value | t.pair[(upper[k] & m) << 8 | (lower[k] & m)] << (4 * half));
      }
      row[j] = value;
    }
  }
  return out;
}

Bitmap* bm_Reduce4(const Bitmap* source) {
  Bitmap* out = NewReduced(source, 4);
  if (out == nullptr) return nullptr;
  const int64_t rb = BitmapRowBytes(source->width);
  const unsigned char mask = LastByteMask(source->width);
  const int64_t words = FullWords(source);
  unsigned char counts[16];
  for (int32_t band = 0; band < out->height; ++band) {
    const int32_t first = 4 * band;
    const int32_t rows = source->height - first < 4 ? source->height - first : 4;
    unsigned char* row = bm_RowOf(out, band);
    // Eight source bytes (sixteen result pixels) at a time: per-nibble bit
    // counts summed over the band in byte lanes, then compared with 5.
    for (int64_t i = 0; i < words; ++i) {
      uint64_t low = 0, high = 0;
      for (int32_t r = 0; r < rows; ++r) {
        uint64_t counts4 = NibbleCounts(Load(bm_RowOf(source, first + r) + 8 * i));
        low += counts4 & kLowNibbles;
        high += (counts4 >> 4) & kLowNibbles;
      }
      const uint64_t more = 0x7A7A7A7A7A7A7A7Aull;  // + (128 - 6): lane > 5 sets its bit 7
      uint32_t pixels = Spread(GatherHighBits((low + more) & kHighBits)) |
                        Spread(GatherHighBits((high + more) & kHighBits)) << 1;
      row[2 * i] = static_cast<unsigned char>(pixels);
      row[2 * i + 1] = static_cast<unsigned char>(pixels >> 8);
    }
    if (8 * words >= rb) continue;
    // The tail: counted byte by byte and packed through the threshold table.
    memset(counts, 0, sizeof counts);
    for (int32_t r = 0; r < rows; ++r) {
      uint64_t tail = LoadTail(bm_RowOf(source, first + r), 8 * words, rb, mask);
      for (int k = 0; k < 8; ++k) {
        unsigned byte = static_cast<unsigned>(tail >> (8 * k)) & 0xFF;
        counts[2 * k] = static_cast<unsigned char>(counts[2 * k] + std::popcount(byte & 0x0Fu));
        counts[2 * k + 1] = static_cast<unsigned char>(counts[2 * k + 1] + std::popcount(byte & 0xF0u));
      }
    }
    int64_t pixels = out->width - 16 * words;
    bm_PackCounts(row + 2 * words, counts, static_cast<int32_t>(pixels < 16 ? pixels : 16), bm_ReduceTable16());
  }
  return out;
}

Bitmap* bm_Reduce8(const Bitmap* source) {
  Bitmap* out = NewReduced(source, 8);
  if (out == nullptr) return nullptr;
  const int64_t rb = BitmapRowBytes(source->width);
  const unsigned char mask = LastByteMask(source->width);
  const int64_t words = FullWords(source);
  unsigned char counts[8];
  for (int32_t band = 0; band < out->height; ++band) {
    const int32_t first = 8 * band;
    const int32_t rows = source->height - first < 8 ? source->height - first : 8;
    unsigned char* row = bm_RowOf(out, band);
    for (int64_t i = 0; i < words; ++i) {
      uint64_t sum = 0;
      for (int32_t r = 0; r < rows; ++r) {
        uint64_t c = NibbleCounts(Load(bm_RowOf(source, first + r) + 8 * i));
        sum += (c + (c >> 4)) & kLowNibbles;  // bits per byte
      }
      const uint64_t more = 0x6D6D6D6D6D6D6D6Dull;  // + (128 - 19): lane > 18 sets its bit 7
      row[i] = static_cast<unsigned char>(GatherHighBits((sum + more) & kHighBits));
    }
    if (8 * words >= rb) continue;
    memset(counts, 0, sizeof counts);
    for (int32_t r = 0; r < rows; ++r) {
      uint64_t tail = LoadTail(bm_RowOf(source, first + r), 8 * words, rb, mask);
      for (int k = 0; k < 8; ++k)
        counts[k] = static_cast<unsigned char>(counts[k] + std::popcount(static_cast<unsigned>(tail >> (8 * k)) & 0xFFu));
    }
    int64_t pixels = out->width - 8 * words;
    bm_PackCounts(row + words, counts, static_cast<int32_t>(pixels < 8 ? pixels : 8), bm_ReduceTable64());
  }
  return out;
}
