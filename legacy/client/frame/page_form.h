// The page as the fax view keeps it in its kit bitmap: loading turns the
// stored page's rows over (the kit's row 0 is the page's last row) and
// inverts its bits (a set bit is paper, a clear one ink), under the page
// palette of CreateBWPalette. A picture, as files and the clipboard give
// it, stands upright and is black where its palette (or, with none, a set
// bit) says so. These are the few rules every edit of the page needs.
#ifndef ZT_LEGACY_CLIENT_FRAME_PAGE_FORM_H
#define ZT_LEGACY_CLIENT_FRAME_PAGE_FORM_H

#include "platform/imaging/imaging.h"

namespace zt::client {

using zt::imaging::BITMAPHANDLE;

// The kit's fill colour that makes paper: the nearest entry of the page's
// palette to black is its index 1, which the page holds as paper.
inline constexpr zt::ui::COLORREF kPaperFill = 0x000000;

// The kit angle that turns the page clockwise by the hundredths given: its
// rows stand upside down, so the kit turns the other way.
inline int KitTurn(int hundredths) { return (36000 - hundredths % 36000) % 36000; }

// The row of a drawing surface on the page where a page rectangle of this
// top and height begins.
inline int SurfaceTop(const BITMAPHANDLE& page, int top, int height) { return page.Height - top - height; }

// A picture of any depth as a new 1-bit page into page (the old bitmap the
// caller's to have freed), resized first to width x height when they are
// not 0: 1, or 0 when the kit cannot reduce it.
int PageFromPicture(BITMAPHANDLE* page, BITMAPHANDLE* picture, int width = 0, int height = 0);
// A copy of the page as an upright picture, black where the page has ink,
// sharing the page's palette: 1, or 0 when the copy fails.
int PictureFromPage(BITMAPHANDLE* picture, BITMAPHANDLE* page);

}  // namespace zt::client

#endif
