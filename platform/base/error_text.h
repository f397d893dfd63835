// The system's text of an error code, as FormatMessage gives it for the
// platform's own codes (win_error.h).
#ifndef ZT_PLATFORM_BASE_ERROR_TEXT_H
#define ZT_PLATFORM_BASE_ERROR_TEXT_H
#pragma GCC visibility push(default)

#include <cstdarg>

#include "platform/base/win_types.h"

inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
inline constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0xFF;

// With FORMAT_MESSAGE_FROM_SYSTEM: copies the text of the code message_id
// (ended by "\r\n", as the system's texts are) into buffer and terminates
// it; the characters copied without the terminator. Inserts are never
// expanded (the texts have none); the language and source are ignored.
// 0 with ERROR_MR_MID_NOT_FOUND for a code without a text,
// ERROR_INSUFFICIENT_BUFFER when it does not fit, ERROR_INVALID_PARAMETER
// without FORMAT_MESSAGE_FROM_SYSTEM or a buffer.
DWORD FormatMessage(DWORD flags, const void* source, DWORD message_id, DWORD language_id, char* buffer,
                    DWORD size, va_list* arguments);

// The text of a code without its line end; empty for a code without one.
const char* ErrorText(DWORD code);

#pragma GCC visibility pop
#endif
