// Reduced copies of a page at one half, one quarter and one eighth of its
// size (the quarter size previews exported pages). A result pixel is black
// when enough of the source pixels it stands for are black:
//   bm_Reduce2: (w + 1) / 2 x (h + 1) / 2, at least 2 of its 2 x 2 block;
//   bm_Reduce4: (w + 3) / 4 x (h + 3) / 4, more than 5 of its 4 x 4 block;
//   bm_Reduce8: (w + 7) / 8 x (h + 7) / 8, more than 18 of its 8 x 8 block.
// Blocks at the right and bottom edges count the pixels they have; with an
// odd height bm_Reduce2 leaves its last row white. Padding bits right of the
// width are no pixels and never count. New bitmap, or null with bm_errno.
#ifndef ZT_COMMON_BITMAP_BITMAP_REDUCE_H
#define ZT_COMMON_BITMAP_BITMAP_REDUCE_H

#include <cstdint>

#include "common/bitmap/bitmap_record.h"

Bitmap* bm_Reduce2(const Bitmap* bitmap);
Bitmap* bm_Reduce4(const Bitmap* bitmap);
Bitmap* bm_Reduce8(const Bitmap* bitmap);

// Builds the reduction tables (once per process; safe from any thread, and
// done by the reductions themselves on first use).
void bm_InitReduceTables();

// The threshold tables: count of black source pixels -> 1 (black) or 0.
const unsigned char* bm_ReduceTable16();  // 0..16, more than 5
const unsigned char* bm_ReduceTable64();  // 0..64, more than 18

// Sets row bit i (leftmost pixel = least significant bit) to table[counts[i]]
// for i < n; other bits are left as they are.
void bm_PackCounts(unsigned char* row, const unsigned char* counts, int32_t n, const unsigned char* table);

#endif
