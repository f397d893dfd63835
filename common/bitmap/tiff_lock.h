// The TIFF lock: serialises every use of libtiff's process-wide message
// handlers (the TIFF reader, the fax-TIFF test, the TIFF writer). Recursive,
// so a caller may hold it around calls that take it themselves.
#ifndef ZT_COMMON_BITMAP_TIFF_LOCK_H
#define ZT_COMMON_BITMAP_TIFF_LOCK_H

#include <mutex>

// The one lock of the process, created on first use.
std::recursive_mutex& TiffLock();

#endif
