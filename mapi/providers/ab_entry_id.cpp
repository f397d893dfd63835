/*
 * Builds and reads the fixed-size entry ids: the provider's uid, a kind in four bytes and two text
 * keys. ABEntryKindOf checks size, uid and key termination before it reads the kind; the other
 * readers expect an id already known to be well formed.
 */
#include "mapi/providers/ab_entry_id.h"

#include <cstring>

#include "mapi/providers/record_text.h"

namespace {

bool Terminated(const char* field, size_t width) { return strnlen(field, width) < width; }

}  // namespace

ULONG ABEntryKindOf(ULONG cbEntryID, const ENTRYID* lpEntryID) {
  if (cbEntryID == 0 || lpEntryID == nullptr) return ROOT_CONT;
  // The size first: an id from a message may be of any length.
  if (cbEntryID != CB_ABENTRYID) return FOREIGN_EID;
  ABEntryID id;
  std::memcpy(&id, lpEntryID, sizeof id);
  if (std::memcmp(&id.uid, &kABProviderUid, sizeof id.uid) != 0) return FOREIGN_EID;
  if (!Terminated(id.szKey, sizeof id.szKey) || !Terminated(id.szParentKey, sizeof id.szParentKey))
    return FOREIGN_EID;
  return ABKind(id);
}

ABEntryID MakeABEntryID(ULONG kind) {
  ABEntryID id;
  std::memset(&id, 0, sizeof id);
  id.uid = kABProviderUid;
  // Lowest byte first, whatever the machine's byte order: 0x0102 is stored as 02 01 00 00, and
  // ABKind reads it back from byte 3 down.
  for (int i = 0; i < 4; ++i) id.kind[i] = static_cast<BYTE>(kind >> (8 * i));
  return id;
}

bool SetABKeys(ABEntryID* id, const std::string& key, const std::string& parentKey) {
  // Both lengths are checked before either field is written, so a refusal leaves the id unchanged.
  if (key.size() >= sizeof id->szKey || parentKey.size() >= sizeof id->szParentKey) return false;
  SetFieldText(id->szKey, key);
  SetFieldText(id->szParentKey, parentKey);
  return true;
}

std::string ABKey(const ABEntryID& id) { return FieldText(id.szKey); }
std::string ABParentKey(const ABEntryID& id) { return FieldText(id.szParentKey); }

ULONG ABKind(const ABEntryID& id) {
  ULONG kind = 0;
  for (int i = 3; i >= 0; --i) kind = (kind << 8) | id.kind[i];
  return kind;
}
