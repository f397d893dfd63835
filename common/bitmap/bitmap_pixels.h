// Pixel and row operations on a Bitmap. The checked family ignores (and
// reads 0 at) positions outside the bitmap; the Fast family and the row
// family take positions the caller has checked. A read gives 0 for white and
// non-zero for black.
#ifndef ZT_COMMON_BITMAP_BITMAP_PIXELS_H
#define ZT_COMMON_BITMAP_BITMAP_PIXELS_H

#include <cstdint>

#include "common/bitmap/bitmap_record.h"

inline unsigned char* bm_RowOf(Bitmap* b, int32_t y) {
  return b->bits + static_cast<int64_t>(y) * BitmapRowBytes(b->width);
}
inline const unsigned char* bm_RowOf(const Bitmap* b, int32_t y) {
  return b->bits + static_cast<int64_t>(y) * BitmapRowBytes(b->width);
}
inline bool bm_Inside(const Bitmap* b, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < b->width && y < b->height;
}

inline int bm_GetRowPixel(const unsigned char* row, int32_t x) { return row[x >> 3] & (1 << (x & 7)); }
inline void bm_SetRowPixel(unsigned char* row, int32_t x) {
  row[x >> 3] = static_cast<unsigned char>(row[x >> 3] | (1 << (x & 7)));
}
inline void bm_ClearRowPixel(unsigned char* row, int32_t x) {
  row[x >> 3] = static_cast<unsigned char>(row[x >> 3] & ~(1 << (x & 7)));
}
inline void bm_PutRowPixel(unsigned char* row, int32_t x, int value) {
  if (value != 0) {
    bm_SetRowPixel(row, x);
  } else {
    bm_ClearRowPixel(row, x);
  }
}

inline int bm_GetPixelFast(const Bitmap* b, int32_t x, int32_t y) { return bm_GetRowPixel(bm_RowOf(b, y), x); }
inline void bm_SetPixelFast(Bitmap* b, int32_t x, int32_t y) { bm_SetRowPixel(bm_RowOf(b, y), x); }
inline void bm_ClearPixelFast(Bitmap* b, int32_t x, int32_t y) { bm_ClearRowPixel(bm_RowOf(b, y), x); }
inline void bm_PutPixelFast(Bitmap* b, int32_t x, int32_t y, int value) {
  bm_PutRowPixel(bm_RowOf(b, y), x, value);
}

inline int bm_GetPixel(const Bitmap* b, int32_t x, int32_t y) {
  return bm_Inside(b, x, y) ? bm_GetPixelFast(b, x, y) : 0;
}
inline void bm_SetPixel(Bitmap* b, int32_t x, int32_t y) {
  if (bm_Inside(b, x, y)) bm_SetPixelFast(b, x, y);
}
inline void bm_ClearPixel(Bitmap* b, int32_t x, int32_t y) {
  if (bm_Inside(b, x, y)) bm_ClearPixelFast(b, x, y);
}
inline void bm_PutPixel(Bitmap* b, int32_t x, int32_t y, int value) {
  if (bm_Inside(b, x, y)) bm_PutPixelFast(b, x, y, value);
}

// Consecutive all-white rows from the top (from the bottom, upwards), at
// most min(height, max).
int32_t bm_CountBlankLinesTop(const Bitmap* bitmap, int32_t max);
int32_t bm_CountBlankLinesBottom(const Bitmap* bitmap, int32_t max);

#endif
