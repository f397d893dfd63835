// printf-style formatting of the object model's messages. A %S (or %ls)
// takes a UTF-16 string, as the Windows formats expect, and %n writes
// nothing; the result is cut to the message buffer's 8191 characters.
#ifndef ZT_ADMIN_MODEL_ERRORS_MESSAGE_FORMAT_H
#define ZT_ADMIN_MODEL_ERRORS_MESSAGE_FORMAT_H

#include <cstdarg>
#include <cstddef>
#include <string>

namespace zt::admin {

inline constexpr size_t kMessageChars = 8191;

std::string FormatMessageV(const char* format, va_list args);
// Not declared as printf: %S here is UTF-16, not wchar_t.
std::string FormatMessage(const char* format, ...);

// True when both formats take the same arguments in the same order (the
// same conversions with the same sizes; flags, widths and the literal text
// may differ). A text with %n never matches.
bool SameConversions(const char* a, const char* b);

}  // namespace zt::admin

#endif
