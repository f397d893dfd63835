// Logical palettes and their selection into contexts. The screens here are
// true colour: realizing a palette maps no entry and selecting one changes
// no pixel, yet a context keeps the palette selected (giving back the one
// before) and a selected palette cannot be deleted. WM_QUERYNEWPALETTE and
// WM_PALETTECHANGED are plain messages a window may be sent; nothing
// broadcasts them.
#ifndef ZT_PLATFORM_UI_DIALOG_PALETTES_H
#define ZT_PLATFORM_UI_DIALOG_PALETTES_H
#pragma GCC visibility push(default)

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {


// The stock palette every context starts with (GetStockObject).
inline constexpr int DEFAULT_PALETTE = 15;

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};

// The header of a palette description; palNumEntries entries follow it in
// the same block (the array is declared with one).
struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};

struct HPALETTE__;
using HPALETTE = HPALETTE__*;

// Null for no description or no entries (at most 256).
HPALETTE CreatePalette(const LOGPALETTE* description);
// The palette selected before; null for a stale context or palette. The
// background flag changes nothing on these screens.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
// The entries mapped into the system palette: none here (0); GDI_ERROR for
// a stale context.
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;
UINT RealizePalette(HDC dc);
// Copies up to count entries from start; the number copied. With null
// entries, the palette's size.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// FALSE for a stale palette and for one that a context holds; the stock one
// stays.
BOOL DeleteObject(HPALETTE palette);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
