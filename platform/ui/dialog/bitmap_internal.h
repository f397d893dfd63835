// The bitmap behind a handle, for the dialect's own files: the 1-bit rows
// the clipboard, GetBitmapBits and the drawing contexts speak, and for a
// bitmap loaded from the resources its full picture, which a control draws;
// and the clipboard's blocks of memory, which controls fill too.
#ifndef ZT_PLATFORM_UI_DIALOG_BITMAP_INTERNAL_H
#define ZT_PLATFORM_UI_DIALOG_BITMAP_INTERNAL_H
#pragma GCC visibility push(default)

#include <QImage>
#include <cstddef>
#include <vector>

#include "platform/ui/dialog/clipboard.h"

namespace zt::ui {

struct HBITMAP__ {
  int width;
  int height;
  std::vector<unsigned char> bits;  // rows of (width + 15) / 16 * 2 bytes, a set bit white
  int resource_id = 0;              // the bitmap resource it was loaded from
  QImage picture;                   // a loaded bitmap's own colours
  HDC selected_into = nullptr;      // the memory context drawing on its rows
  bool stock = false;               // the 1-by-1 bitmap of new memory contexts
  // Rows held by the bitmap's maker instead of bits (CreateBitmapOnRows):
  // their stride, and whether a set bit is black there.
  unsigned char* borrowed = nullptr;
  int borrowed_stride = 0;
  bool set_is_black = false;
};

namespace dlg {

// The bytes of one row of a bitmap's bits: whole 16-bit words.
inline int BitmapStride(int width) { return (width + 15) / 16 * 2; }
// The bytes of row y, wherever they live, and whether pixel x is white.
inline unsigned char* RowOf(HBITMAP__& b, int y) {
  return b.borrowed ? b.borrowed + static_cast<std::ptrdiff_t>(y) * b.borrowed_stride
                    : b.bits.data() + static_cast<std::ptrdiff_t>(y) * BitmapStride(b.width);
}
inline bool WhiteAt(const HBITMAP__& b, int x, int y) {
  const bool set = (RowOf(const_cast<HBITMAP__&>(b), y)[x / 8] & (0x80 >> (x % 8))) != 0;
  return set != b.set_is_black;
}
inline void SetWhite(HBITMAP__& b, int x, int y, bool white) {
  unsigned char& byte = RowOf(b, y)[x / 8];
  const unsigned char mask = static_cast<unsigned char>(0x80 >> (x % 8));
  byte = white != b.set_is_black ? static_cast<unsigned char>(byte | mask) : static_cast<unsigned char>(byte & ~mask);
}
// Row y as the bits hold it (a set bit white, whole words).
void CopyRowOut(HBITMAP__& b, int y, unsigned char* out);
// Whether the handle names a live bitmap.
bool IsBitmap(HBITMAP bitmap);
// The 1-bit picture of the rows.
QImage ImageOfBitmap(HBITMAP bitmap);
// A new 1-bit bitmap of any picture, light pixels white; null for none.
HBITMAP BitmapOfImage(const QImage& image);
// A new block of global memory holding a copy of the bytes; null when no
// block of that size can be had.
HGLOBAL MemoryOf(const void* bytes, std::size_t size);

}  // namespace dlg
}  // namespace zt::ui

#pragma GCC visibility pop
#endif
