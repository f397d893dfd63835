// bm_Reduce2 and bm_Reduce4 on x86 processors with AVX2: the same result
// bytes as the portable code, bm_Reduce2's 2 x 2 blocks counted by a few
// logic steps and packed through nibble tables, bm_Reduce4's 4 x 4 blocks
// by a table of nibble counts.
#ifndef ZT_COMMON_BITMAP_BITMAP_REDUCE_AVX2_H
#define ZT_COMMON_BITMAP_BITMAP_REDUCE_AVX2_H

#include "common/bitmap/bitmap_record.h"

namespace bm_detail {

// Whether the processor (and the host's byte order) allows it, and it is
// allowed.
bool CanReduceAvx2();

// Tests turn the vector code off to check the portable code on a processor
// that has AVX2.
void AllowAvx2Reductions(bool allowed);

// Writes every byte of out's rows and of the four after them: bm_Reduce2
// of source (out has its size; what it held does not matter).
void ReducePairsAvx2(const Bitmap* source, Bitmap* out);

// The same for bm_Reduce4, for rows of at least kMinBandRowBytes bytes.
constexpr int64_t kMinBandRowBytes = 32;
void ReduceBandsAvx2(const Bitmap* source, Bitmap* out);

}  // namespace bm_detail

#endif
