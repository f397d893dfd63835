// The 1-bit page library: creating and freeing page bitmaps, their
// compressed form, and the conversions between the two. Functions give null
// on failure with the reason in bm_errno, and set bm_errno to 0 on success.
#ifndef ZT_COMMON_BITMAP_BITMAP_H
#define ZT_COMMON_BITMAP_BITMAP_H

#include <cstdint>

#include "common/bitmap/bitmap_record.h"
#include "common/bitmap/bm_errno.h"

// The standard fax page: 1728 x 2286 pixels, 216 bytes a row.
constexpr int32_t kFaxPageWidth = 1728;
constexpr int32_t kFaxPageHeight = 2286;

// A white bitmap. Widths or heights of 0 or below give a bitmap without rows;
// a block above the library's size limit is refused (EOVERFLOW).
Bitmap* bm_CreateBitmap(int32_t width, int32_t height);
Bitmap* bm_CreateFaxPage();
int32_t bm_GetFaxPageWidth();
int32_t bm_GetFaxPageHeight();

// Frees a bitmap (null is accepted); bm_errno = 0.
void bm_FreeBitmap(Bitmap* bitmap);

// A record that takes over data (heap memory) of length bytes.
CompBitmap* bm_CreateCompBitmap(unsigned char* data, int32_t length);
// Frees the data and the record (null is accepted); bm_errno = 0.
void bm_FreeCompBitmap(CompBitmap* record);

// Compresses the whole bitmap block (header in network order). The bitmap
// itself is only read.
CompBitmap* bm_CreateCompBitmapFromBitmap(const Bitmap* bitmap);
// Decompresses a page; a stream of fewer than 9 bytes gives null (EINVAL).
Bitmap* bm_CreateBitmapFromCompBitmap(const CompBitmap* record);

// The grey level 0..255 of a colour with 16-bit channels.
int bm_Luminance(uint16_t red, uint16_t green, uint16_t blue);

#endif
