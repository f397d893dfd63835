// MAPI's stream on a file.
#ifndef ZT_PLATFORM_MAPI_OPEN_STREAM_ON_FILE_H
#define ZT_PLATFORM_MAPI_OPEN_STREAM_ON_FILE_H
#pragma GCC visibility push(default)

#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/stream.h"

// Opens the file lpszFileName as a stream, positioned at its start.
// ulFlags: STGM_READ, STGM_WRITE or STGM_READWRITE, with STGM_CREATE to
// create the file or empty an existing one (mode 0666 less the umask, as
// fopen creates files); share modes are accepted and not enforced.
// The allocation functions and lpszPrefix are accepted for the caller's
// shape and not used: the stream allocates nothing through them.
// S_OK with the stream (one reference) in *lppStream; otherwise a storage
// error (STG_E_FILENOTFOUND, STG_E_ACCESSDENIED, ...) with *lppStream null,
// STG_E_INVALIDPOINTER for a null name or out pointer and STG_E_INVALIDFLAG
// for flags outside those above.
HRESULT OpenStreamOnFile(LPALLOCATEBUFFER lpAllocateBuffer, LPFREEBUFFER lpFreeBuffer, ULONG ulFlags,
                         const char* lpszFileName, const char* lpszPrefix, LPSTREAM* lppStream);

#pragma GCC visibility pop
#endif
