// The access rights of a telebook or group between the server's record
// (three bytes: owner, group, others; six rights in bits 0 to 5 of each)
// and the property object of its rights pages: the owner's and the group's
// keys and eighteen booleans.
#ifndef ZT_MAPI_PROVIDERS_RIGHTS_H
#define ZT_MAPI_PROVIDERS_RIGHTS_H

#include "mapi/providers/provider_tags.h"
#include "platform/mapi/mapi_interfaces.h"

inline constexpr size_t kRightsBytes = 3;

// Sets PR_ZT_USER_KEY, PR_ZT_GROUP_KEY and the eighteen booleans (each the
// value of its bit within its byte) in one SetProps, untraced; its result.
// The two high bits of each byte are not mapped.
HRESULT Perm2Prop(const char* szServer, const char* szUser, const char* szGroup, const BYTE* abRights,
                  LPMAPIPROP lpProp);

// The keys and the booleans read back: the names terminated within their
// fields, the rights bytes with the bit of each TRUE boolean; the first
// failing read's result.
HRESULT Prop2Perm(char (&szServerOut)[kHostWidth], char (&szUserOut)[kIdWidth], char (&szGroupOut)[kIdWidth],
                  BYTE* abRightsOut, LPMAPIPROP lpProp);

#endif
