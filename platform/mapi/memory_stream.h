// A stream on a block of memory that grows as it is written.
#ifndef ZT_PLATFORM_MAPI_MEMORY_STREAM_H
#define ZT_PLATFORM_MAPI_MEMORY_STREAM_H
#pragma GCC visibility push(default)

#include "platform/mapi/stream.h"

namespace zt::mapi {

// A new read-write stream holding a copy of size bytes at data (data may be
// null when size is 0), positioned at its start. S_OK with the stream (one
// reference) in *stream; E_POINTER for a null out pointer or data,
// E_OUTOFMEMORY when the copy cannot be made.
HRESULT CreateMemoryStream(const void* data, ULONG size, IStream** stream);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
