// IProfSect over one section of a stored profile. Changes reach the store
// at once (SetProps and DeleteProps; SaveChanges has nothing left to do),
// so a provider that only sets values keeps them. PR_PROFILE_NAME is
// computed and read-only. Secure properties are answered only when asked
// for by tag: GetProps without tags, GetPropList and the copies leave them
// out.
#ifndef ZT_PLATFORM_MAPI_PROFILE_SECTION_H
#define ZT_PLATFORM_MAPI_PROFILE_SECTION_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/mapi/mapi_spi.h"

namespace zt::mapi {

// The section uid of the profile in *lppProfSect (one reference); with
// MAPI_MODIFY it may be written, and is made on its first write.
// MAPI_E_NOT_FOUND when the profile does not exist.
HRESULT OpenStoredSection(const std::string& profile, const MAPIUID& uid, ULONG ulFlags,
                          LPPROFSECT* lppProfSect);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
