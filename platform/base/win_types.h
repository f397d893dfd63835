// Scalar types of the Windows interfaces the code is written against, with
// their Windows widths (LONG and ULONG are 32 bits here too), and the handle
// of a kernel object.
#ifndef ZT_PLATFORM_BASE_WIN_TYPES_H
#define ZT_PLATFORM_BASE_WIN_TYPES_H
#pragma GCC visibility push(default)

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using BOOL = std::int32_t;

// Macros, as in the RPC headers, so either may be included first.
#ifndef FALSE
#define FALSE (0)
#endif
#ifndef TRUE
#define TRUE (1)
#endif

// A kernel object of this process: a key into its table of live objects.
using HANDLE = void*;

#pragma GCC visibility pop
#endif
