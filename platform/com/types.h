// Types of the COM and Automation interfaces the object model is written
// against; the plain Windows scalars come from the base layer.
#ifndef ZT_PLATFORM_COM_TYPES_H
#define ZT_PLATFORM_COM_TYPES_H
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/base/win_types.h"

using LCID = DWORD;
using DISPID = LONG;
using MEMBERID = DISPID;
using SCODE = LONG;
using HRESULT = LONG;
using DATE = double;

// UTF-16 code unit of every wide string that crosses an interface.
using WCHAR = char16_t;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// An ANSI string that in-process hidden members pass as it is.
using LPSTR = char*;

// Automation's boolean: -1 is true, 0 is false.
using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};

union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
};

// 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

#pragma GCC visibility pop
#endif
