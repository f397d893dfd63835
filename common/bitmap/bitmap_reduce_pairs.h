// bm_Reduce2's row pairs on x86 processors with AVX2: the same result
// bytes as the portable code, with the 2 x 2 blocks counted by a few logic
// steps and packed through nibble tables.
#ifndef ZT_COMMON_BITMAP_BITMAP_REDUCE_PAIRS_H
#define ZT_COMMON_BITMAP_BITMAP_REDUCE_PAIRS_H

#include "common/bitmap/bitmap_record.h"

namespace bm_detail {

// Writes out's rows 0..source->height / 2 - 1 (out has bm_Reduce2's size
// and is white) and gives true; false, with nothing written, where the
// processor or the host's byte order does not allow it.
bool ReducePairsAvx2(const Bitmap* source, Bitmap* out);

}  // namespace bm_detail

#endif
