// The barcode of a user as the master stores it: decimal digit pairs, one
// pair per character (its code minus 32), so the barcode readers of the
// installation need only digits.
#ifndef ZT_ADMIN_MODEL_USERS_BARCODE_H
#define ZT_ADMIN_MODEL_USERS_BARCODE_H

#include <string>
#include <string_view>

namespace zt::admin {

// At most 10 characters of text become pairs; characters outside 32..127
// are skipped ("abc" -> "656667", " " -> "00").
std::string EncodeBarcode(std::string_view text);
// Each digit followed by a digit is one character; anything else is skipped
// alone ("3x34" -> "B").
std::string DecodeBarcode(std::string_view stored);

}  // namespace zt::admin

#endif
