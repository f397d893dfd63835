// The GIF writer of page export: a two-colour palette image through libgd.
#ifndef ZT_COMMON_EXPORT_GIF_WRITER_H
#define ZT_COMMON_EXPORT_GIF_WRITER_H

#include "common/bitmap/bitmap.h"

// Writes bitmap to path as GIF, black where a bit is set. 0, or -1 with a
// message on the standard error stream and bm_errno set.
int WriteGif(Bitmap* bitmap, const char* path);

#endif
