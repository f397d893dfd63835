// The address book's entry ids: 48 bytes that MAPI and mail clients keep in
// recipient lists and messages, so the layout is fixed. Every id starts as
// 48 zero bytes before its fields are set, so two ids of the same object are
// equal byte for byte.
#ifndef ZT_MAPI_PROVIDERS_AB_ENTRY_ID_H
#define ZT_MAPI_PROVIDERS_AB_ENTRY_ID_H

#include <cstddef>
#include <string>

#include "platform/mapi/one_off.h"
#include "platform/mapi/property.h"

// The provider's uid: in every entry id, registered with MAPI, and the
// PR_AB_PROVIDER_ID of every container.
inline constexpr MAPIUID kABProviderUid = {
    {0x06, 0x4E, 0x54, 0xD0, 0x87, 0x37, 0x11, 0xD0, 0xB6, 0xD7, 0x00, 0x00, 0x92, 0x90, 0x23, 0xE0}};

// The kinds of object an entry id names.
enum ABEntryKind : ULONG {
  FOREIGN_EID = 0,  // not this provider's (or not a sound id of it)
  ROOT_CONT = 1,
  PHONEBOOK_ROOT_CONT = 2,
  PHONEGROUP_ROOT_CONT = 3,
  TBOOK_CONT = 4,
  TGROUP_CONT = 5,
  TBOOK_ENTRY = 6,
};

inline constexpr size_t kABKeyWidth = 11;
inline constexpr size_t kABParentKeyWidth = 13;

struct ABEntryID {
  BYTE abFlags[4];
  MAPIUID uid;
  BYTE kind[4];  // little-endian
  char szKey[kABKeyWidth];
  char szParentKey[kABParentKeyWidth];
};
static_assert(sizeof(ABEntryID) == 48, "the stored layout");
static_assert(offsetof(ABEntryID, kind) == 20 && offsetof(ABEntryID, szKey) == 24 &&
              offsetof(ABEntryID, szParentKey) == 35);
inline constexpr ULONG CB_ABENTRYID = sizeof(ABEntryID);

// The kind an id names: ROOT_CONT for an empty id (size 0 or no bytes);
// FOREIGN_EID unless it is exactly 48 bytes with the provider's uid and both
// keys terminated within their widths; else its kind field, whatever it
// holds.
ULONG ABEntryKindOf(ULONG cbEntryID, const ENTRYID* lpEntryID);

// A zero id with the uid and the kind set; keys of up to 10 and 12
// characters (longer ones are refused: false, the id stays without them).
ABEntryID MakeABEntryID(ULONG kind);
bool SetABKeys(ABEntryID* id, const std::string& key, const std::string& parentKey = "");

// The keys of a sound id.
std::string ABKey(const ABEntryID& id);
std::string ABParentKey(const ABEntryID& id);
ULONG ABKind(const ABEntryID& id);

#endif
