// Error diffusion (Floyd-Steinberg) of grey rows into 1-bit rows, keeping
// two rows of values whatever the page size.
#ifndef ZT_COMMON_BITMAP_TIFF_DITHER_H
#define ZT_COMMON_BITMAP_TIFF_DITHER_H

#include <cstdint>
#include <vector>

class RowDither {
 public:
  // threshold: a value above it is an "on" pixel.
  RowDither(int32_t width, int threshold);

  bool Allocated() const { return ok_; }

  // The row after the current one, to be filled with grey values.
  int16_t* NextRow() { return next_; }

  // Dithers the current row into out (on pixels set, most significant bit
  // first, rowbytes bytes), spreading its error into the next row unless
  // last. Then the next row becomes current.
  void DitherCurrent(unsigned char* out, bool last);

  // The first row of the page goes in here.
  int16_t* CurrentRow() { return current_; }

 private:
  int32_t width_;
  int threshold_;
  bool ok_ = false;
  std::vector<int16_t> rows_;
  int16_t* current_ = nullptr;
  int16_t* next_ = nullptr;
};

#endif
