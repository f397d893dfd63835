// Placing one Bitmap into another: OR-combining at any pixel position, the
// byte-replacing variant for positions on a byte boundary, and clearing a
// rectangle. Everything outside the destination is clipped away, on all
// four sides. Results 0 (bm_errno 0), or -1 with EINVAL for a null bitmap.
#ifndef ZT_COMMON_BITMAP_BITMAP_BLIT_H
#define ZT_COMMON_BITMAP_BITMAP_BLIT_H

#include <array>
#include <cstdint>

#include "common/bitmap/bitmap_record.h"

namespace bm_detail {
constexpr std::array<std::array<uint16_t, 256>, 8> MakeShiftTable() {
  std::array<std::array<uint16_t, 256>, 8> table{};
  for (int s = 0; s < 8; ++s)
    for (int b = 0; b < 256; ++b) table[s][b] = static_cast<uint16_t>(b << s);
  return table;
}
}  // namespace bm_detail

// Entry [s][b] = b shifted left by s bits: its low byte goes into the
// destination byte holding the leftmost target pixel, its high byte into
// the next one.
inline constexpr std::array<std::array<uint16_t, 256>, 8> bm_ShiftTable = bm_detail::MakeShiftTable();

// OR-combines source into destination with its top-left corner at (x, y).
int bm_Overlay(Bitmap* destination, int32_t x, int32_t y, const Bitmap* source);

// As bm_Overlay, except that at an x on a byte boundary the covered bytes of
// each destination row are replaced by the source's whole bytes
// ((visible width + 7) / 8 a row, so up to 7 pixels right of the visible
// width are replaced too). bm_OrAlias is the same operation.
int bm_Or(Bitmap* destination, int32_t x, int32_t y, const Bitmap* source);
int bm_OrAlias(Bitmap* destination, int32_t x, int32_t y, const Bitmap* source);

// The two on bare rows: width x height pixels, rows of (width + 7) / 8 bytes.
int bm_OverlayRaw(unsigned char* destination, int32_t destinationWidth, int32_t destinationHeight,
                  int32_t x, int32_t y, const unsigned char* source, int32_t sourceWidth,
                  int32_t sourceHeight);
int bm_OrRaw(unsigned char* destination, int32_t destinationWidth, int32_t destinationHeight,
             int32_t x, int32_t y, const unsigned char* source, int32_t sourceWidth,
             int32_t sourceHeight);

// Makes the pixels of the rectangle that lie in the bitmap white.
int bm_ClearRect(Bitmap* destination, int32_t x, int32_t y, int32_t width, int32_t height);

#endif
