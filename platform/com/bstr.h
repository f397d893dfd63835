// BSTR: a length-prefixed UTF-16 string. The 32-bit byte length sits just
// before the characters and a NUL follows them; a null BSTR means the empty
// string everywhere. Allocation is malloc-based, so any module may free what
// another allocated.
#ifndef ZT_PLATFORM_COM_BSTR_H
#define ZT_PLATFORM_COM_BSTR_H
#pragma GCC visibility push(default)

#include "platform/com/hresult.h"
#include "platform/com/types.h"

using BSTR = OLECHAR*;

// A copy of the NUL-terminated text; null for a null text or no memory.
BSTR SysAllocString(const OLECHAR* text);
// len characters of text (text may be null: the characters are then zero).
BSTR SysAllocStringLen(const OLECHAR* text, UINT len);
// len bytes of data, not converted, with a NUL after them; the character
// length is len / 2 (used to carry byte strings).
BSTR SysAllocStringByteLen(const char* data, UINT len);
// Replaces *bstr with a new copy and frees the old one; FALSE on no memory
// (then *bstr is unchanged).
INT SysReAllocString(BSTR* bstr, const OLECHAR* text);
INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT len);
void SysFreeString(BSTR bstr);
// Characters (bytes) held; 0 for null.
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

#pragma GCC visibility pop
#endif
