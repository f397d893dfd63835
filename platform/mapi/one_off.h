// One-off entry ids in their public layout (flags, the one-off provider's
// uid, version, flags, then display name, address type and address, each
// NUL-terminated, 8-bit or UTF-16), and the mail user a one-off opens as.
#ifndef ZT_PLATFORM_MAPI_ONE_OFF_H
#define ZT_PLATFORM_MAPI_ONE_OFF_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/mapi/mapi_interfaces.h"

struct MAPIUID {
  BYTE ab[16];
};
using LPMAPIUID = MAPIUID*;

// The uid every one-off entry id carries.
inline constexpr MAPIUID MUIDOOP = {
    {0x81, 0x2B, 0x1F, 0xA4, 0xBE, 0xA3, 0x10, 0x19, 0x9D, 0x6E, 0x00, 0xDD, 0x01, 0x0F, 0x54, 0x02}};

// CreateOneOff flags, and the flags word inside the entry id.
inline constexpr ULONG MAPI_SEND_NO_RICH_INFO = 0x00010000;
inline constexpr WORD MAPI_ONE_OFF_UNICODE = 0x8000;
inline constexpr WORD MAPI_ONE_OFF_NO_RICH_INFO = 0x0001;

namespace zt::mapi {

struct OneOff {
  std::string displayName;  // in the code page
  std::string addressType;
  std::string address;
  bool noRichInfo = false;
};

// A new one-off entry id (freed with MAPIFreeBuffer) for the three texts;
// with MAPI_UNICODE the texts are UTF-16 (given as WCHAR*) and so stored.
// MAPI_E_INVALID_PARAMETER for a null text or out pointer.
HRESULT CreateOneOffEntryId(LPCSTR name, LPCSTR addressType, LPCSTR address, ULONG flags,
                            ULONG* cbEntryID, LPENTRYID* entryID);

// Whether the id carries the one-off uid (it may still be malformed).
bool IsOneOffEntryId(ULONG cbEntryID, const ENTRYID* entryID);

// The fields of a one-off entry id. MAPI_E_INVALID_ENTRYID for an id that
// is short, lacks the one-off uid, has a version other than 0, or whose
// three texts are not each terminated within its size.
HRESULT ParseOneOffEntryId(ULONG cbEntryID, const ENTRYID* entryID, OneOff* out);

// The read-only mail user of a one-off: PR_ENTRYID, PR_DISPLAY_NAME,
// PR_ADDRTYPE, PR_EMAIL_ADDRESS, PR_SEARCH_KEY ("TYPE:ADDRESS" in upper
// case with its NUL), PR_OBJECT_TYPE and PR_DISPLAY_TYPE.
HRESULT OpenOneOffMailUser(ULONG cbEntryID, const ENTRYID* entryID, LPMAPIPROP* mailUser);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
