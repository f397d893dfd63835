// The clipboard of the dialog dialect: open, empty, set and get data, count
// and enumerate formats, on the system clipboard through the toolkit (text
// and images). Text, device-independent bitmaps and bitmaps are offered in
// each other's image forms; a metafile picture set by the program is listed
// and handed back, never made from anything else.
#ifndef ZT_PLATFORM_UI_DIALOG_CLIPBOARD_H
#define ZT_PLATFORM_UI_DIALOG_CLIPBOARD_H
#pragma GCC visibility push(default)

#include <cstddef>

#include "platform/base/global_memory.h"
#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_DIB = 8;


// Movable memory as the clipboard takes it (the base layer's).
using ::GHND;
using ::GlobalAlloc;
using ::GlobalFree;
using ::GlobalLock;
using ::GlobalSize;
using ::GlobalUnlock;
using ::GMEM_MOVEABLE;
using ::HGLOBAL;
using HANDLE = void*;

// Bitmaps: 1 bit a pixel, rows top down, each a multiple of 16 bits; a set
// bit is white.
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
// Null unless planes and bits per pixel are 1 and the size is positive.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
// A bitmap's description: rows of bmWidthBytes (a multiple of 2) from the
// top, a set bit white.
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 1;
  void* bmBits = nullptr;
};
// Null unless 1 plane and 1 bit a pixel with rows word-aligned and wide
// enough; the rows are copied (none: black).
HBITMAP CreateBitmapIndirect(const BITMAP* description);
// A bitmap drawing on rows its maker holds (stride bytes each, the leftmost
// pixel in the highest bit, a set bit black or white as told), which must
// outlive it; DeleteObject leaves the rows alone. A negative stride walks
// rows that stand bottom-up: rows points at the top one, the last in memory.
HBITMAP CreateBitmapOnRows(int width, int height, int stride, BOOL set_is_black, void* rows);
BOOL GetBitmapDimension(HBITMAP bitmap, int* width, int* height);
// Copies up to count bytes of the rows; the bytes copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
BOOL DeleteObject(HBITMAP bitmap);

// The header of a device-independent bitmap (CF_DIB): this header, for 1 bit
// a pixel two colour entries (blue, green, red, 0), then the rows bottom up,
// each a multiple of 32 bits. A picture with colours other than black and
// white is given as a DIB of 24 bits a pixel (blue, green, red, no colour
// entries).
struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 1;
  WORD biBitCount = 1;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

// FALSE when the clipboard is open already.
BOOL OpenClipboard(HWND owner);
// Publishes what was set to the system clipboard; FALSE when not open.
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the data (memory, or a bitmap for CF_BITMAP); null,
// and the data stays the caller's, when it is not open or the format is
// not one of the four.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The data in the format, the clipboard's to keep; null when it is not open
// or does not hold the format in any form.
HANDLE GetClipboardData(UINT format);
int CountClipboardFormats();
// The format after the one given (0: the first); 0 after the last.
UINT EnumClipboardFormats(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
