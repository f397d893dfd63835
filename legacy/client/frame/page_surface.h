// A drawing surface on the fax view's page as the window shows it. The page
// is kept as it loads (its rows bottom-up and its ink 0, which the paint
// turns back), so a plain kit surface would see it upside down and as a
// negative; this one has page pixel (x, y) at (x, y), ink black and paper
// white, so pens, fills, text and blits write what they show.
#ifndef ZT_LEGACY_CLIENT_FRAME_PAGE_SURFACE_H
#define ZT_LEGACY_CLIENT_FRAME_PAGE_SURFACE_H

#include "platform/imaging/imaging.h"

namespace zt::client {

// Closed with DeleteDC before the page's bits are freed; null when the kit
// refuses a surface.
zt::ui::HDC OpenPageSurface(zt::imaging::BITMAPHANDLE* page);

// Blank paper on that surface.
inline constexpr DWORD kPaperRop = zt::ui::WHITENESS;
// The transparent merge of a piece whose ink shows white on its own
// surface (the floating paste): the page's ink stays and the piece's joins
// it (destination AND NOT source).
inline constexpr DWORD kMergeInkRop = 0x00220326;

}  // namespace zt::client

#endif
