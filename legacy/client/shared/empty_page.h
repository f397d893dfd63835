// The client's empty page: a white fax page in the stored form, which the
// program keeps as its template for new pages ("LEER.CBM").
#ifndef ZT_LEGACY_CLIENT_SHARED_EMPTY_PAGE_H
#define ZT_LEGACY_CLIENT_SHARED_EMPTY_PAGE_H

#include "common/xdr/document_records.h"

inline constexpr int kEmptyPageWidth = 1728;
inline constexpr int kEmptyPageHeight = 2287;
// The size of "LEER.CBM": the empty page compressed.
inline constexpr long kEmptyPageBytes = 1250;

// The white 1728 x 2287 page in the stored form, compressed with the page
// codec, into a new buffer the page_dat describes (the caller frees it with
// free()): the bytes of "LEER.CBM". 1, or 0 with nothing handed out.
int MakeEmptyStoredPage(page_dat* out);

#endif
