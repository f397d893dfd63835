// Debugging aids that only write trace lines: the name of a property tag,
// dumps of tag arrays, value arrays, named-property ids and event masks,
// and tracing wrappers of the three MAPI allocators.
#ifndef ZT_MAPI_PROVIDERS_TRACE_AIDS_H
#define ZT_MAPI_PROVIDERS_TRACE_AIDS_H

#include <span>

#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/property.h"

// A result's 32 bits for "%lx", as the trace shows them on every platform.
inline unsigned long Hr32(HRESULT hr) { return static_cast<unsigned long>(static_cast<ULONG>(hr)); }

// One standard property tag and its name.
struct PropName {
  ULONG ulPropTag;
  const char* szName;
};

// The standard tags (string tags in their 8-bit form), ascending by tag.
std::span<const PropName> StandardPropNames();

// The tag's standard name; "ERROR" for any PT_ERROR tag, "<unknown>" for
// every other tag. Found by halving the sorted table.
const char* GetPropName(ULONG ulPropTag);

// One level-2 continuation line per entry: "%03d: %08lx %s" with the index,
// the tag and its name. A null tag array traces "lpt == NULL" instead.
void DumpTagArray(LPSPropTagArray lpTags);
void DumpPropValues(ULONG cValues, LPSPropValue lpProps);
// One line per name: its numeric id, its UTF-16 name or "??".
void DumpPropNames(ULONG cNames, LPMAPINAMEID* lppNames);
// The names of the event bits set in the low byte, one line each.
void DumpNotifMask(ULONG ulEventMask);

// The allocators saved by InstallAllocTrace, each call traced after it
// returns; the result is the saved allocator's.
SCODE TraceAllocBuffer(ULONG cbSize, LPVOID* lppBuffer);
SCODE TraceAllocMore(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer);
ULONG TraceFreeBuffer(LPVOID lpBuffer);
// Puts the wrappers into gAllocBuff, gAllocMore and gFreeBuff, keeping the
// previous pointers as their targets. A second call changes nothing.
void InstallAllocTrace();

#endif
