// What the page library's own files share and callers have no use for.
#ifndef ZT_COMMON_BITMAP_BITMAP_INTERNAL_H
#define ZT_COMMON_BITMAP_BITMAP_INTERNAL_H

#include <cstdint>

#include "common/bitmap/bitmap_record.h"

// As bm_CreateBitmap, but the bytes after the header are left as the heap
// gives them, for a caller that writes every one of them.
Bitmap* bm_CreateBitmapUncleared(int32_t width, int32_t height);

// A row's last byte's pixels inside the width.
inline unsigned char bm_LastByteMask(int32_t width) {
  return (width & 7) != 0 ? static_cast<unsigned char>((1u << (width & 7)) - 1) : 0xFF;
}

#endif
