/*
 * Turns grey rows into 1-bit rows by passing each pixel's rounding error on to its neighbours. The
 * caller fills CurrentRow once, then fills NextRow before each DitherCurrent but the last, because
 * the error is added to values already there. The two row buffers swap roles after every call.
 */
#include "common/bitmap/tiff_dither.h"

#include <cstring>
#include <new>

RowDither::RowDither(int32_t width, int threshold) : width_(width > 0 ? width : 0), threshold_(threshold) {
  try {
    rows_.assign(2 * static_cast<size_t>(width_) + 2, 0);
    ok_ = true;
  } catch (const std::bad_alloc&) {
    ok_ = false;
    return;
  }
  current_ = rows_.data();
  next_ = rows_.data() + width_ + 1;
}

void RowDither::DitherCurrent(unsigned char* out, bool last) {
  const int32_t w = width_;
  memset(out, 0, static_cast<size_t>((w + 7) / 8));
  int16_t* cur = current_;
  int16_t* below = next_;
  for (int32_t x = 0; x < w; ++x) {
    int v = cur[x];
    int error;
    if (v < 0) {
      error = 0;
    } else {
      if (v > 255) v = 255;
      if (v > threshold_) {
        out[x >> 3] = static_cast<unsigned char>(out[x >> 3] | (0x80 >> (x & 7)));
        // With threshold 128, a value of 200 turns on and leaves -55: -24 goes right, then -10,
        // -17 and -3 below.
        error = v - 255;
      } else {
        error = v;
      }
    }
    if (error == 0) continue;
    // Integer shares, truncated toward zero.
    if (x + 1 < w) cur[x + 1] = static_cast<int16_t>(cur[x + 1] + error * 7 / 16);
    if (!last) {
      if (x > 0) below[x - 1] = static_cast<int16_t>(below[x - 1] + error * 3 / 16);
      below[x] = static_cast<int16_t>(below[x] + error * 5 / 16);
      if (x + 1 < w) below[x + 1] = static_cast<int16_t>(below[x + 1] + error / 16);
    }
  }
  current_ = below;
  next_ = cur;
}
