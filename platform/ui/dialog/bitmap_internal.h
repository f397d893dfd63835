// The bitmap behind a handle, for the dialect's own files: the 1-bit rows
// the clipboard, GetBitmapBits and the drawing contexts speak, and for a
// bitmap loaded from the resources its full picture, which a control draws;
// and the clipboard's blocks of memory, which controls fill too.
#ifndef ZT_PLATFORM_UI_DIALOG_BITMAP_INTERNAL_H
#define ZT_PLATFORM_UI_DIALOG_BITMAP_INTERNAL_H
#pragma GCC visibility push(default)

#include <QImage>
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
};

namespace dlg {

// The bytes of one row of a bitmap's bits: whole 16-bit words.
inline int BitmapStride(int width) { return (width + 15) / 16 * 2; }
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
