// The one place where text changes between the system's 8-bit code page
// (Windows-1252, which records carry) and UTF-16 (which BSTRs carry).
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves
// undefined, map to the control characters of the same value, so every byte
// survives a round trip; a UTF-16 character the code page lacks becomes '?'.
#ifndef ZT_PLATFORM_COM_ANSI_H
#define ZT_PLATFORM_COM_ANSI_H
#pragma GCC visibility push(default)

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/types.h"

namespace zt::com {

char16_t AnsiCharToWide(unsigned char c);
// '?' for characters outside the code page.
char WideCharToAnsi(char16_t c);
// The upper case of a letter of the code page (as UTF-16); every other
// character as it is. The code page has no capital sharp s.
char16_t UpperCaseOf(char16_t c);

std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

// A new BSTR of the text (null on no memory); a null text gives an empty BSTR.
BSTR AnsiToBstr(const char* text);
BSTR AnsiToBstr(std::string_view text);
// The BSTR's text in the code page; a null BSTR gives "".
std::string BstrToAnsi(BSTR bstr);
// Converts into a fixed field of `width` bytes: at most width - 1 characters,
// always NUL-terminated (when width > 0), a null BSTR as the empty string.
// Returns the characters stored.
size_t BstrToAnsiField(BSTR bstr, char* field, size_t width);

// UTF-8, for texts that leave the system (file names, terminals).
std::string WideToUtf8(std::u16string_view text);
std::u16string Utf8ToWide(std::string_view text);

}  // namespace zt::com

// The Windows entry points over the same tables: code pages CP_ACP, 1252 and
// CP_UTF8. Lengths of -1 mean NUL-terminated (the NUL is converted too);
// a zero output size asks for the size needed. Returns the characters written
// (or needed), 0 on a bad argument or a too small buffer.
inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length,
                        LPOLESTR out, int outChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCOLESTR text, int length, char* out,
                        int outBytes, const char* defaultChar, BOOL* usedDefault);
// Upper-cases the NUL-terminated text in the code page, in place; returns it.
char* CharUpperA(char* text);

#pragma GCC visibility pop
#endif
