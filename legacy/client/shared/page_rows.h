// What the page readers share: the bound on a page's size and rows in the
// stored byte form (leftmost pixel in the lowest bit, 1 black) into a page,
// and the stored page expanded.
#ifndef ZT_LEGACY_CLIENT_SHARED_PAGE_ROWS_H
#define ZT_LEGACY_CLIENT_SHARED_PAGE_ROWS_H

#include <cstdint>

#include "legacy/client/shared/page_bitmap.h"

// Positive, and within the base library's bound on a page block.
bool PageSizeAllowed(int64_t width, int64_t height);
// A new page of the rows; rows beyond the available bytes stay white.
int PageRowsToLead(const unsigned char* rows, int64_t available, int width, int height, BITMAPHANDLE* bitmap);

// A stored page expanded, width and height in host order, into a block the
// caller frees with free(); null for no data or a stream that does not
// expand (traced).
Bitmap* ExpandStoredPage(const char* data, long length);

#endif
