// Reads one page of a TIFF file into a Bitmap: bilevel pages directly,
// greyscale, palette and RGB pages dithered; pages of 98 or 100 lines per
// inch doubled in height. Null on failure with bm_errno set (kBmErrNoPage
// past the last page). Takes the TIFF lock for its run.
#ifndef ZT_COMMON_BITMAP_TIFF_READER_H
#define ZT_COMMON_BITMAP_TIFF_READER_H

#include <cstdint>

#include "common/bitmap/bitmap.h"

// page above 0 selects that page (1 = first) and becomes the page's
// PageNumber tag + 1 where the page has one; page 0 or below reads the first
// page. The four text tags are copied into the buffers where present (at
// most size - 1 characters, terminated); null buffers are skipped.
Bitmap* bm_CreateBitmapFromTiffEx(const char* path, int32_t* page, char* documentName,
                                  char* artist, char* hostComputer, char* imageDescription,
                                  int32_t size);

// The first page.
Bitmap* bm_CreateBitmapFromTiff(const char* path);

// The pages of one file in order, the file opened once: reading page n
// costs the same whatever n is. Open gives null with bm_errno set when the
// file cannot be read. Next reads the following page (the first at the
// first call) as bm_CreateBitmapFromTiffEx reads it, its place or its
// PageNumber tag + 1 in *page (null skips it); null with bm_errno set, and
// kBmErrNoPage past the last page. Close releases the file; null is ignored.
struct TiffPages;
TiffPages* bm_OpenTiffPages(const char* path);
Bitmap* bm_ReadNextTiffPage(TiffPages* pages, int32_t* page);
void bm_CloseTiffPages(TiffPages* pages);

#endif
