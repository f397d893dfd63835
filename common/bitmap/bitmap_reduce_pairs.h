// bm_Reduce2's row pairs on x86 processors with AVX2: the same result
// bytes as the portable code, with the 2 x 2 blocks counted by a few logic
// steps and packed through nibble tables.
#ifndef ZT_COMMON_BITMAP_BITMAP_REDUCE_PAIRS_H
#define ZT_COMMON_BITMAP_BITMAP_REDUCE_PAIRS_H

#include "common/bitmap/bitmap_record.h"

namespace bm_detail {

// Whether the processor (and the host's byte order) allows it.
bool CanReducePairsAvx2();

// Writes every byte of out's rows and of the four after them: bm_Reduce2
// of source (out has its size; what it held does not matter).
void ReducePairsAvx2(const Bitmap* source, Bitmap* out);

}  // namespace bm_detail

#endif
