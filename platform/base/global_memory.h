// Movable global memory: blocks of bytes behind handles, locked for their
// address (locks count), for the clipboard and for libraries that hand
// such blocks to their callers. Every block is zeroed when allocated.
#ifndef ZT_PLATFORM_BASE_GLOBAL_MEMORY_H
#define ZT_PLATFORM_BASE_GLOBAL_MEMORY_H
#pragma GCC visibility push(default)

#include <cstddef>

#include "platform/base/win_types.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = 0x0042;
inline constexpr UINT GMEM_SHARE = 0x2000;

// A block of that many bytes; null for a size of 0, above 1 GiB or when
// memory runs out.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's address, counting one lock; null for no block of ours.
void* GlobalLock(HGLOBAL memory);
// Drops one lock: TRUE while locks remain, FALSE at the last one or for a
// block that was not locked.
BOOL GlobalUnlock(HGLOBAL memory);
// The block's size, 0 for no block of ours.
std::size_t GlobalSize(HGLOBAL memory);
// The same block grown or shrunk (new bytes zeroed), unlocked; null when it
// is no block of ours, the size is refused or memory runs out (the block
// then stays as it was).
HGLOBAL GlobalReAlloc(HGLOBAL memory, std::size_t bytes, UINT flags);
// Null on success, the handle when it is no memory of ours.
HGLOBAL GlobalFree(HGLOBAL memory);
// The block whose locked address this is; null for any other address.
HGLOBAL GlobalHandle(const void* address);

// Tests: the next GlobalAlloc finds no memory (null), as when it runs out;
// or the one after `successes` more that succeed (-1: none fails).
namespace zt::testing {
void FailNextGlobalAlloc();
void FailGlobalAllocAfter(int successes);
}

#pragma GCC visibility pop
#endif
