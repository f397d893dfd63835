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

unsigned char LastByteMask(int32_t width) {
  return (width & 7) != 0 ? static_cast<unsigned char>((1u << (width & 7)) - 1) : 0xFF;
}

// Eight bytes as a little-endian word.
uint64_t Load(const unsigned char* p) {
  uint64_t w;
  memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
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

// Four 64-bit lanes; the compiler maps them onto the widest registers the
// target has.
typedef uint64_t Lanes __attribute__((vector_size(32)));

template <class Word>
[[gnu::always_inline]] inline void LoadWords(const unsigned char* p, Word& w) {
  memcpy(&w, p, sizeof w);
}

// Sixteen result pixels per source word: per-nibble bit counts summed over
// the band's rows in byte lanes, compared with 5, and the flags packed in
// pixel order (byte k of the flags holds pixels 2k and 2k + 1).
template <class Word>
[[gnu::always_inline]] inline void CountAndPack4(const unsigned char* const rows[4], int32_t count, int64_t offset,
                                                 Word& flags) {
  Word low = Word{}, high = Word{};
  // Two rows' nibble counts (at most 8) still fit a nibble; the sums go
  // into byte lanes a pair of rows at a time.
  for (int32_t r = 0; r < count; r += 2) {
    Word x, y = Word{};
    LoadWords(rows[r] + offset, x);
    x -= (x >> 1) & kOnes2;
    x = (x & kOnes4) + ((x >> 2) & kOnes4);
    if (r + 1 < count) {
      LoadWords(rows[r + 1] + offset, y);
      y -= (y >> 1) & kOnes2;
      y = (y & kOnes4) + ((y >> 2) & kOnes4);
    }
    x += y;
    low += x & kLowNibbles;
    high += (x >> 4) & kLowNibbles;
  }
  // + (128 - 6): a lane above 5 sets its bit 7.
  const uint64_t more = 0x7A7A7A7A7A7A7A7Aull;
  Word f = (((low + more) & kHighBits) >> 7) | (((high + more) & kHighBits) >> 6);
  f = (f | (f >> 6)) & 0x000F000F000F000Full;
  f = (f | (f >> 12)) & 0x000000FF000000FFull;
  flags = (f | (f >> 24)) & 0xFFFFull;
}

// The full words of one band of bm_Reduce4, four at a time where it can.
// Built for AVX2 as well as the baseline, chosen when the program starts.
template <int kRows>
[[gnu::always_inline]] inline void ReduceWords4(const unsigned char* const rows[4], int32_t count, int64_t words,
                                                unsigned char* out) {
  const int32_t n = kRows > 0 ? kRows : count;
  auto four = [&](int64_t i) {
    Lanes f;
    CountAndPack4(rows, n, 8 * i, f);
    // The low two bytes of each lane, in lane order: eight result bytes.
    typedef unsigned char Bytes32 __attribute__((vector_size(32)));
    typedef unsigned char Bytes8 __attribute__((vector_size(8)));
    Bytes8 packed = __builtin_shufflevector(reinterpret_cast<Bytes32>(f), reinterpret_cast<Bytes32>(f), 0, 1, 8,
                                            9, 16, 17, 24, 25);
    memcpy(out + 2 * i, &packed, sizeof packed);
  };
  int64_t i = 0;
  for (; i + 4 <= words; i += 4) four(i);
  if (i == words) return;
  if (words >= 4) {
    four(words - 4);  // the last four again; the overlap is written twice, the same
    return;
  }
  for (; i < words; ++i) {
    uint64_t f;
    CountAndPack4(rows, n, 8 * i, f);
    out[2 * i] = static_cast<unsigned char>(f);
    out[2 * i + 1] = static_cast<unsigned char>(f >> 8);
  }
}

// The full words of one band of bm_Reduce4. Built for AVX2 as well as the
// baseline, chosen when the program starts.
__attribute__((target_clones("avx2", "default")))
void ReduceBand4(const unsigned char* const rows[4], int32_t count, int64_t words, unsigned char* out) {
  if (count == 4) {
    ReduceWords4<4>(rows, count, words, out);
  } else {
    ReduceWords4<0>(rows, count, words, out);
  }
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
    const unsigned char* band4[4];
    for (int32_t r = 0; r < 4; ++r) band4[r] = bm_RowOf(source, first + (r < rows ? r : rows - 1));
    ReduceBand4(band4, rows, words, row);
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
