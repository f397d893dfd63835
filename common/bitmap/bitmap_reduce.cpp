#include "common/bitmap/bitmap_reduce.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_internal.h"
#include "common/bitmap/bitmap_pixels.h"
#include "common/bitmap/bitmap_reduce_avx2.h"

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

// The row's bytes from start to its end (1 to 8 of them, the last one
// masked to the width) as a little-endian word, white beyond the row. Read
// as one word that ends at the row's end when the row is that long.
uint64_t RowTail(const unsigned char* row, int64_t start, int64_t rowBytes, unsigned char mask) {
  const int64_t left = rowBytes - start;
  uint64_t w = 0;
  if (rowBytes >= 8) {
    w = Load(row + rowBytes - 8) >> (8 * (8 - left));
  } else {
    for (int64_t i = left - 1; i >= 0; --i) w = w << 8 | row[start + i];
  }
  const uint64_t keep = ~(static_cast<uint64_t>(static_cast<unsigned char>(~mask)) << (8 * (left - 1)));
  return w & keep;
}

constexpr uint64_t kNibbleOnes = 0x1111111111111111ull;

// Vectors go by reference: passing them by value would change the ABI
// between the versions built for different targets.
template <class Word>
[[gnu::always_inline]] inline void AddNibbleCountsOf(const Word& word, Word& sum) {
  Word x = word;
  x -= (x >> 1) & kOnes2;
  sum += (x & kOnes4) + ((x >> 2) & kOnes4);
}
template <class Word>
[[gnu::always_inline]] inline void AddNibbleCounts(const unsigned char* p, Word& sum) {
  Word x;
  memcpy(&x, p, sizeof x);
  AddNibbleCountsOf(x, sum);
}

// The flags of CountAndPack4 from the counts of the band's upper two rows
// and of its lower two (at most 8 each per nibble).
template <class Word>
[[gnu::always_inline]] inline void PackCounts4(const Word& upper, const Word& lowerCounts, Word& flags) {
  // 8 -> 7 keeps the sum below 16 and on the same side of the threshold.
  Word lower = lowerCounts;
  lower -= (lower >> 3) & kNibbleOnes;
  Word c = upper + lower;
  // Bit 3 of a nibble: c >= 8, or c is 6 or 7 (bits 2 and 1 both set).
  Word f = (c | ((c & (c >> 1)) << 2)) & 0x8888888888888888ull;
  if constexpr (sizeof(Word) == 8) {
    f = (f >> 3);
    f = (f | (f >> 3)) & 0x0303030303030303ull;
    f = (f | (f >> 6)) & 0x000F000F000F000Full;
    flags = (f | (f >> 12)) & 0x000000FF000000FFull;
  } else {
    // Bits 3, 7, 11 and 15 of each 16-bit lane times 0x249 land, without
    // carries, on bits 12..15 in order.
    typedef uint16_t Halves __attribute__((vector_size(sizeof(Word))));
    f = reinterpret_cast<Word>(reinterpret_cast<Halves>(f) * static_cast<uint16_t>(0x249)) & 0xF000F000F000F000ull;
    flags = (f >> 12) | (f >> 24);  // other bytes hold copies, never stored
  }
}

// Sixteen result pixels per source word: each nibble's black count over the
// band's rows, kept within the nibble, thresholded, and the flags packed so
// that bytes 0 and 4 of each 64-bit lane hold the pixels in order (the
// lane's other bytes are left undefined).
template <class Word>
[[gnu::always_inline]] inline void CountAndPack4(const unsigned char* const rows[4], int32_t count, int64_t offset,
                                                 Word& flags) {
  // Two rows' counts (at most 8 each) still fit a nibble.
  Word upper = Word{}, lower = Word{};
  AddNibbleCounts(rows[0] + offset, upper);
  if (count > 1) AddNibbleCounts(rows[1] + offset, upper);
  if (count > 2) AddNibbleCounts(rows[2] + offset, lower);
  if (count > 3) AddNibbleCounts(rows[3] + offset, lower);
  PackCounts4(upper, lower, flags);
}

// Four or eight 64-bit lanes; the compiler maps them onto the widest
// registers the target has.
typedef uint64_t Lanes8 __attribute__((vector_size(64)));
typedef uint64_t Lanes4 __attribute__((vector_size(32)));
typedef unsigned char Bytes64 __attribute__((vector_size(64)));
typedef unsigned char Bytes32 __attribute__((vector_size(32)));
typedef unsigned char Bytes16 __attribute__((vector_size(16)));
typedef unsigned char Bytes8 __attribute__((vector_size(8)));

// Bytes 0 and 4 of each lane, in lane order.
[[gnu::always_inline]] inline void StorePacked(unsigned char* out, const Lanes8& f) {
  Bytes64 b = reinterpret_cast<Bytes64>(f);
  Bytes16 packed = __builtin_shufflevector(b, b, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60);
  memcpy(out, &packed, sizeof packed);
}
[[gnu::always_inline]] inline void StorePacked(unsigned char* out, const Lanes4& f) {
  Bytes32 b = reinterpret_cast<Bytes32>(f);
  Bytes8 packed = __builtin_shufflevector(b, b, 0, 4, 8, 12, 16, 20, 24, 28);
  memcpy(out, &packed, sizeof packed);
}

// Words of a row that hold no masked byte; the rest is the tail.
int64_t FullWords(const Bitmap* b) {
  int64_t rowBytes = BitmapRowBytes(b->width);
  return ((b->width & 7) != 0 ? rowBytes - 1 : rowBytes) / 8;
}

// The full words of one band of bm_Reduce4, a vector of words at a time.
template <class Vector, int kRows>
[[gnu::always_inline]] inline void ReduceWords4(const unsigned char* const rows[4], int32_t count, int64_t words,
                                                unsigned char* out) {
  constexpr int64_t kWords = sizeof(Vector) / 8;
  const int32_t n = kRows > 0 ? kRows : count;
  auto vector = [&](int64_t i) {
    Vector f;
    CountAndPack4(rows, n, 8 * i, f);
    StorePacked(out + 2 * i, f);
  };
  int64_t i = 0;
  for (; i + kWords <= words; i += kWords) vector(i);
  if (i == words) return;
  if (words >= kWords) {
    vector(words - kWords);  // the last vector again; the overlap is written twice, the same
    return;
  }
  for (; i < words; ++i) {
    uint64_t f;
    CountAndPack4(rows, n, 8 * i, f);
    out[2 * i] = static_cast<unsigned char>(f);
    out[2 * i + 1] = static_cast<unsigned char>(f >> 32);
  }
}

// Bands first..out->height - 1 of bm_Reduce4: the full words of each band
// through ReduceWords4, then the tail, the rest of each row masked as a
// word of its own (white beyond the row), through the same count.
template <class Vector>
[[gnu::always_inline]] inline void ReduceBands4With(const Bitmap* source, Bitmap* out, int32_t first) {
  const int64_t rb = BitmapRowBytes(source->width);
  const unsigned char mask = bm_LastByteMask(source->width);
  const int64_t words = FullWords(source);
  for (int32_t band = first; band < out->height; ++band) {
    const int32_t top = 4 * band;
    const int32_t rows = source->height - top < 4 ? source->height - top : 4;
    unsigned char* row = bm_RowOf(out, band);
    const unsigned char* band4[4];
    for (int32_t r = 0; r < 4; ++r) band4[r] = bm_RowOf(source, top + (r < rows ? r : rows - 1));
    if (words > 0) {
      if (rows == 4) {
        ReduceWords4<Vector, 4>(band4, rows, words, row);
      } else {
        ReduceWords4<Vector, 0>(band4, rows, words, row);
      }
    }
    if (8 * words >= rb) continue;
    uint64_t tails[4];
    const unsigned char* tail4[4];
    for (int32_t r = 0; r < 4; ++r) {
      tails[r] = RowTail(band4[r], 8 * words, rb, mask);
      if constexpr (std::endian::native == std::endian::big) tails[r] = __builtin_bswap64(tails[r]);
      tail4[r] = reinterpret_cast<const unsigned char*>(&tails[r]);
    }
    uint64_t flags;
    CountAndPack4(tail4, rows, 0, flags);
    row[2 * words] = static_cast<unsigned char>(flags);
    if (out->width - 16 * words > 8) row[2 * words + 1] = static_cast<unsigned char>(flags >> 32);
  }
}

// clang counts a version that only its dispatcher calls as unused.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#endif

// One version per vector width, chosen when the program starts (once a
// call: the loop over the bands is inside). The 512-bit version is named
// as each compiler's multiversioning accepts it.
#if defined(__clang__)
#define ZT_TARGET_512 "avx512bw"
#else
#define ZT_TARGET_512 "arch=x86-64-v4"
#endif
__attribute__((target("default")))
void ReduceBands4(const Bitmap* source, Bitmap* out, int32_t first) {
  ReduceBands4With<Lanes4>(source, out, first);
}
__attribute__((target("avx2")))
void ReduceBands4(const Bitmap* source, Bitmap* out, int32_t first) {
  ReduceBands4With<Lanes4>(source, out, first);
}
__attribute__((target(ZT_TARGET_512)))
void ReduceBands4(const Bitmap* source, Bitmap* out, int32_t first) {
  ReduceBands4With<Lanes8>(source, out, first);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

Bitmap* NewReduced(const Bitmap* source, int factor, bool cleared = true) {
  if (source == nullptr) {
    bm_errno = EINVAL;
    return nullptr;
  }
  bm_InitReduceTables();
  int64_t w = source->width > 0 ? (int64_t{source->width} + factor - 1) / factor : 0;
  int64_t h = source->height > 0 ? (int64_t{source->height} + factor - 1) / factor : 0;
  return cleared ? bm_CreateBitmap(static_cast<int32_t>(w), static_cast<int32_t>(h))
                 : bm_CreateBitmapUncleared(static_cast<int32_t>(w), static_cast<int32_t>(h));
}

// Thirty-two result pixels of bm_Reduce2 from a 64-bit word of each of two
// rows, in every lane: a pixel is black when at least two of its 2 x 2
// block are, and result bit i comes from source bits 2i and 2i + 1 (the
// lane's low 32 bits hold them).
template <class Word>
[[gnu::always_inline]] inline void ReduceLanes2(const Word& upper, const Word& lower, Word& pixels) {
  const Word ue = upper & kOnes2, uo = (upper >> 1) & kOnes2;
  const Word le = lower & kOnes2, lo = (lower >> 1) & kOnes2;
  Word x = (ue & uo) | (le & lo) | ((ue | uo) & (le | lo));
  x = (x | (x >> 1)) & kOnes4;
  x = (x | (x >> 2)) & kLowNibbles;
  x = (x | (x >> 4)) & 0x00FF00FF00FF00FFull;
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
  pixels = x | (x >> 16);
}

// The low four bytes of each lane, in lane order.
[[gnu::always_inline]] inline void StoreHalves(unsigned char* out, const Lanes8& f) {
  Bytes64 b = reinterpret_cast<Bytes64>(f);
  Bytes32 packed = __builtin_shufflevector(b, b, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27, 32, 33, 34,
                                           35, 40, 41, 42, 43, 48, 49, 50, 51, 56, 57, 58, 59);
  memcpy(out, &packed, sizeof packed);
}
[[gnu::always_inline]] inline void StoreHalves(unsigned char* out, const Lanes4& f) {
  Bytes32 b = reinterpret_cast<Bytes32>(f);
  Bytes16 packed = __builtin_shufflevector(b, b, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27);
  memcpy(out, &packed, sizeof packed);
}

// Row pairs first..end - 1 of bm_Reduce2 (little-endian hosts): the full
// words of each a vector at a time (the last vector of a row may overlap
// the one before it and writes the same bytes again), short rows a word at
// a time, then the rest of both rows as one word each.
template <class Vector>
[[gnu::always_inline]] inline void ReduceRows2With(const Bitmap* source, Bitmap* out, int32_t first, int32_t end) {
  constexpr int64_t kWords = sizeof(Vector) / 8;
  const int64_t rb = BitmapRowBytes(source->width), rb2 = BitmapRowBytes(out->width);
  const unsigned char mask = bm_LastByteMask(source->width);
  const int64_t words = FullWords(source);
  auto vector = [](const unsigned char* upper, const unsigned char* lower, unsigned char* to) {
    Vector u, l, f;
    memcpy(&u, upper, sizeof u);
    memcpy(&l, lower, sizeof l);
    ReduceLanes2(u, l, f);
    StoreHalves(to, f);
  };
  for (int32_t r = first; r < end; ++r) {
    const unsigned char* upper = bm_RowOf(source, 2 * r);
    const unsigned char* lower = upper + rb;
    unsigned char* row = bm_RowOf(out, r);
    int64_t i = 0;
    for (; i + kWords <= words; i += kWords) vector(upper + 8 * i, lower + 8 * i, row + 4 * i);
    if (i < words && words >= kWords) {
      vector(upper + 8 * (words - kWords), lower + 8 * (words - kWords), row + 4 * (words - kWords));
    } else {
      for (; i < words; ++i) {
        uint64_t f;
        ReduceLanes2(Load(upper + 8 * i), Load(lower + 8 * i), f);
        const uint32_t pixels = static_cast<uint32_t>(f);
        memcpy(row + 4 * i, &pixels, 4);
      }
    }
    int64_t j = 4 * words;
    if (j < rb2) {
      uint64_t f;
      ReduceLanes2(RowTail(upper, 8 * words, rb, mask), RowTail(lower, 8 * words, rb, mask), f);
      for (; j < rb2; ++j, f >>= 8) row[j] = static_cast<unsigned char>(f);
    }
  }
}

// (as for ReduceBands4)
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#endif
__attribute__((target("default")))
void ReduceRows2(const Bitmap* source, Bitmap* out, int32_t first, int32_t end) {
  ReduceRows2With<Lanes4>(source, out, first, end);
}
__attribute__((target("avx2")))
void ReduceRows2(const Bitmap* source, Bitmap* out, int32_t first, int32_t end) {
  ReduceRows2With<Lanes4>(source, out, first, end);
}
__attribute__((target(ZT_TARGET_512)))
void ReduceRows2(const Bitmap* source, Bitmap* out, int32_t first, int32_t end) {
  ReduceRows2With<Lanes8>(source, out, first, end);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Narrow rows are reduced as one stream of whole row pairs (bands): each
// vector of the stream is reduced together with the rows below it, what it
// gives for row offsets that are no first row of a pair (band) is never
// used, and each result row is then picked out of what the stream gave. A
// mask that repeats with the row keeps the padding bits out.
constexpr int64_t kMaxStreamRow2 = 128, kMaxStreamRow4 = 128;
constexpr int64_t kStreamVector = 32;  // bytes of the stream a step
constexpr int64_t kStreamChunk = 4096;  // source bytes at most a chunk

// One vector of a row pair at p (the lower row rb bytes further), masked by
// m: ReduceLanes2's 16 result bytes at q.
template <class Vector>
[[gnu::always_inline]] inline void ReduceStep2(const unsigned char* p, int64_t rb, const unsigned char* m,
                                               unsigned char* q) {
  Vector u, l, mask, f;
  memcpy(&u, p, sizeof u);
  memcpy(&l, p + rb, sizeof l);
  memcpy(&mask, m, sizeof mask);
  u &= mask;
  l &= mask;
  ReduceLanes2(u, l, f);
  StoreHalves(q, f);
}

// The same for a band of four rows: CountAndPack4's 8 flag bytes at q.
template <class Vector>
[[gnu::always_inline]] inline void ReduceStep4(const unsigned char* p, int64_t rb, const unsigned char* m,
                                               unsigned char* q) {
  Vector mask, x, upper = Vector{}, lower = Vector{}, f;
  memcpy(&mask, m, sizeof mask);
  memcpy(&x, p, sizeof x);
  x &= mask;
  AddNibbleCountsOf(x, upper);
  memcpy(&x, p + rb, sizeof x);
  x &= mask;
  AddNibbleCountsOf(x, upper);
  memcpy(&x, p + 2 * rb, sizeof x);
  x &= mask;
  AddNibbleCountsOf(x, lower);
  memcpy(&x, p + 3 * rb, sizeof x);
  x &= mask;
  AddNibbleCountsOf(x, lower);
  PackCounts4(upper, lower, f);
  StorePacked(q, f);
}

// The stream: offsets 0..bytes - 1 a vector at a time, each with the mask
// of its phase in the row (pattern[j] masks row offset j mod rb); the result
// bytes of offset p at q + p / 2 (pairs) or q + p / 4 (bands).
template <class Vector, int kFactor>
[[gnu::always_inline]] inline void ReduceStreamWith(const unsigned char* src, int64_t rb, int64_t bytes,
                                                    const unsigned char* pattern, unsigned char* q) {
  static_assert(sizeof(Vector) == kStreamVector);
  const int64_t advance = kStreamVector % rb;
  int64_t phase = 0;
  for (int64_t p = 0; p < bytes; p += kStreamVector) {
    if constexpr (kFactor == 2) {
      ReduceStep2<Vector>(src + p, rb, pattern + phase, q + p / 2);
    } else {
      ReduceStep4<Vector>(src + p, rb, pattern + phase, q + p / 4);
    }
    phase += advance;
    if (phase >= rb) phase -= rb;
  }
}

// Group by group (groups of kFactor rows, groupBytes apart): the first
// row's `vectors` vectors, masked by pattern (white beyond the row), their
// results back to back, `vectors` times 16 (pairs) or 8 (bands) bytes a
// group. Reads up to a vector past each group's first row (and the rows
// below it).
template <class Vector, int kFactor>
[[gnu::always_inline]] inline void ReduceGroupsWith(const unsigned char* src, int64_t rb, int64_t groups,
                                                    int64_t vectors, const unsigned char* pattern, unsigned char* q) {
  static_assert(sizeof(Vector) == kStreamVector);
  for (int64_t g = 0; g < groups; ++g, src += kFactor * rb) {
    for (int64_t v = 0; v < vectors; ++v) {
      const int64_t p = v * kStreamVector;
      if constexpr (kFactor == 2) {
        ReduceStep2<Vector>(src + p, rb, pattern + p, q);
        q += kStreamVector / 2;
      } else {
        ReduceStep4<Vector>(src + p, rb, pattern + p, q);
        q += kStreamVector / 4;
      }
    }
  }
}

// (as for ReduceBands4)
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#endif
// Groups of at most eight bytes (pairs of two- and four-byte rows, bands
// of one- and two-byte rows) lie side by side in the lanes of a
// vector, so each vector gives whole result rows: its groups' rows are
// split apart by shifts within the lane, reduced, and the result bytes of
// each group picked out. mask masks each row's last byte to the width,
// outLast each result row's. The results of the groups are written back
// to back, outBytes each, and up to a vector's worth of groups more (those
// beyond `groups` read past them).
// The lane kernels for bands see rows of kR = 4 or 8 bytes. Rows of kSrc <
// kR bytes (3 -> 4, 5..7 -> 8) are spread into slots of kR bytes, white
// after the row, as a vector is loaded; the source then advances by kSrc
// bytes a slot. (Pairs of such rows measured faster as a stream.)
constexpr int PaddedIndex(int rowBytes, int slot, int i) {
  return i % slot < rowBytes ? i / slot * rowBytes + i % slot : kStreamVector;
}

template <class Vector, int kSrc, int kR, size_t... I>
[[gnu::always_inline]] inline void LoadPaddedWith(const unsigned char* p, Vector& x, std::index_sequence<I...>) {
  Bytes32 b, zero = Bytes32{};
  memcpy(&b, p, sizeof b);
  b = __builtin_shufflevector(b, zero, PaddedIndex(kSrc, kR, static_cast<int>(I))...);
  x = reinterpret_cast<Vector>(b);
}

template <class Vector, int kSrc, int kR>
[[gnu::always_inline]] inline void LoadRows(const unsigned char* p, Vector& x) {
  if constexpr (kSrc == kR) {
    memcpy(&x, p, sizeof x);
  } else {
    LoadPaddedWith<Vector, kSrc, kR>(p, x, std::make_index_sequence<kStreamVector>());
  }
}

// Source bytes a vector of rows in kR-byte slots takes.
template <int kSrc, int kR>
constexpr int64_t kRowsBytes = kStreamVector / kR * kSrc;

// Eight bytes of rows of `used` bytes in slots of `slot` bytes: every byte
// kept, the last of each row masked by `last`.
constexpr uint64_t SlotMask(int slot, int used, unsigned char last) {
  uint64_t m = 0;
  for (int i = 0; i < 8; ++i) m |= static_cast<uint64_t>(i % slot == used - 1 ? last : 0xFF) << (8 * i);
  return m;
}

// Bytes16 with the last byte of each kOut-byte result row masked by last.
template <int kOut>
[[gnu::always_inline]] inline Bytes16 ResultMask(unsigned char last) {
  Bytes16 m;
  for (int i = 0; i < 16; ++i) m[i] = i % kOut == kOut - 1 ? last : 0xFF;
  return m;
}

template <int kFactor, int kR>
constexpr int64_t kInLaneOutBytes = kFactor == 2 && kR == 4 ? 2 : 1;

template <class Vector, int kFactor, int kR>
[[gnu::always_inline]] inline void ReduceInLanesWith(const unsigned char* src, int64_t groups, unsigned char mask,
                                                     unsigned char outLast, unsigned char* out) {
  static_assert(sizeof(Vector) == kStreamVector);
  constexpr int64_t kPerVector = kStreamVector / (kFactor * kR);
  constexpr int64_t kOut = kPerVector * kInLaneOutBytes<kFactor, kR>;  // result bytes a vector
  constexpr int kRowBits = 8 * kR;
  const uint64_t laneMask = SlotMask(kR, kR, mask);
  const uint64_t outMask = SlotMask(kInLaneOutBytes<kFactor, kR>, kInLaneOutBytes<kFactor, kR>, outLast);
  for (int64_t g = 0; g < groups; g += kPerVector, src += kStreamVector, out += kOut) {
    Vector x, f;
    memcpy(&x, src, sizeof x);
    x &= laneMask;
    Bytes32 b;
    if constexpr (kFactor == 2) {
      // Each pair's upper row in the lower half of its 2 * kR bytes.
      constexpr uint64_t kUpper = kR == 2 ? 0x0000FFFF0000FFFFull : 0xFFFFFFFFull;
      const Vector upper = x & kUpper, lower = (x >> kRowBits) & kUpper;
      ReduceLanes2(upper, lower, f);
      b = reinterpret_cast<Bytes32>(f);
    } else {
      Vector c = Vector{};
      AddNibbleCountsOf(x, c);
      const Vector upper = c + (c >> kRowBits), lower = (c >> (2 * kRowBits)) + (c >> (3 * kRowBits));
      PackCounts4(upper, lower, f);
      b = reinterpret_cast<Bytes32>(f);
    }
    if constexpr (kOut == 8) {
      Bytes8 r = kFactor == 2 ? (kR == 2 ? __builtin_shufflevector(b, b, 0, 2, 8, 10, 16, 18, 24, 26)
                                         : __builtin_shufflevector(b, b, 0, 1, 8, 9, 16, 17, 24, 25))
                              : __builtin_shufflevector(b, b, 0, 4, 8, 12, 16, 20, 24, 28);
      Bytes8 m;
      memcpy(&m, &outMask, 8);
      r &= m;
      memcpy(out, &r, sizeof r);
    } else {
      typedef unsigned char Bytes4 __attribute__((vector_size(4)));
      Bytes4 r = __builtin_shufflevector(b, b, 0, 8, 16, 24);
      Bytes4 m;
      memcpy(&m, &outMask, 4);
      r &= m;
      memcpy(out, &r, sizeof r);
    }
  }
}

// Groups of eight-byte rows (bands also of kSrc = 5..7-byte rows, spread
// into eight-byte slots), a row to a lane: four pairs (bands) a step,
// their rows gathered lane by lane into the upper and lower rows (the
// upper two and the lower two rows' counts) of four groups, reduced, and
// the results of the four written back to back, with up to three groups
// more read (and written) past `groups`. mask masks each row's last byte,
// outLast each result row's.
template <class Vector, int kFactor, int kSrc = 8>
[[gnu::always_inline]] inline void ReduceRowLanesWith(const unsigned char* src, int64_t groups, unsigned char mask,
                                                      unsigned char outLast, unsigned char* out) {
  static_assert(sizeof(Vector) == kStreamVector);
  constexpr int64_t kStep = kRowsBytes<kSrc, 8>;
  const uint64_t laneMask = SlotMask(8, kSrc, mask);
  auto load = [&](const unsigned char* p, Vector& x) {
    LoadRows<Vector, kSrc, 8>(p, x);
    x &= laneMask;
  };
  for (int64_t g = 0; g < groups; g += 4) {
    Vector f;
    if constexpr (kFactor == 2) {
      constexpr int kOut = 4;  // bytes a result row
      Vector x0, x1;
      load(src, x0);
      load(src + kStep, x1);
      src += 2 * kStep;
      const Vector upper = __builtin_shufflevector(x0, x1, 0, 2, 4, 6);
      const Vector lower = __builtin_shufflevector(x0, x1, 1, 3, 5, 7);
      ReduceLanes2(upper, lower, f);
      Bytes32 b = reinterpret_cast<Bytes32>(f);
      Bytes16 r = __builtin_shufflevector(b, b, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27);
      r &= ResultMask<kOut>(outLast);
      memcpy(out, &r, sizeof r);
      out += 4 * kOut;
    } else {
      Vector a, b, c, d;
      load(src, a);
      load(src + kStep, b);
      load(src + 2 * kStep, c);
      load(src + 3 * kStep, d);
      src += 4 * kStep;
      Vector ca = Vector{}, cb = Vector{}, cc = Vector{}, cd = Vector{};
      AddNibbleCountsOf(a, ca);
      AddNibbleCountsOf(b, cb);
      AddNibbleCountsOf(c, cc);
      AddNibbleCountsOf(d, cd);
      // Lanes (upper, lower) of the first two groups, then of the last two.
      const Vector ab = __builtin_shufflevector(ca, cb, 0, 2, 4, 6) + __builtin_shufflevector(ca, cb, 1, 3, 5, 7);
      const Vector cdSums = __builtin_shufflevector(cc, cd, 0, 2, 4, 6) + __builtin_shufflevector(cc, cd, 1, 3, 5, 7);
      const Vector upper = __builtin_shufflevector(ab, cdSums, 0, 2, 4, 6);
      const Vector lower = __builtin_shufflevector(ab, cdSums, 1, 3, 5, 7);
      PackCounts4(upper, lower, f);
      Bytes32 bytes = reinterpret_cast<Bytes32>(f);
      Bytes8 r = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 16, 20, 24, 28);
      const uint64_t outMask = SlotMask(2, 2, outLast);
      Bytes8 m;
      memcpy(&m, &outMask, 8);
      r &= m;
      memcpy(out, &r, sizeof r);
      out += sizeof r;
    }
  }
}

// Bands of four-byte rows, two rows to a lane: four bands a step, the
// counts of each lane's two rows added within it, then gathered into the
// upper and lower counts of the four bands. As ReduceRowLanesWith.
template <class Vector, int kSrc = 4>
[[gnu::always_inline]] inline void ReduceHalfLanes4With(const unsigned char* src, int64_t groups, unsigned char mask,
                                                        unsigned char outLast, unsigned char* out) {
  static_assert(sizeof(Vector) == kStreamVector);
  typedef unsigned char Bytes4 __attribute__((vector_size(4)));
  constexpr int64_t kStep = kRowsBytes<kSrc, 4>;
  const uint64_t laneMask = SlotMask(4, kSrc, mask), outMask = SlotMask(1, 1, outLast);
  for (int64_t g = 0; g < groups; g += 4, src += 2 * kStep, out += 4) {
    Vector x0, x1, c0 = Vector{}, c1 = Vector{}, f;
    LoadRows<Vector, kSrc, 4>(src, x0);
    LoadRows<Vector, kSrc, 4>(src + kStep, x1);
    x0 &= laneMask;
    x1 &= laneMask;
    AddNibbleCountsOf(x0, c0);
    AddNibbleCountsOf(x1, c1);
    c0 += c0 >> 32;
    c1 += c1 >> 32;
    const Vector upper = __builtin_shufflevector(c0, c1, 0, 2, 4, 6);
    const Vector lower = __builtin_shufflevector(c0, c1, 1, 3, 5, 7);
    PackCounts4(upper, lower, f);
    Bytes32 b = reinterpret_cast<Bytes32>(f);
    Bytes4 r = __builtin_shufflevector(b, b, 0, 8, 16, 24);
    Bytes4 m;
    memcpy(&m, &outMask, 4);
    r &= m;
    memcpy(out, &r, sizeof r);
  }
}

// Whether ReduceInLanes takes groups of factor rows of rb bytes (pairs of
// one-, three-, five- to seven-byte rows measured faster as a stream; bands
// of three- and four-byte rows go two rows to a lane, of five to eight
// bytes a row to a lane).
constexpr bool InLanes(int factor, int64_t rb) {
  return factor == 2 ? rb == 2 || rb == 4 || rb == 8 : rb >= 1 && rb <= 8;
}

#define ZT_REDUCE_STREAM_VERSIONS(target_name)                                                                     \
  __attribute__((target(target_name))) void ReduceStream(int factor, const unsigned char* src, int64_t rb,             \
                                                         int64_t bytes, const unsigned char* pattern,                 \
                                                         unsigned char* q) {                                          \
    if (factor == 2) {                                                                                                 \
      ReduceStreamWith<Lanes4, 2>(src, rb, bytes, pattern, q);                                                        \
    } else {                                                                                                           \
      ReduceStreamWith<Lanes4, 4>(src, rb, bytes, pattern, q);                                                        \
    }                                                                                                                  \
  }                                                                                                                    \
  __attribute__((target(target_name))) void ReduceGroups(int factor, const unsigned char* src, int64_t rb,             \
                                                         int64_t groups, int64_t vectors,                             \
                                                         const unsigned char* pattern, unsigned char* q) {            \
    if (factor == 2) {                                                                                                 \
      ReduceGroupsWith<Lanes4, 2>(src, rb, groups, vectors, pattern, q);                                              \
    } else {                                                                                                           \
      ReduceGroupsWith<Lanes4, 4>(src, rb, groups, vectors, pattern, q);                                              \
    }                                                                                                                  \
  }                                                                                                                    \
  __attribute__((target(target_name))) void ReduceInLanes(int factor, int64_t rb, const unsigned char* src,           \
                                                          int64_t groups, unsigned char mask, unsigned char outLast,  \
                                                          unsigned char* out) {                                       \
    if (factor == 2) {                                                                                                \
      if (rb == 2) ReduceInLanesWith<Lanes4, 2, 2>(src, groups, mask, outLast, out);                                  \
      if (rb == 4) ReduceInLanesWith<Lanes4, 2, 4>(src, groups, mask, outLast, out);                                  \
      if (rb == 8) ReduceRowLanesWith<Lanes4, 2>(src, groups, mask, outLast, out);                                    \
    } else {                                                                                                          \
      if (rb == 1) ReduceInLanesWith<Lanes4, 4, 1>(src, groups, mask, outLast, out);                                  \
      if (rb == 2) ReduceInLanesWith<Lanes4, 4, 2>(src, groups, mask, outLast, out);                                  \
      if (rb == 3) ReduceHalfLanes4With<Lanes4, 3>(src, groups, mask, outLast, out);                                  \
      if (rb == 4) ReduceHalfLanes4With<Lanes4>(src, groups, mask, outLast, out);                                     \
      if (rb == 5) ReduceRowLanesWith<Lanes4, 4, 5>(src, groups, mask, outLast, out);                                 \
      if (rb == 6) ReduceRowLanesWith<Lanes4, 4, 6>(src, groups, mask, outLast, out);                                 \
      if (rb == 7) ReduceRowLanesWith<Lanes4, 4, 7>(src, groups, mask, outLast, out);                                 \
      if (rb == 8) ReduceRowLanesWith<Lanes4, 4>(src, groups, mask, outLast, out);                                    \
    }                                                                                                                 \
  }
ZT_REDUCE_STREAM_VERSIONS("default")
ZT_REDUCE_STREAM_VERSIONS("avx2")
#undef ZT_REDUCE_STREAM_VERSIONS
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// The first `groups` groups of `factor` rows (rb bytes each, rb at most
// kMaxStreamRow2/4) of source, reduced as a stream into the rows of out.
// factor 2: pairs into bm_Reduce2's rows; 4: bands into bm_Reduce4's.
void ReduceGroupsAsStream(const Bitmap* source, int factor, int64_t groups, Bitmap* out) {
  constexpr int64_t kMaxRow = kMaxStreamRow2 > kMaxStreamRow4 ? kMaxStreamRow2 : kMaxStreamRow4;
  constexpr int64_t kSlack = 4 * kStreamVector;  // what a step may read past a chunk
  const int64_t rb = BitmapRowBytes(source->width), groupBytes = factor * rb;
  const int64_t outBytes = BitmapRowBytes(out->width);
  const unsigned char mask = bm_LastByteMask(source->width), outMask = bm_LastByteMask(out->width);
  // Rows of a vector or more take fewer vectors group by group: a group
  // then takes its first row's vectors instead of factor rows' worth.
  const int64_t vectors = (rb + kStreamVector - 1) / kStreamVector;
  const bool byGroup = groupBytes > vectors * kStreamVector;
  // Streamed, pattern[j] masks the source byte at row offset j mod rb; by
  // group, the byte at row offset j, and the row ends white.
  unsigned char pattern[kMaxRow + kStreamVector];
  for (int64_t j = 0, c = 0; j < rb + kStreamVector; ++j, c = c + 1 == rb ? 0 : c + 1)
    pattern[j] = byGroup ? (j < rb - 1 ? 0xFF : j == rb - 1 ? mask : 0) : (c == rb - 1 ? mask : 0xFF);
  // Where a result row starts in the results: after the results of the
  // stream offsets before its group, or of the groups before it.
  const int64_t stride = byGroup ? vectors * kStreamVector / factor : rb;
  // A chunk whose stream would read past the source's rows is reduced from
  // a copy with white after it.
  unsigned char padded[kStreamChunk + 4 * kMaxRow + kSlack];
  unsigned char reduced[kStreamChunk / 2 + kSlack];  // the stream's result bytes
  unsigned char rows[kStreamChunk / 2 + kSlack];     // the result rows of a chunk
  const int64_t perChunk = kStreamChunk / groupBytes > 0 ? kStreamChunk / groupBytes : 1;
  const int64_t imageBytes = rb * source->height;
  // A result row goes in pieces of 16 bytes, the last of which holds the
  // row's last byte, masked to the width.
  const int64_t lastPiece = (outBytes - 1) / 16 * 16;
  Bytes16 keep;
  for (int64_t i = 0; i < 16; ++i) keep[i] = i == outBytes - 1 - lastPiece ? outMask : 0xFF;
  uint64_t keepWord;
  memcpy(&keepWord, &keep, 8);  // (little-endian hosts)

  for (int64_t g0 = 0; g0 < groups; g0 += perChunk) {
    const int64_t count = groups - g0 < perChunk ? groups - g0 : perChunk;
    const int64_t bytes = count * groupBytes;
    const unsigned char* from = source->bits + g0 * groupBytes;
    if (g0 * groupBytes + bytes + kSlack > imageBytes) {
      memcpy(padded, from, static_cast<size_t>(bytes));
      memset(padded + bytes, 0, kSlack);
      from = padded;
    }
    unsigned char* to = bm_RowOf(out, static_cast<int32_t>(g0));
    if (InLanes(factor, rb)) {
      ReduceInLanes(factor, rb, from, count, mask, outMask, rows);
      memcpy(to, rows, static_cast<size_t>(count * outBytes));
      continue;
    }
    if (byGroup) {
      ReduceGroups(factor, from, rb, count, vectors, pattern, reduced);
    } else {
      ReduceStream(factor, from, rb, bytes - (factor - 1) * rb, pattern, reduced);  // up to the last group's first row
    }
    if (stride == 1) {  // rows of one byte from one-byte rows lie end to end
      for (int64_t i = 0; i < count; ++i) to[i] = static_cast<unsigned char>(reduced[i] & outMask);
      continue;
    }
    if (outBytes == 1) {
      for (int64_t i = 0; i < count; ++i) rows[i] = static_cast<unsigned char>(reduced[i * stride] & outMask);
      memcpy(to, rows, static_cast<size_t>(count));
      continue;
    }
    // Longer rows a word or vector at a time, masked in the register (a
    // byte written back into a fresh wide store would stall); the next row
    // overwrites the rest.
    if (outBytes <= 8) {
      for (int64_t i = 0; i < count; ++i) {
        uint64_t word;
        memcpy(&word, reduced + i * stride, 8);
        word &= keepWord;
        memcpy(rows + i * outBytes, &word, 8);
      }
      memcpy(to, rows, static_cast<size_t>(count * outBytes));
      continue;
    }
    for (int64_t i = 0; i < count; ++i) {
      const unsigned char* from = reduced + i * stride;
      unsigned char* row = rows + i * outBytes;
      Bytes16 piece;
      for (int64_t k = 0; k < lastPiece; k += 16) {
        memcpy(&piece, from + k, sizeof piece);
        memcpy(row + k, &piece, sizeof piece);
      }
      memcpy(&piece, from + lastPiece, sizeof piece);
      piece &= keep;
      memcpy(row + lastPiece, &piece, sizeof piece);
    }
    memcpy(to, rows, static_cast<size_t>(count * outBytes));
  }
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
  // The vector path writes every byte itself, so the block is not cleared first.
  const bool vectors = bm_detail::CanReduceAvx2();
  Bitmap* out = NewReduced(source, 2, !vectors);
  if (out == nullptr) return nullptr;
  if (vectors) {
    bm_detail::ReducePairsAvx2(source, out);
    return out;
  }
  const ReduceTables& t = Tables();
  const int64_t rb = BitmapRowBytes(source->width), rb2 = BitmapRowBytes(out->width);
  const unsigned char mask = bm_LastByteMask(source->width);
  int32_t r = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (rb > 0 && rb <= kMaxStreamRow2 && source->height >= 2) {
      ReduceGroupsAsStream(source, 2, source->height / 2, out);
      r = source->height / 2;
    }
  }
  const int32_t pairs = source->height > 0 ? source->height / 2 : 0;  // an odd last source row is not used
  if constexpr (std::endian::native == std::endian::little) {
    if (r < pairs) ReduceRows2(source, out, r, pairs);
    return out;
  }
  // Elsewhere a pair of bytes at a time through the table.
  for (; r < pairs; ++r) {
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
  const bool vectors = source != nullptr && bm_detail::CanReduceAvx2() &&
                       BitmapRowBytes(source->width) >= bm_detail::kMinBandRowBytes;
  Bitmap* out = NewReduced(source, 4, !vectors);
  if (out == nullptr) return nullptr;
  if (vectors) {
    bm_detail::ReduceBandsAvx2(source, out);
    return out;
  }
  const int64_t rb = BitmapRowBytes(source->width);
  int32_t band = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (rb > 0 && rb <= kMaxStreamRow4 && source->height >= 4) {
      ReduceGroupsAsStream(source, 4, source->height / 4, out);
      band = source->height / 4;
    }
  }
  if (band < out->height) ReduceBands4(source, out, band);
  return out;
}

Bitmap* bm_Reduce8(const Bitmap* source) {
  Bitmap* out = NewReduced(source, 8);
  if (out == nullptr) return nullptr;
  const int64_t rb = BitmapRowBytes(source->width);
  const unsigned char mask = bm_LastByteMask(source->width);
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
