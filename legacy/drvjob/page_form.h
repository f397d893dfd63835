// The driver's printed page and its way into the server's page form. The
// driver renders a page as an 8-byte header of width and height (32 bits
// each, network order) and then `height` rows of width/8 bytes, the bottom
// row first, the leftmost pixel in the highest bit, 1 white. The page store
// keeps a working copy of it in the stored form's layout: the header, then
// the rows top down, (width + 7) / 8 bytes each (a width that is no
// multiple of 8 gets a white last byte, so header and rows agree), the
// leftmost pixel in the lowest bit, 1 black.
#ifndef ZT_LEGACY_DRVJOB_PAGE_FORM_H
#define ZT_LEGACY_DRVJOB_PAGE_FORM_H

#include <cstdint>
#include <vector>

#include "common/xdr/document_records.h"
#include "platform/imaging/imaging.h"

namespace ztdrv {

struct DriverPageSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The header's size when the page is one the library can take: width and
// height positive and within the bound of a page block, and `size` holding
// every row the header promises; false (the page untouched) otherwise.
bool ReadDriverPage(const void* bitmap, long size, DriverPageSize* page);

// The working copy of a page ReadDriverPage accepted (header unchanged,
// network order).
std::vector<unsigned char> WorkingCopy(const unsigned char* bitmap, const DriverPageSize& page);

// RotateBitmap's answer when the kit has no memory to turn the page.
inline constexpr long kNoMemoryToTurn = 12;

// The working copy of a landscape or square page through the imaging kit:
// a page wider than high turned by -90 degrees, then compressed into `out`
// (the caller frees its data). 0 converted, 4 a portrait page (left alone),
// 8 the kit could not take or give the page, kNoMemoryToTurn (`out` empty).
long RotateBitmap(std::vector<unsigned char>& page, page_dat* out);

// The working copy compressed as it stands into `out`: 0, or 8 after its
// debug line.
long CompressDirect(const std::vector<unsigned char>& page, page_dat* out);

// The working copy into the stored page: through the kit when it is not
// portrait (or the kit cannot take it), else directly. 0, or 8 (also when
// a page to turn finds no memory for the turn: it is not stored unturned).
long ConvertPlainPage(std::vector<unsigned char>& page, page_dat* out);

// The background laid under the printed page, both kit bitmaps: each one
// wider than high turned by -90 degrees, the background stretched over the
// whole page, the page's pixels then the exclusive or of both. False when
// memory for a turn or the stretch runs out: nothing is merged and no row
// is read beyond either bitmap.
bool LayBackgroundUnder(zt::imaging::BITMAPHANDLE* page, zt::imaging::BITMAPHANDLE* background);

}  // namespace ztdrv

#endif
