// The EPS writer of page export: a page at 200 dots per inch as an
// imagemask, with a quarter-size preview.
#ifndef ZT_COMMON_EXPORT_EPS_WRITER_H
#define ZT_COMMON_EXPORT_EPS_WRITER_H

#include "common/bitmap/bitmap.h"

// Preview and image forms of WriteEps.
enum EpsMode {
  kEpsHexImage = 0,      // hex image, text (EPSI) preview
  kEpsRunLengthImage = 1,  // run-length coded image, text preview
  kEpsTiffPreview = 2,   // hex image in a binary header with a TIFF preview
};

// Writes bitmap to path as EPS in the given mode. The preview rows are
// complemented when ZENTRA_EPSINVERT is set (any value). 0, or -1 with
// bm_errno set.
int WriteEps(Bitmap* bitmap, const char* path, int mode);

#endif
