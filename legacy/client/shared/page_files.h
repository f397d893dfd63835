// Pages from files: an X bitmap, and one page in the stored form.
#ifndef ZT_LEGACY_CLIENT_SHARED_PAGE_FILES_H
#define ZT_LEGACY_CLIENT_SHARED_PAGE_FILES_H

#include "legacy/client/shared/page_bitmap.h"

// An X bitmap file (X11 form: its width and height defines and the bytes of
// its bits array, the leftmost pixel in the lowest bit, 1 black) as a new
// 1-bit page; 0 for a file that is missing, declares a size that is not
// positive or too big, or whose bytes are not exactly its rows.
int ReadXBM(const char* path, BITMAPHANDLE* bitmap);
// A file holding one stored page as a new page; 0 on failure.
int ReadCBM(zt::ui::HDC dc, const char* path, BITMAPHANDLE* bitmap);

// What a file's first bytes say it holds: an X bitmap (C text opening with
// a define, after blanks and comments), a stored page (the page codec's
// stream mark) or neither (also for a file that cannot be read).
enum class PageFileForm { kNone, kXbm, kStoredPage };
PageFileForm PageFileFormOf(const char* path);

#endif
