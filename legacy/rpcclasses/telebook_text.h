// One line of a telebook text file: six fields, each ended by ';' - entry
// id, phone, TSI, "I"/"E" internal flag, "F"/"T" net type, comment - and CR
// LF. No header, quoting or escaping.
#ifndef ZT_LEGACY_RPCCLASSES_TELEBOOK_TEXT_H
#define ZT_LEGACY_RPCCLASSES_TELEBOOK_TEXT_H

#include <cstddef>
#include <string>

#include "common/xdr/telebook_records.h"

namespace ztlegacy {

// The longest line read, without its line break.
inline constexpr std::size_t kTelebookLineMost = 510;

// The line of an entry (with its CR LF).
std::string TelebookLine(const o_tebul& entry);

// Fills the six fields of entry (the rest is left as it is) from a line
// without its LF. False, entry unchanged, when the line does not fit: fewer
// than six fields, a field longer than its width (10, 30, 20, 30), or text
// other than a CR after the sixth ';'.
bool ParseTelebookLine(const std::string& line, o_tebul* entry);

}  // namespace ztlegacy

#endif
