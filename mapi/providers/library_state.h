// The connector's process-wide state, made when the library is loaded and
// ended when it is unloaded: the catalog's lock, the TIFF lock and the
// allocator pointers through which every module allocates MAPI memory
// (never through the allocators MAPI passes to the initialisers).
#ifndef ZT_MAPI_PROVIDERS_LIBRARY_STATE_H
#define ZT_MAPI_PROVIDERS_LIBRARY_STATE_H

#include <mutex>

#include "platform/mapi/mapi_memory.h"

// The client base library's language lock and TIFF lock while the library
// is loaded, null otherwise.
extern std::mutex* g_csLang;
extern std::recursive_mutex* g_csTiff;

// MAPIAllocateBuffer, MAPIAllocateMore and MAPIFreeBuffer unless a tracing
// wrapper was put in their place.
extern LPALLOCATEBUFFER gAllocBuff;
extern LPALLOCATEMORE gAllocMore;
extern LPFREEBUFFER gFreeBuff;

// Process attach: the language lock, then the TIFF lock, then the RPC
// runtime. Process detach: the RPC runtime ends, then both locks.
void LibraryAttach();
void LibraryDetach();

#endif
