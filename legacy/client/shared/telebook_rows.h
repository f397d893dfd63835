// What the lists of telebook entries share: the six cells of an entry's
// row, and the part of a forward block that is new after the rows shown.
#ifndef ZT_LEGACY_CLIENT_SHARED_TELEBOOK_ROWS_H
#define ZT_LEGACY_CLIENT_SHARED_TELEBOOK_ROWS_H

#include <string>
#include <vector>

#include "common/xdr/telebook_records.h"
#include "legacy/rpcclasses/ptrlist.h"

// Entry id, comment, TSI, phone, "Intern" or "Extern", "Telex" or "Fax".
std::vector<std::string> EntryRowTexts(const o_tebul& entry);

// The entries of a block asked from the last row shown (id `last`), less a
// first entry that is that row again; `last` becomes the block's last id.
// Empty, `last` unchanged, when nothing new came: the entries end there.
std::vector<const o_tebul*> EntriesAfter(const PTRLIST& block, char (&last)[11]);

#endif
