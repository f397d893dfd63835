/*
 * Writes property tags, property names and notification masks to the trace as text, and can trace
 * MAPI buffer handling. The dump functions only read their arguments. The allocation wrappers
 * forward each call to a saved function, trace one address and return that function's result.
 * InstallAllocTrace puts the wrappers into the global function pointers, so only calls made
 * through those pointers are traced.
 */
#include "mapi/providers/trace_aids.h"

#include <string>

#include "common/trace/trace.h"
#include "mapi/providers/library_state.h"
#include "platform/com/ansi.h"
#include "platform/mapi/notification.h"

namespace {

// Index 3 with tag 0x0037001E gives a line that starts "003: 0037001e".
void TraceTagLine(ULONG index, ULONG tag) {
  TracePrintfPlain(__FILE__, __LINE__, 2, "%03d: %08lx %s\n", static_cast<int>(index),
                   static_cast<unsigned long>(tag), GetPropName(tag));
}

// The event bits in the order the dump names them.
constexpr struct {
  ULONG bit;
  const char* name;
} kEventNames[] = {
    {fnevCriticalError, "fnevCriticalError"},   {fnevNewMail, "fnevNewMail"},
    {fnevObjectCreated, "fnevObjectCreated"},   {fnevObjectDeleted, "fnevObjectDeleted"},
    {fnevObjectModified, "fnevObjectModified"}, {fnevObjectCopied, "fnevObjectCopied"},
    {fnevObjectMoved, "fnevObjectMoved"},       {fnevSearchComplete, "fnevSearchComplete"},
};

// The allocators the wrappers call; set once by InstallAllocTrace.
LPALLOCATEBUFFER gSavedAllocBuff = MAPIAllocateBuffer;
// Starting with MAPI's own functions lets the wrappers work before InstallAllocTrace has run.
LPALLOCATEMORE gSavedAllocMore = MAPIAllocateMore;
LPFREEBUFFER gSavedFreeBuff = MAPIFreeBuffer;

}  // namespace

void DumpTagArray(LPSPropTagArray lpTags) {
  if (lpTags == nullptr) {
    TracePrintf(__FILE__, __LINE__, 1, "lpt == NULL\n");
    return;
  }
  for (ULONG i = 0; i < lpTags->cValues; ++i) TraceTagLine(i, lpTags->aulPropTag[i]);
}

// Only the tags are written, not the values.
void DumpPropValues(ULONG cValues, LPSPropValue lpProps) {
  if (lpProps == nullptr) return;
  for (ULONG i = 0; i < cValues; ++i) TraceTagLine(i, lpProps[i].ulPropTag);
}

void DumpPropNames(ULONG cNames, LPMAPINAMEID* lppNames) {
  if (lppNames == nullptr) return;
  for (ULONG i = 0; i < cNames; ++i) {
    const MAPINAMEID* name = lppNames[i];
    const int index = static_cast<int>(i);
    if (name != nullptr && name->ulKind == MNID_ID) {
      // The step through ULONG keeps a negative id at eight digits: -1 prints ffffffff even where
      // long has 64 bits.
      TracePrintfPlain(__FILE__, __LINE__, 2, "%03d %08lx\n", index,
                       static_cast<unsigned long>(static_cast<ULONG>(name->Kind.lID)));
    } else if (name != nullptr && name->ulKind == MNID_STRING && name->Kind.lpwstrName != nullptr) {
      const std::string text = zt::com::WideToAnsi(name->Kind.lpwstrName);
      TracePrintfPlain(__FILE__, __LINE__, 2, "%03d %s\n", index, text.c_str());
    } else {
      TracePrintfPlain(__FILE__, __LINE__, 2, "%03d ??\n", index);
    }
  }
}

// Writes one line for each known bit: 0xA gives fnevNewMail and fnevObjectDeleted. Bits outside
// the table leave no line.
void DumpNotifMask(ULONG ulEventMask) {
  for (const auto& event : kEventNames)
    if (ulEventMask & event.bit) TracePrintf(__FILE__, __LINE__, 2, "%s\n", event.name);
}

SCODE TraceAllocBuffer(ULONG cbSize, LPVOID* lppBuffer) {
  const SCODE sc = gSavedAllocBuff(cbSize, lppBuffer);
  TracePrintf(__FILE__, __LINE__, 2, "AllocateBuffer = %lx\n",
              static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(lppBuffer ? *lppBuffer : nullptr)));
  return sc;
}

// The address traced is lpObject, the buffer the new memory is tied to, which can be matched with
// an earlier AllocateBuffer line.
SCODE TraceAllocMore(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer) {
  const SCODE sc = gSavedAllocMore(cbSize, lpObject, lppBuffer);
  TracePrintf(__FILE__, __LINE__, 2, "AllocateMore = %lx\n",
              static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(lpObject)));
  return sc;
}

// After the release the pointer is only printed as a number, not followed.
ULONG TraceFreeBuffer(LPVOID lpBuffer) {
  const ULONG result = gSavedFreeBuff(lpBuffer);
  TracePrintf(__FILE__, __LINE__, 2, "FreeBuffer = %lx\n",
              static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(lpBuffer)));
  return result;
}

void InstallAllocTrace() {
  // A wrapper never becomes its own target.
  if (gAllocBuff == TraceAllocBuffer) return;
  // Saved before the pointers are replaced; the other way round, each wrapper would call itself
  // without end.
  gSavedAllocBuff = gAllocBuff;
  gSavedAllocMore = gAllocMore;
  gSavedFreeBuff = gFreeBuff;
  gAllocBuff = TraceAllocBuffer;
  gAllocMore = TraceAllocMore;
  gFreeBuff = TraceFreeBuffer;
}
