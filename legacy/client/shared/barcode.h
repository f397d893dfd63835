// The user's barcode for answers: the digits the master keeps for the user
// as Interleaved 2 of 5, sized so that a fax sent at normal resolution keeps
// it readable, with the user id and a caption below it.
#ifndef ZT_LEGACY_CLIENT_SHARED_BARCODE_H
#define ZT_LEGACY_CLIENT_SHARED_BARCODE_H

#include "legacy/client/shared/page_bitmap.h"

// Bars and spaces in page pixels (a fax page is about 204 dots an inch
// across): a narrow element 4 (0.5 mm), a wide one 12, a quiet zone of 40
// white on either side, bars 120 rows high (15 mm; 60 rows at normal
// resolution).
inline constexpr int kBarcodeNarrow = 4;
inline constexpr int kBarcodeWide = 12;
inline constexpr int kBarcodeQuietZone = 40;
inline constexpr int kBarcodeHeight = 120;
// The most digits a barcode takes (the master's field).
inline constexpr int kBarcodeMostDigits = 20;
// The font of the lines below the bars, and the white between them.
inline constexpr int kBarcodeFontSize = 2;  // cells of 17 x 24 pixels
inline constexpr int kBarcodeLineGap = 8;

// The digits (blanks after them are dropped; an odd count gets a leading 0)
// as bars between their quiet zones, in an uncompressed page of the bars'
// height (host-order size, 1 black) that the caller frees with free(); null
// for no digits, anything but digits or more than kBarcodeMostDigits. The
// user id is not part of the bars.
Bitmap* CreateBarcodeBitmapFromString(const char* digits, const char* user_id);

// A new kit bitmap record (the caller frees it and its bitmap) of an upright
// 1-bit picture, 1 black: the barcode, under it the user id and under that
// the caption, each line centred; the barcode stays the caller's. Null for a
// null barcode or when the bitmap cannot be made.
BITMAPHANDLE* ConvertBarcodeToLead(zt::ui::HDC dc, const Bitmap* barcode, const char* user_id, const char* caption);

#endif
