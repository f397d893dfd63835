// The XBM writer of page export: the bitmap's bytes as a C array (the
// bitmap's own bit order is the XBM order).
#ifndef ZT_COMMON_EXPORT_XBM_WRITER_H
#define ZT_COMMON_EXPORT_XBM_WRITER_H

#include "common/bitmap/bitmap.h"

// Writes bitmap to path as XBM. 0, or -1 with bm_errno set.
int WriteXbm(Bitmap* bitmap, const char* path);

#endif
