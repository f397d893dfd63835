// Small services the export writers share.
#ifndef ZT_COMMON_EXPORT_EXPORT_SUPPORT_H
#define ZT_COMMON_EXPORT_EXPORT_SUPPORT_H

#include <cstddef>

#include "common/bitmap/bitmap.h"

// Writes "<what>: <system error text>" for errno to the standard error stream.
void ExportPrintError(const char* what);

// Bytes per bitmap row.
inline std::size_t RowBytesOf(const Bitmap* bitmap) {
  return (static_cast<std::size_t>(bitmap->width) + 7) / 8;
}

#endif
