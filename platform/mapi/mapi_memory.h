// MAPI's memory: blocks from MAPIAllocateBuffer, further blocks linked to one
// of them with MAPIAllocateMore, and MAPIFreeBuffer, which frees a block
// together with everything linked to it. Callers hand the three functions
// around by pointer, so they keep their published signatures.
#ifndef ZT_PLATFORM_MAPI_MAPI_MEMORY_H
#define ZT_PLATFORM_MAPI_MAPI_MEMORY_H
#pragma GCC visibility push(default)

#include "platform/mapi/property.h"

using ALLOCATEBUFFER = SCODE(ULONG cbSize, LPVOID* lppBuffer);
using ALLOCATEMORE = SCODE(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer);
using FREEBUFFER = ULONG(LPVOID lpBuffer);
using LPALLOCATEBUFFER = ALLOCATEBUFFER*;
using LPALLOCATEMORE = ALLOCATEMORE*;
using LPFREEBUFFER = FREEBUFFER*;

// A new block of cbSize bytes (0 is allowed), aligned for any value, in
// *lppBuffer. S_OK; MAPI_E_INVALID_PARAMETER for a null out pointer;
// MAPI_E_NOT_ENOUGH_MEMORY with *lppBuffer null when it cannot be had.
SCODE MAPIAllocateBuffer(ULONG cbSize, LPVOID* lppBuffer);

// A new block linked to the block lpObject came from (lpObject may itself
// be a linked block: the new one joins the same parent), freed when that
// parent is freed and never on its own. MAPI_E_INVALID_PARAMETER when
// lpObject is null or no block of ours.
SCODE MAPIAllocateMore(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer);

// Frees a block from MAPIAllocateBuffer and every block linked to it. A null
// pointer, and a linked block (which its parent frees), are left alone.
// Always 0.
ULONG MAPIFreeBuffer(LPVOID lpBuffer);

// Frees each row's values, then the row set; null is allowed.
void FreeProws(LPSRowSet lpRows);
// Frees each entry's values, then the list; null is allowed.
void FreePadrlist(LPADRLIST lpAdrList);

#pragma GCC visibility pop
#endif
