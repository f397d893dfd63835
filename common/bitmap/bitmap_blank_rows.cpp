/*
 * Counts white rows inward from the top or bottom edge of a bitmap, stopping at the first row with
 * a set bit or at the limit.
 */
#include <cstring>

#include "common/bitmap/bitmap_pixels.h"

namespace {

// A whole row against zero, four bytes at a time.
bool RowIsBlank(const unsigned char* row, int64_t rowBytes) {
  int64_t i = 0;
  for (; i + 4 <= rowBytes; i += 4) {
    uint32_t word;
    memcpy(&word, row + i, 4);
    if (word != 0) return false;
  }
  // The last 0 to 3 bytes; bits past the bitmap's width count too, so a set padding bit makes the
  // row non-blank.
  for (; i < rowBytes; ++i)
    if (row[i] != 0) return false;
  return true;
}

// Gives 0 for a null bitmap, so the counting loops never touch it.
int32_t Limit(const Bitmap* bitmap, int32_t max) {
  if (bitmap == nullptr || max <= 0 || bitmap->height <= 0) return 0;
  return max < bitmap->height ? max : bitmap->height;
}

}  // namespace

int32_t bm_CountBlankLinesTop(const Bitmap* bitmap, int32_t max) {
  int32_t limit = Limit(bitmap, max);
  int64_t rowBytes = BitmapRowBytes(bitmap != nullptr ? bitmap->width : 0);
  int32_t n = 0;
  while (n < limit && RowIsBlank(bm_RowOf(bitmap, n), rowBytes)) ++n;
  return n;
}

int32_t bm_CountBlankLinesBottom(const Bitmap* bitmap, int32_t max) {
  int32_t limit = Limit(bitmap, max);
  int64_t rowBytes = BitmapRowBytes(bitmap != nullptr ? bitmap->width : 0);
  int32_t n = 0;
  while (n < limit && RowIsBlank(bm_RowOf(bitmap, bitmap->height - 1 - n), rowBytes)) ++n;
  return n;
}
