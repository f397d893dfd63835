// The imaging kit: bitmaps of 1, 4, 8 or 24 bits a pixel in a handle record
// the caller owns, their memory, rows, transforms, colour reduction, device
// bitmaps, painting, drawing surfaces and the clipboard; picture files are
// in image_files.h. It knows nothing of faxes; it draws through the dialog
// dialect's contexts.
//
// The rule of the pixels: rows run top to bottom in memory (row 0 is the top
// of the picture, so no operation needs a flip around it; only a file loaded
// as it stands bottom-up says otherwise, in its ViewPerspective, and a
// drawing surface opened while it says so has the last row in memory at its
// top),
// BytesPerLine bytes each (a multiple of 4), the leftmost pixel in the
// highest bits of its byte. A pixel of 1, 4 or 8 bits is an index into the
// record's palette; with no palette a 1-bit 0 is white and 1 black (a page's
// paper and ink), a 4- or 8-bit value a grey level (0 black). A 24-bit pixel
// is blue, green, red. New bits are all 0.
//
// Results: SUCCESS (1) or a negative ERROR_ code.
#ifndef ZT_PLATFORM_IMAGING_IMAGING_H
#define ZT_PLATFORM_IMAGING_IMAGING_H

#include "platform/ui/dialog/gdi.h"
#include "platform/ui/dialog/palettes.h"

namespace zt::imaging {

using zt::ui::COLORREF;
using zt::ui::HBITMAP;
using zt::ui::HDC;
using zt::ui::HPALETTE;
using zt::ui::HWND;
using zt::ui::PALETTEENTRY;
using zt::ui::RECT;

inline constexpr int SUCCESS = 1;
inline constexpr int ERROR_NO_MEMORY = -1;
inline constexpr int ERROR_NO_BITMAP = -2;       // no handle, or no bits allocated
inline constexpr int ERROR_INV_PARAMETER = -3;  // a size, depth, row or buffer out of bounds
inline constexpr int ERROR_NOT_ACCESSED = -4;    // rows read or written without access
inline constexpr int ERROR_BAD_ANGLE = -5;       // not a multiple of 90 degrees
inline constexpr int ERROR_DEVICE = -6;          // no device bitmap, context or clipboard

// ViewPerspective of a bitmap whose rows stand bottom-up in memory: a load
// leaves it so a file's rows (image_files.h); the program flips such a
// bitmap and clears it, or sets it for a surface drawing on it top down.
inline constexpr int VIEW_BOTTOM_UP = 1;

// Flags of the record.
inline constexpr unsigned BITMAP_ALLOCATED = 1u << 0;
inline constexpr unsigned BITMAP_OWNS_PALETTE = 1u << 2;  // L_FreeBitmap deletes the palette; copies share it unowned
inline constexpr unsigned BITMAP_DDB_HELD = 1u << 14;

// A bitmap's handle record: allocated and zeroed by the caller.
struct BITMAPHANDLE {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 0;
  int BytesPerLine = 0;
  unsigned Flags = 0;
  HBITMAP hBitmap = nullptr;  // the device bitmap while BITMAP_DDB_HELD
  int ViewPerspective = 0;    // VIEW_BOTTOM_UP: the rows stand bottom-up in memory
  int ColorRes = 0;           // the colour-reduction value, kept for the program
  HPALETTE hPalette = nullptr;
  unsigned char* Data = nullptr;  // the pixels (the kit's)
  int AccessCount = 0;            // accesses not yet released
};

// No bitmap bigger than this is made (a page is about half a megabyte).
inline constexpr long long kMaxBitmapBytes = 256ll << 20;

// Memory.
// Sets size and depth (1, 4, 8, 24; 0, 0, 0 makes it empty) without bits.
int L_InitBitmap(BITMAPHANDLE* bitmap, int width, int height, int bits_per_pixel);
// Allocates the bits (kind 1: ordinary memory), all 0.
int L_AllocateBitmap(BITMAPHANDLE* bitmap, int kind);
// Counted: rows are read and written between an access and its release.
int L_AccessBitmap(BITMAPHANDLE* bitmap);
int L_ReleaseBitmap(BITMAPHANDLE* bitmap);
// Frees the bits, a device bitmap held and a palette the record owns; size
// and depth stay.
int L_FreeBitmap(BITMAPHANDLE* bitmap);
// Copies up to bytes of row y out or in; the bytes copied.
long L_GetBitmapRow(BITMAPHANDLE* bitmap, unsigned char* buffer, int row, long bytes);
long L_PutBitmapRow(BITMAPHANDLE* bitmap, const unsigned char* buffer, int row, long bytes);
// The colour to a pixel value (nearest palette entry, grey level or BGR).
int L_FillBitmap(BITMAPHANDLE* bitmap, COLORREF colour);
// A new copy of the source into the target record (whose old bits are the
// caller's to have freed); the palette handle is shared, not owned.
int L_CopyBitmap(BITMAPHANDLE* target, const BITMAPHANDLE* source);
// Resamples to the new size: each target pixel covers a run of source
// pixels; a 1-bit target pixel is black (1) when any of them is, so thin
// lines survive shrinking; deeper pixels take the run's first.
int L_ResizeBitmap(BITMAPHANDLE* bitmap, int width, int height);
// Tests: after `successes` more pixel allocations of this module's kit the
// next one finds no memory (ERROR_NO_MEMORY), as when memory runs out.
namespace testing {
void FailPixelsAfter(int successes);
}

// Transforms.
int L_FlipBitmap(BITMAPHANDLE* bitmap);    // top to bottom
int L_MirrorBitmap(BITMAPHANDLE* bitmap);  // left to right
// Every pixel value inverted (a 1-bit page becomes its negative).
int L_InvertBitmap(BITMAPHANDLE* bitmap);
// Turns clockwise by a multiple of 90 degrees (negative: counter-clockwise).
// Enlarging gives the turned size; otherwise the size stays, the turned
// picture clipped about the centre and what it leaves uncovered filled.
int L_TurnBitmap(BITMAPHANDLE* bitmap, int degrees, int enlarge);
// The same in hundredths of a degree, uncovered pixels the fill colour.
int L_RotateBitmap(BITMAPHANDLE* bitmap, int hundredths, int enlarge, COLORREF fill);

// Colour reduction to 1 bit: a pixel whose luminance (red, green and blue
// weighted 299, 587 and 114, as the base library's page reader weighs
// them, 0 to 255) lies below kDarkBelow becomes the
// index of the darker of the two entries given, the others the lighter.
inline constexpr int kDarkBelow = 128;
int L_Luminance(COLORREF colour);
// In place; the palette then is null (1 is black), an owned one deleted.
int L_ReduceBitmap(BITMAPHANDLE* bitmap, int bits_per_pixel);
// Into the target (a new 1-bit bitmap, the old record overwritten) whose
// own palette holds the two entries given (null: no palette, 1 black).
int L_ColorResolution(BITMAPHANDLE* target, const BITMAPHANDLE* source, int bits_per_pixel,
                      const PALETTEENTRY* entries, int count);

// Devices: 1-bit bitmaps only (the dialect's contexts are 1 bit).
// The handle gives up its bits for a device bitmap (held, BITMAP_DDB_HELD).
HBITMAP L_ChangeToDDB(HDC dc, BITMAPHANDLE* bitmap);
// The bits come back from the device bitmap, its white as the palette's
// white (null palette: 0 white); the held one is deleted, another stays the
// caller's.
int L_ChangeFromDDB(HDC dc, BITMAPHANDLE* bitmap, HBITMAP device, HPALETTE palette);
// A new palette of the bitmap's colours to paint with (the caller deletes
// it); null for none.
HPALETTE L_CreatePaintPalette(HDC dc, const BITMAPHANDLE* bitmap);
// Paints the source rectangle into the target one (scaled), only within the
// clips (null: none), through the raster operation. A source whose top is
// below its bottom (top the row after the last one painted) paints its rows
// turned over; it takes no source clip.
int L_PaintDC(HDC dc, const BITMAPHANDLE* bitmap, const RECT* source, const RECT* source_clip, const RECT* target,
              const RECT* target_clip, DWORD rop);
// Prints the whole bitmap scaled into the target rectangle of a context's
// page (a printer context between StartPage and EndPage, printer_dc.h).
int L_PrintBitmap(HDC dc, const BITMAPHANDLE* bitmap, const RECT* target);
// A memory context drawing on the bitmap's own pixels, closed with DeleteDC
// before the bits are freed or resized; null on failure.
HDC L_CreateLeadDC(BITMAPHANDLE* bitmap);
// Tests: the next L_CreateLeadDC refuses (null), as it does when the
// system has no memory for a context.
namespace testing {
void FailNextLeadDC();
}
// The bitmap onto the clipboard as a 1-bit bitmap.
int L_CopyToClipboard(HWND owner, const BITMAPHANDLE* bitmap);
// The clipboard's picture as a new bitmap in the record: 24 bits for a
// colour picture, else 1 bit.
int L_PasteFromClipboard(HWND owner, BITMAPHANDLE* bitmap);

}  // namespace zt::imaging

#endif
