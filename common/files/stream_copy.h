// Copies between storage streams and files. Results are HRESULTs; entry and
// exit are traced at level 3, failures at level 0.
#ifndef ZT_COMMON_FILES_STREAM_COPY_H
#define ZT_COMMON_FILES_STREAM_COPY_H

#include "platform/mapi/stream.h"

// Copies the rest of source, from its current position, to destination's
// current position with CopyTo, then commits destination. A failed copy
// skips the commit; a failed commit is the result.
HRESULT CopyStream2Stream(IStream* source, IStream* destination);

// Opens the file at path as a stream for reading and copies it into
// destination; the file stream is released in every case.
HRESULT CopyFile2Stream(const char* path, IStream* destination);

// Creates (or empties) the file at path as a read-write stream and copies
// source into it; the file stream is released in every case.
HRESULT CopyStream2File(IStream* source, const char* path);

#endif
