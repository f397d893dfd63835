#include "common/bitmap/bitmap_reduce_avx2.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "common/bitmap/bitmap_internal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {

// Helpers are inlined into the AVX2 loops that call them (a call would
// pass vectors under the baseline ABI).
#define ZT_AVX2 __attribute__((target("avx2")))
#define ZT_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// Per source byte of the upper rows (u) and of the lower rows below them
// (l), a value 0..15: bit i is black when at least two of pixels 2i and
// 2i + 1 of both bytes are. Either row having both pixels, or both rows one
// of them, makes two; bit 2i of x holds that.
ZT_AVX2_INLINE __m256i BlockNibbles(__m256i u, __m256i l) {
  const __m256i both = _mm256_and_si256(u, l), either = _mm256_or_si256(u, l);
  __m256i x = _mm256_or_si256(both, _mm256_srli_epi16(both, 1));
  x = _mm256_or_si256(x, _mm256_and_si256(either, _mm256_srli_epi16(either, 1)));
  // Bits 0 and 2 of a nibble -> bits 0 and 1 (the odd bits are ignored);
  // the high nibble's table is the low one's shifted by two.
  const __m256i low = _mm256_setr_epi8(0, 1, 0, 1, 2, 3, 2, 3, 0, 1, 0, 1, 2, 3, 2, 3, 0, 1, 0, 1, 2, 3, 2, 3, 0, 1,
                                       0, 1, 2, 3, 2, 3);
  const __m256i high = _mm256_slli_epi16(low, 2);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  return _mm256_or_si256(_mm256_shuffle_epi8(low, _mm256_and_si256(x, nibble)),
                         _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
}

// Result bytes from BlockNibbles' values, two a byte (the even one low):
// bytes 0..7 of each 128-bit lane hold the lane's eight.
ZT_AVX2_INLINE __m256i NibblePairs(__m256i nibbles) {
  const __m256i w = _mm256_maddubs_epi16(nibbles, _mm256_set1_epi16(0x1001));  // even + 16 * odd
  return _mm256_packus_epi16(w, w);
}

ZT_AVX2_INLINE __m256i Load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
ZT_AVX2_INLINE __m256i LoadLanes(const unsigned char* low, const unsigned char* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}
ZT_AVX2_INLINE __m256i Lanes(const unsigned char bytes[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// Pairs of one-byte rows, 32 a step: a pair's result row is its one value.
// The rows' bytes are split into upper and lower ones within each lane,
// and the lanes' results put back in order.
ZT_AVX2_INLINE void OneBytePairsStep(const unsigned char* p, __m256i keep, unsigned char* q) {
  const __m256i split = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4, 6, 8, 10, 12,
                                         14, 1, 3, 5, 7, 9, 11, 13, 15);
  const __m256i a = _mm256_shuffle_epi8(Load(p), split), b = _mm256_shuffle_epi8(Load(p + 32), split);
  const __m256i u = _mm256_and_si256(_mm256_unpacklo_epi64(a, b), keep);
  const __m256i l = _mm256_and_si256(_mm256_unpackhi_epi64(a, b), keep);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(q), _mm256_permute4x64_epi64(BlockNibbles(u, l), 0xD8));
}

ZT_AVX2 void ReduceOneBytePairs(const unsigned char* src, int64_t pairs, unsigned char mask, unsigned char* out) {
  const __m256i keep = _mm256_set1_epi8(static_cast<char>(mask));
  int64_t k = 0;
  for (; k + 32 <= pairs; k += 32) OneBytePairsStep(src + 2 * k, keep, out + k);
  if (k == pairs) return;
  unsigned char in[64] = {}, reduced[32];
  memcpy(in, src + 2 * k, static_cast<size_t>(2 * (pairs - k)));
  OneBytePairsStep(in, keep, reduced);
  memcpy(out + k, reduced, static_cast<size_t>(pairs - k));
}

// Pairs of rows of 2 to 16 bytes, several to a 128-bit lane: each lane
// gathers the upper and the lower rows of its pairs, two bytes a result
// byte (a zero after a row of odd length), so that its results come out as
// whole result rows in order. Where the upper rows fit 16 bytes from the
// first and the lower ones 16 bytes from the first lower row, each comes
// from that window in one shuffle; otherwise both come from the 32 bytes
// from the first, in two shuffles each.
struct NarrowPlan {
  int64_t perLane;  // pairs a lane
  int64_t laneIn;   // source bytes a lane's pairs take
  int64_t laneOut;  // result bytes they give
  bool windows;
  // Gathers from the window (windows) or from the first and the second 16
  // bytes.
  unsigned char upper[2][16], lower[2][16];
  unsigned char keep[16];  // each row's last byte masked to the width
};

NarrowPlan PlanNarrow(int64_t rb, unsigned char mask) {
  NarrowPlan plan;
  const int64_t rb2 = (rb + 1) / 2;
  plan.perLane = std::min(8 / rb2, 32 / (2 * rb));
  plan.laneIn = plan.perLane * 2 * rb;
  plan.laneOut = plan.perLane * rb2;
  plan.windows = (2 * plan.perLane - 1) * rb <= 16;
  for (int64_t i = 0; i < 16; ++i) {
    const int64_t pair = i / (2 * rb2), at = i % (2 * rb2);
    const bool used = pair < plan.perLane && at < rb;
    const int64_t up = pair * 2 * rb + at, down = plan.windows ? up : up + rb;
    auto gather = [&](int64_t from, int half) {
      return static_cast<unsigned char>(used && from / 16 == half ? from % 16 : 0x80);  // 0x80 gives zero
    };
    for (int half = 0; half < 2; ++half) {
      plan.upper[half][i] = gather(up, half);
      plan.lower[half][i] = gather(down, half);
    }
    plan.keep[i] = at == rb - 1 ? mask : 0xFF;
  }
  return plan;
}

struct NarrowLanes {
  __m256i upper0, upper1, lower0, lower1, keep;
};

// Two lanes' pairs at p (the second lane's laneIn bytes further, lower
// rows rb bytes after upper ones): their result rows at q and q + laneOut,
// with up to 8 bytes more written after.
template <bool kWindows>
ZT_AVX2_INLINE void NarrowStep(const unsigned char* p, int64_t rb, int64_t laneIn, int64_t laneOut,
                               const NarrowLanes& g, unsigned char* q) {
  __m256i u, l;
  if constexpr (kWindows) {
    u = _mm256_shuffle_epi8(LoadLanes(p, p + laneIn), g.upper0);
    l = _mm256_shuffle_epi8(LoadLanes(p + rb, p + rb + laneIn), g.lower0);
  } else {
    const __m256i a = LoadLanes(p, p + laneIn), b = LoadLanes(p + 16, p + laneIn + 16);
    u = _mm256_or_si256(_mm256_shuffle_epi8(a, g.upper0), _mm256_shuffle_epi8(b, g.upper1));
    l = _mm256_or_si256(_mm256_shuffle_epi8(a, g.lower0), _mm256_shuffle_epi8(b, g.lower1));
  }
  const __m256i r = NibblePairs(BlockNibbles(_mm256_and_si256(u, g.keep), _mm256_and_si256(l, g.keep)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(q), _mm256_castsi256_si128(r));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(q + laneOut), _mm256_extracti128_si256(r, 1));
}

template <bool kWindows>
ZT_AVX2_INLINE void ReduceNarrowPairsWith(const unsigned char* src, int64_t rb, int64_t pairs,
                                          const NarrowPlan& plan, unsigned char* out) {
  const NarrowLanes g{Lanes(plan.upper[0]), Lanes(plan.upper[1]), Lanes(plan.lower[0]), Lanes(plan.lower[1]),
                      Lanes(plan.keep)};
  const int64_t stepPairs = 2 * plan.perLane, stepIn = 2 * plan.laneIn, stepOut = 2 * plan.laneOut;
  const int64_t rb2 = (rb + 1) / 2, inBytes = pairs * 2 * rb, outBytes = pairs * rb2;
  // Steps that read and write inside the pairs' rows and results.
  int64_t steps = pairs / stepPairs;
  const int64_t reads = plan.laneIn + 32, writes = plan.laneOut + 8;
  steps = std::min(steps, inBytes >= reads ? (inBytes - reads) / stepIn + 1 : 0);
  steps = std::min(steps, outBytes >= writes ? (outBytes - writes) / stepOut + 1 : 0);
  for (int64_t s = 0; s < steps; ++s)
    NarrowStep<kWindows>(src + s * stepIn, rb, plan.laneIn, plan.laneOut, g, out + s * stepOut);
  // The last pairs a step at a time from a copy with white after it.
  for (int64_t k = steps * stepPairs; k < pairs; k += stepPairs) {
    const int64_t n = std::min(stepPairs, pairs - k);
    unsigned char in[2 * 32 + 32] = {}, reduced[2 * 8 + 8];
    memcpy(in, src + k * 2 * rb, static_cast<size_t>(n * 2 * rb));
    NarrowStep<kWindows>(in, rb, plan.laneIn, plan.laneOut, g, reduced);
    memcpy(out + k * rb2, reduced, static_cast<size_t>(n * rb2));
  }
}

ZT_AVX2 void ReduceNarrowPairs(const unsigned char* src, int64_t rb, int64_t pairs, unsigned char mask,
                               unsigned char* out) {
  const NarrowPlan plan = PlanNarrow(rb, mask);
  if (plan.windows) {
    ReduceNarrowPairsWith<true>(src, rb, pairs, plan, out);
  } else {
    ReduceNarrowPairsWith<false>(src, rb, pairs, plan, out);
  }
}

// 32 bytes of an upper row at u and of the lower row at l: 16 result bytes
// at q.
ZT_AVX2_INLINE void RowStep(__m256i u, __m256i l, unsigned char* q) {
  const __m256i r = _mm256_permute4x64_epi64(NibblePairs(BlockNibbles(u, l)), 0x08);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(q), _mm256_castsi256_si128(r));
}

// Pairs of rows of 17 bytes or more, 32 bytes of both rows a step. A row's
// last step reads on into the rows after it, masked off, and its 16 result
// bytes run on into the next result row, which is written after it; the
// last pair's last step goes through copies.
ZT_AVX2 void ReduceRowPairs(const unsigned char* src, int64_t rb, int64_t pairs, unsigned char mask,
                            unsigned char* out) {
  const int64_t rb2 = (rb + 1) / 2;
  const int64_t last = (rb - 1) / 32 * 32, left = rb - last;  // the last step's offset and its row bytes
  unsigned char keepBytes[32];
  for (int64_t i = 0; i < 32; ++i) keepBytes[i] = i < left - 1 ? 0xFF : i == left - 1 ? mask : 0;
  const __m256i keep = Load(keepBytes);
  for (int64_t k = 0; k < pairs; ++k) {
    const unsigned char* upper = src + 2 * k * rb;
    const unsigned char* lower = upper + rb;
    unsigned char* row = out + k * rb2;
    for (int64_t i = 0; i < last; i += 32) RowStep(Load(upper + i), Load(lower + i), row + i / 2);
    if (k + 1 < pairs) {
      RowStep(_mm256_and_si256(Load(upper + last), keep), _mm256_and_si256(Load(lower + last), keep), row + last / 2);
    } else {
      unsigned char u[32] = {}, l[32] = {}, reduced[16];
      memcpy(u, upper + last, static_cast<size_t>(left));
      memcpy(l, lower + last, static_cast<size_t>(left));
      RowStep(_mm256_and_si256(Load(u), keep), _mm256_and_si256(Load(l), keep), reduced);
      memcpy(row + last / 2, reduced, static_cast<size_t>(rb2 - last / 2));
    }
  }
}

// bm_Reduce4: the black pixels of each source byte's low and high nibble
// (result pixels 2i and 2i + 1 of source byte i), added over a band's rows.
ZT_AVX2_INLINE void AddNibbleCounts(__m256i row, __m256i& low, __m256i& high) {
  const __m256i ones = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2,
                                        2, 3, 2, 3, 3, 4);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  low = _mm256_add_epi8(low, _mm256_shuffle_epi8(ones, _mm256_and_si256(row, nibble)));
  high = _mm256_add_epi8(high, _mm256_shuffle_epi8(ones, _mm256_and_si256(_mm256_srli_epi16(row, 4), nibble)));
}

// The 64 result pixels of 32 source bytes' counts: black above 5. A mask of
// the interleaved flags gives pixels 0..15 and 32..47, the other half's
// 16..31 and 48..63.
ZT_AVX2_INLINE uint64_t BandPixels(__m256i low, __m256i high) {
  const __m256i five = _mm256_set1_epi8(5);
  const __m256i fl = _mm256_cmpgt_epi8(low, five), fh = _mm256_cmpgt_epi8(high, five);
  const uint64_t a = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_unpacklo_epi8(fl, fh)));
  const uint64_t b = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_unpackhi_epi8(fl, fh)));
  return (a & 0xFFFF) | (b & 0xFFFF) << 16 | (a >> 16) << 32 | (b >> 16) << 48;
}

// 32 bytes of each of a band's four rows at offset i, masked by keep: 8
// result bytes.
ZT_AVX2_INLINE uint64_t BandStep(const unsigned char* const rows[4], int64_t i, __m256i keep) {
  __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
  for (int r = 0; r < 4; ++r) AddNibbleCounts(_mm256_and_si256(Load(rows[r] + i), keep), low, high);
  return BandPixels(low, high);
}

// The same for n rows, white from end (the image's) on.
ZT_AVX2_INLINE uint64_t BandStepNearEnd(const unsigned char* const rows[4], int n, int64_t i, __m256i keep,
                                        const unsigned char* end) {
  __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
  for (int r = 0; r < n; ++r) {
    unsigned char copy[32] = {};
    const unsigned char* p = rows[r] + i;
    memcpy(copy, p, static_cast<size_t>(p + 32 <= end ? 32 : end - p));
    AddNibbleCounts(_mm256_and_si256(Load(copy), keep), low, high);
  }
  return BandPixels(low, high);
}

// Bands of rows of 32 bytes or more, 32 bytes of each row a step. A row's
// last step reads on into the rows after it, masked off, and its 8 result
// bytes run on into the next result row, which is written after it; at the
// end of the image both go through copies.
ZT_AVX2 void ReduceBands(const unsigned char* src, int64_t rb, int32_t height, unsigned char mask, unsigned char* out,
                         int64_t outBytes) {
  const int64_t rb4 = (rb + 3) / 4;
  const int64_t last = (rb - 1) / 32 * 32, left = rb - last;
  unsigned char keepBytes[32];
  for (int64_t i = 0; i < 32; ++i) keepBytes[i] = i < left - 1 ? 0xFF : i == left - 1 ? mask : 0;
  const __m256i all = _mm256_set1_epi8(-1), keep = Load(keepBytes);
  const unsigned char* end = src + rb * height;
  unsigned char* outEnd = out + outBytes;
  for (int32_t top = 0; top < height; top += 4) {
    const int n = height - top < 4 ? height - top : 4;
    const unsigned char* rows[4];
    for (int r = 0; r < 4; ++r) rows[r] = src + (top + r) * rb;
    unsigned char* row = out + top / 4 * rb4;
    if (n == 4 && rows[3] + last + 32 <= end && row + last / 4 + 8 <= outEnd) {
      for (int64_t i = 0; i < last; i += 32) {
        const uint64_t pixels = BandStep(rows, i, all);
        memcpy(row + i / 4, &pixels, 8);
      }
      const uint64_t pixels = BandStep(rows, last, keep);
      memcpy(row + last / 4, &pixels, 8);
      continue;
    }
    for (int64_t i = 0; i <= last; i += 32) {
      const uint64_t pixels = BandStepNearEnd(rows, n, i, i < last ? all : keep, end);
      unsigned char* q = row + i / 4;
      memcpy(q, &pixels, static_cast<size_t>(q + 8 <= outEnd ? 8 : outEnd - q));
    }
  }
}

}  // namespace

namespace bm_detail {

namespace {
std::atomic<bool> g_avx2_allowed{true};
}  // namespace

bool CanReduceAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && g_avx2_allowed.load(std::memory_order_relaxed);
}

void AllowAvx2Reductions(bool allowed) { g_avx2_allowed.store(allowed, std::memory_order_relaxed); }

void ReducePairsAvx2(const Bitmap* source, Bitmap* out) {
  const int64_t rb = BitmapRowBytes(source->width), rb2 = BitmapRowBytes(out->width);
  const int64_t pairs = source->height > 0 ? source->height / 2 : 0;  // an odd last row is not used
  if (rb > 0 && pairs > 0) {
    const unsigned char mask = bm_LastByteMask(source->width);
    if (rb == 1) {
      ReduceOneBytePairs(source->bits, pairs, mask, out->bits);
    } else if (rb <= 16) {
      ReduceNarrowPairs(source->bits, rb, pairs, mask, out->bits);
    } else {
      ReduceRowPairs(source->bits, rb, pairs, mask, out->bits);
    }
  }
  // The white last row of an odd height, and the four bytes after the rows.
  const int64_t written = rb2 * pairs;
  const int64_t after = kBitmapBlockOverhead - kBitmapHeaderBytes;
  memset(out->bits + written, 0, static_cast<size_t>(BitmapImageBytes(out->width, out->height) - written + after));
}

void ReduceBandsAvx2(const Bitmap* source, Bitmap* out) {
  const int64_t rb = BitmapRowBytes(source->width);
  const int64_t bytes = BitmapImageBytes(out->width, out->height);
  if (rb > 0 && source->height > 0)
    ReduceBands(source->bits, rb, source->height, bm_LastByteMask(source->width), out->bits, bytes);
  memset(out->bits + bytes, 0, static_cast<size_t>(kBitmapBlockOverhead - kBitmapHeaderBytes));
}

}  // namespace bm_detail

#else

namespace bm_detail {
bool CanReduceAvx2() { return false; }
void AllowAvx2Reductions(bool) {}
void ReducePairsAvx2(const Bitmap*, Bitmap*) {}
void ReduceBandsAvx2(const Bitmap*, Bitmap*) {}
}  // namespace bm_detail

#endif
