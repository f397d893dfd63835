// Secure profile properties (identifiers 0x67F0 to 0x67FF, where services
// keep passwords) are sealed before they reach the profile store: an
// authenticated cipher under a per-user key. The key is a file of the
// user's settings ($ZT_MAPI_KEY_DIR, else the "mapi" settings folder),
// made on first use from random bytes, readable by its owner only; no key
// is built in.
#ifndef ZT_PLATFORM_MAPI_PROFILE_SECRET_H
#define ZT_PLATFORM_MAPI_PROFILE_SECRET_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/mapi/mapi_errors.h"
#include "platform/mapi/property.h"

namespace zt::mapi {

inline constexpr ULONG kSecurePropFirst = 0x67F0;
inline constexpr ULONG kSecurePropLast = 0x67FF;
inline bool IsSecureProperty(ULONG tag) {
  ULONG id = PROP_ID(tag);
  return id >= kSecurePropFirst && id <= kSecurePropLast;
}

// The key file's path.
std::string ProfileKeyPath();

// plain sealed under the key (made when there is none yet) in *sealed.
// MAPI_E_NO_ACCESS when the key cannot be read or made.
HRESULT SealSecret(const std::vector<BYTE>& plain, std::vector<BYTE>* sealed);
// The plain bytes of a sealed value. MAPI_E_CORRUPT_DATA when it is short,
// was changed or was sealed under another key; MAPI_E_NO_ACCESS as above.
HRESULT OpenSecret(const BYTE* sealed, size_t size, std::vector<BYTE>* plain);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
