// A storage in memory holding streams by name, for containers that keep an
// object's state in a storage (IPersistStorage) without a compound file.
#ifndef ZT_PLATFORM_MAPI_MEMORY_STORAGE_H
#define ZT_PLATFORM_MAPI_MEMORY_STORAGE_H
#pragma GCC visibility push(default)

#include "platform/mapi/storage.h"

namespace zt::mapi {

// A new, empty storage (one reference) in *storage. It holds streams only:
// CreateStream, OpenStream, DestroyElement, SetClass and Stat work; nested
// storages, copying, moving, renaming and enumerating answer
// STG_E_INVALIDFUNCTION. E_POINTER for a null out pointer.
HRESULT CreateMemoryStorage(IStorage** storage);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
