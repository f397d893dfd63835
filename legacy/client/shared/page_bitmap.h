// The page in memory: a 1-bit bitmap of the imaging kit whose value 1 is
// black (the palette of CreateBWPalette: white at index 0, black at 1), and
// the stored page form the server keeps: an 8-byte header of width and
// height (32 bits each, network order), then the rows top to bottom,
// (width + 7) / 8 bytes each, the leftmost pixel in the lowest bit, 1 black,
// compressed as one stream. Pages are read with or without the four zero
// bytes the base library's page block carries after the rows, and written
// without them.
#ifndef ZT_LEGACY_CLIENT_SHARED_PAGE_BITMAP_H
#define ZT_LEGACY_CLIENT_SHARED_PAGE_BITMAP_H

#include "common/bitmap/bitmap_record.h"
#include "common/xdr/document_records.h"
#include "platform/imaging/imaging.h"

using zt::imaging::BITMAPHANDLE;

// String ids of the page code's messages (the program's resources).
inline constexpr unsigned kMsgInitBitmap = 1256;      // "Error L_InitBitmap()"
inline constexpr unsigned kMsgAllocateBitmap = 1246;  // "Error L_AllocateBitmap()"
inline constexpr unsigned kMsgBitmapLibrary = 506;    // "Fehler!\nProblem mit Bitmap-Bibliothek"
inline constexpr unsigned kMsgCreateBitmap = 1212;    // "Error CreateBitmapIndirect()"

// Makes the record a white 1-bit page of width x height owning a new
// palette of CreateBWPalette: 1, or 0 after the message of the kit's
// refusal (none for a null record). A failing fill shows its message and
// still gives 1.
int CreateEmptyBitmap(BITMAPHANDLE* bitmap, int width, int height);
// Deletes the palette the record owns and its device bitmap and frees the
// kit's bits; the record stays the caller's. 0 for a null record.
int FreeBitmap(BITMAPHANDLE* bitmap);
// New two-entry palettes the caller deletes: white then black, and black
// then white.
zt::ui::HPALETTE CreateBWPalette();
zt::ui::HPALETTE CreateWBPalette();

// An uncompressed page (host-order width and height, then its rows) into
// the record as a new page; frees the page with free() when told to.
// Non-zero on success; 0 for a null argument or a size beyond the base
// library's bound.
int ConvertBmToLead(Bitmap* page, BITMAPHANDLE* bitmap, int free_page);
// A stored page into the record: non-zero on success; 0 for no data, a
// stream that does not decompress or a size that is not positive or beyond
// the bound. Rows the stream lacks are white.
int ConvertCompressedFaxToLead(zt::ui::HDC dc, const char* data, long length, BITMAPHANDLE* bitmap);
// The stored form of a 1-bit page, every bit inverted when told to, into a
// new buffer the page_dat describes (the caller frees it with free()).
// 1, or 0 ("No Memory") when it cannot be built or compressed.
int ConvertLeadToCompressedFax(page_dat* out, BITMAPHANDLE* bitmap, int invert);
// A new device bitmap of the page's pixels; null for none or after message 1212.
zt::ui::HBITMAP ConvertLeadToDDB(BITMAPHANDLE* bitmap);
// The byte order of a 32-bit value swapped.
unsigned long longreverse(unsigned long value);

#endif
