// The documents one submission renders, one per net type with a slot: all
// recipients of a kind are sent the same document, and a kind whose
// rendering failed fails at once for the rest of the submission.
#ifndef ZT_MAPI_PROVIDERS_SEND_DOC_CACHE_H
#define ZT_MAPI_PROVIDERS_SEND_DOC_CACHE_H

#include "platform/com/types.h"

inline constexpr LONG kDocNotConverted = -1;
inline constexpr LONG kDocConversionFailed = -2;

struct SendDocCache {
  struct Slot {
    LONG lDocument;
    LONG lPages;
  };
  Slot aSlots[5];
};

// Every slot not converted.
void InitDocCache(SendDocCache* lpCache);
// The slot of a net type (1, 2, 4, 5, 6); null for one without.
SendDocCache::Slot* DocCacheSlot(SendDocCache* lpCache, LONG lNetType);

#endif
