// The containers of the address book come with their own module; until
// then every container kind, the root included, is refused.
#include "common/trace/trace.h"
#include "mapi/providers/ab_logon.h"

HRESULT NewABContainer(CABLogon*, const ABEntryID& entryID, ABOpenContainer** ppContainer) {
  *ppContainer = nullptr;
  TracePrintf(__FILE__, __LINE__, 1, "containers are not available, kind %lu",
              static_cast<unsigned long>(ABKind(entryID)));
  return MAPI_E_NO_SUPPORT;
}
