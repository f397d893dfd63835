// The providers' own property tags that the shared routines use, and the
// binary keys of the server's users, groups and printers.
#ifndef ZT_MAPI_PROVIDERS_PROVIDER_TAGS_H
#define ZT_MAPI_PROVIDERS_PROVIDER_TAGS_H

#include <cstddef>

#include "platform/mapi/property.h"

inline constexpr ULONG PR_ZT_USER_KEY = 0x66010102;
inline constexpr ULONG PR_ZT_GROUP_KEY = 0x66020102;
inline constexpr ULONG PR_ZT_PRINTER_KEY = 0x66030102;
inline constexpr ULONG PR_ZT_DISPATCH_USER_KEY = 0x66040102;

// The cover choice of a message (0 none, 1 personal, 2 company), and the
// profile's default of it.
inline constexpr ULONG PR_ZT_COVER_PAGE = 0x410B0003;

// The eighteen rights booleans: owner, group and others, six each.
inline constexpr ULONG PR_ZT_RIGHTS_USER_1 = 0x6620000B;
inline constexpr ULONG kRightsCount = 18;
inline constexpr ULONG kRightsPerByte = 6;
inline constexpr ULONG RightsPropTag(ULONG index) { return PR_ZT_RIGHTS_USER_1 + index * 0x10000; }
inline constexpr ULONG PR_ZT_RIGHTS_GROUP_1 = RightsPropTag(6);
inline constexpr ULONG PR_ZT_RIGHTS_OTHER_1 = RightsPropTag(12);

// Keys, zero-filled to their full size: a user is its id and home server,
// a group or a printer its id.
inline constexpr size_t kIdWidth = 11;
inline constexpr size_t kHostWidth = 36;
struct UserKey {
  char szUser[kIdWidth];
  char szServer[kHostWidth];
};
static_assert(sizeof(UserKey) == 47);
struct GroupKey {
  char szGroup[kIdWidth];
};
struct PrinterKey {
  char szPrinter[kIdWidth];
};

#endif
