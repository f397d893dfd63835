// MAPI property values: the tag layout (type in the low word, identifier in
// the high word), the property types, and the structures that carry values,
// tag lists, rows and address lists, with the published layouts.
#ifndef ZT_PLATFORM_MAPI_PROPERTY_H
#define ZT_PLATFORM_MAPI_PROPERTY_H
#pragma GCC visibility push(default)

#include <cstddef>

#include "platform/com/guid.h"
#include "platform/com/types.h"
#include "platform/mapi/mapi_errors.h"

using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPBYTE = BYTE*;
using LPGUID = GUID*;
using LPCIID = const IID*;
using LPVOID = void*;

// In a tag this leaves the type open: PropertyBag::GetProps then answers with the stored type,
// strings following MAPI_UNICODE.
inline constexpr ULONG PT_UNSPECIFIED = 0x0000;
inline constexpr ULONG PT_NULL = 0x0001;
inline constexpr ULONG PT_I2 = 0x0002;
inline constexpr ULONG PT_LONG = 0x0003;
inline constexpr ULONG PT_R4 = 0x0004;
inline constexpr ULONG PT_DOUBLE = 0x0005;
inline constexpr ULONG PT_CURRENCY = 0x0006;
inline constexpr ULONG PT_APPTIME = 0x0007;
// Marks a slot in a result whose property could not be delivered; the reason is then in Value.err.
inline constexpr ULONG PT_ERROR = 0x000A;
inline constexpr ULONG PT_BOOLEAN = 0x000B;
inline constexpr ULONG PT_OBJECT = 0x000D;
inline constexpr ULONG PT_I8 = 0x0014;
inline constexpr ULONG PT_STRING8 = 0x001E;
inline constexpr ULONG PT_UNICODE = 0x001F;
inline constexpr ULONG PT_SYSTIME = 0x0040;
inline constexpr ULONG PT_CLSID = 0x0048;
inline constexpr ULONG PT_BINARY = 0x0102;
// Combined with a base type to make its array form, as in 0x1000 | 0x0102 = 0x1102 for
// PT_MV_BINARY. Masking it off gives the element type back.
inline constexpr ULONG MV_FLAG = 0x1000;
inline constexpr ULONG PT_MV_I2 = MV_FLAG | PT_I2;
inline constexpr ULONG PT_MV_LONG = MV_FLAG | PT_LONG;
inline constexpr ULONG PT_MV_R4 = MV_FLAG | PT_R4;
inline constexpr ULONG PT_MV_DOUBLE = MV_FLAG | PT_DOUBLE;
inline constexpr ULONG PT_MV_CURRENCY = MV_FLAG | PT_CURRENCY;
inline constexpr ULONG PT_MV_APPTIME = MV_FLAG | PT_APPTIME;
inline constexpr ULONG PT_MV_I8 = MV_FLAG | PT_I8;
inline constexpr ULONG PT_MV_STRING8 = MV_FLAG | PT_STRING8;
inline constexpr ULONG PT_MV_UNICODE = MV_FLAG | PT_UNICODE;
inline constexpr ULONG PT_MV_SYSTIME = MV_FLAG | PT_SYSTIME;
inline constexpr ULONG PT_MV_CLSID = MV_FLAG | PT_CLSID;
inline constexpr ULONG PT_MV_BINARY = MV_FLAG | PT_BINARY;

inline constexpr ULONG PROP_TYPE_MASK = 0x0000FFFF;
// For tag 0x3001001F the type is 0x001F (PT_UNICODE) and PROP_ID gives 0x3001.
inline constexpr ULONG PROP_TYPE(ULONG tag) { return tag & PROP_TYPE_MASK; }
inline constexpr ULONG PROP_ID(ULONG tag) { return tag >> 16; }
// The type is masked so that stray high bits cannot spill into the identifier; the identifier's
// own high bits are shifted out.
inline constexpr ULONG PROP_TAG(ULONG type, ULONG id) { return (id << 16) | (type & 0xFFFF); }
// Keeps the identifier and swaps the type: 0x3001001F with PT_ERROR becomes 0x3001000A.
inline constexpr ULONG CHANGE_PROP_TYPE(ULONG tag, ULONG type) {
  return (tag & 0xFFFF0000u) | (type & 0xFFFF);
}
// Neither this identifier nor PROP_ID_INVALID can be stored; PropertyBag::SetProps reports both as
// invalid parameters.
inline constexpr ULONG PROP_ID_NULL = 0;
inline constexpr ULONG PROP_ID_INVALID = 0xFFFF;
inline constexpr ULONG PR_NULL = PROP_TAG(PT_NULL, PROP_ID_NULL);
// Identifiers from here up name named properties.
inline constexpr ULONG MIN_NAMED_PROP_ID = 0x8000;
// One below PROP_ID_INVALID, which leaves 0xFFFE - 0x8000 + 1 = 32767 identifiers for named
// properties.
inline constexpr ULONG MAX_NAMED_PROP_ID = 0xFFFE;

// Flags most MAPI calls share.
inline constexpr ULONG MAPI_MODIFY = 0x00000001;
inline constexpr ULONG MAPI_CREATE = 0x00000002;
inline constexpr ULONG MAPI_DEFERRED_ERRORS = 0x00000008;
// The top bit, so flag words have to stay unsigned 32-bit values.
inline constexpr ULONG MAPI_UNICODE = 0x80000000;
// These save flags reuse the bits of MAPI_MODIFY and MAPI_CREATE, so a flag word has a meaning
// only together with the call it is passed to.
inline constexpr ULONG KEEP_OPEN_READONLY = 0x00000001;
inline constexpr ULONG KEEP_OPEN_READWRITE = 0x00000002;
inline constexpr ULONG FORCE_SAVE = 0x00000004;
inline constexpr ULONG MAPI_ERROR_VERSION = 0;

// A 64-bit integer scaled by 10,000, so 1.5 is held as 15000. Lo comes first to match the low half
// of int64 on little-endian machines.
union CURRENCY {
  struct {
    ULONG Lo;
    LONG Hi;
  } s;
  LONGLONG int64;
};

// The pointer is borrowed: copying the structure does not copy the bytes, and cb is their count.
struct SBinary {
  ULONG cb;
  LPBYTE lpb;
};
using LPSBinary = SBinary*;

// The array structures differ in their element type and member name alone. Code may therefore read
// count and pointer through one of them, as EncodePropValue does with MVl.
#define ZT_MAPI_ARRAY(Name, Element, Member) \
  struct Name {                              \
    ULONG cValues;                           \
    Element* Member;                         \
  };
ZT_MAPI_ARRAY(SShortArray, short, lpi)
ZT_MAPI_ARRAY(SLongArray, LONG, lpl)
ZT_MAPI_ARRAY(SRealArray, float, lpflt)
ZT_MAPI_ARRAY(SDoubleArray, double, lpdbl)
ZT_MAPI_ARRAY(SCurrencyArray, CURRENCY, lpcur)
ZT_MAPI_ARRAY(SAppTimeArray, double, lpat)
ZT_MAPI_ARRAY(SDateTimeArray, FILETIME, lpft)
ZT_MAPI_ARRAY(SBinaryArray, SBinary, lpbin)
ZT_MAPI_ARRAY(SLPSTRArray, LPSTR, lppszA)
ZT_MAPI_ARRAY(SWStringArray, LPWSTR, lppszW)
ZT_MAPI_ARRAY(SGuidArray, GUID, lpguid)
ZT_MAPI_ARRAY(SLargeIntegerArray, LARGE_INTEGER, lpli)
#undef ZT_MAPI_ARRAY

union _PV {
  // Which member is valid follows from the type half of the tag beside it; nothing in the union
  // itself records it. Members begin at the same address, so fixed-size values can be copied as
  // raw bytes.
  short i;
  LONG l;
  ULONG ul;
  float flt;
  double dbl;
  // Two bytes wide, so PT_BOOLEAN is stored with the same size as PT_I2.
  unsigned short b;
  CURRENCY cur;
  double at;
  FILETIME ft;
  LPSTR lpszA;
  SBinary bin;
  LPWSTR lpszW;
  // A GUID is held by pointer, so copying the union leaves both copies sharing it.
  LPGUID lpguid;
  LARGE_INTEGER li;
  SShortArray MVi;
  SLongArray MVl;
  SRealArray MVflt;
  SDoubleArray MVdbl;
  SCurrencyArray MVcur;
  SAppTimeArray MVat;
  SDateTimeArray MVft;
  SBinaryArray MVbin;
  SLPSTRArray MVszA;
  SWStringArray MVszW;
  SGuidArray MVguid;
  SLargeIntegerArray MVli;
  SCODE err;
  LONG x;
};

// Copying one is shallow: strings, binary data and arrays stay where the original points.
// Functions that keep a value need a deep copy, as ScDupPropset makes.
struct SPropValue {
  ULONG ulPropTag;
  // Fills the four bytes after the tag so that Value starts at offset 8.
  ULONG dwAlignPad;
  union _PV Value;
};
using LPSPropValue = SPropValue*;

// Counted arrays whose last member runs on past its declared one element;
// the Cb... functions give the size of one with n entries.
struct SPropTagArray {
  ULONG cValues;
  ULONG aulPropTag[1];
};
using LPSPropTagArray = SPropTagArray*;
// Three tags need 4 + 3 * 4 = 16 bytes. Starting from the offset of the array, not the size of the
// structure, avoids counting the declared element twice, and n = 0 gives just the header.
inline constexpr size_t CbNewSPropTagArray(ULONG n) {
  return offsetof(SPropTagArray, aulPropTag) + sizeof(ULONG) * n;
}

// A tag array of fixed size n on the stack, passed as LPSPropTagArray
// through a cast, as callers of MAPI write it.
#define SizedSPropTagArray(n, name) \
  struct _SPropTagArray_##name {    \
    ULONG cValues;                  \
    ULONG aulPropTag[n];            \
  } name

struct SPropProblem {
  // Position in the array the caller passed, so a failure can be matched even when a tag occurs
  // twice.
  ULONG ulIndex;
  ULONG ulPropTag;
  SCODE scode;
};
struct SPropProblemArray {
  ULONG cProblem;
  SPropProblem aProblem[1];
};
using LPSPropProblemArray = SPropProblemArray*;
inline constexpr size_t CbNewSPropProblemArray(ULONG n) {
  return offsetof(SPropProblemArray, aProblem) + sizeof(SPropProblem) * n;
}

// One row of properties. The padding field gives it the same layout as ADRENTRY.
struct SRow {
  ULONG ulAdrEntryPad;
  ULONG cValues;
  LPSPropValue lpProps;
};
using LPSRow = SRow*;
struct SRowSet {
  ULONG cRows;
  SRow aRow[1];
};
using LPSRowSet = SRowSet*;
// Uses offsetof so that any padding between the count and the first row is included: on a 64-bit
// build two rows take 8 + 2 * 16 = 40 bytes.
inline constexpr size_t CbNewSRowSet(ULONG n) { return offsetof(SRowSet, aRow) + sizeof(SRow) * n; }

// Member for member the layout of SRow, which lets an address list be handled as a row set.
struct ADRENTRY {
  ULONG ulReserved1;
  ULONG cValues;
  LPSPropValue rgPropVals;
};
using LPADRENTRY = ADRENTRY*;
struct ADRLIST {
  ULONG cEntries;
  ADRENTRY aEntries[1];
};
using LPADRLIST = ADRLIST*;
inline constexpr size_t CbNewADRLIST(ULONG n) {
  return offsetof(ADRLIST, aEntries) + sizeof(ADRENTRY) * n;
}

// Flag bytes followed by provider data that runs on past ab[1]. The length is not stored inside,
// so it has to travel alongside, for example in SBinary.cb.
struct ENTRYID {
  BYTE abFlags[4];
  BYTE ab[1];
};
using LPENTRYID = ENTRYID*;

struct ENTRYLIST {
  ULONG cValues;
  SBinary* lpbin;
};
using LPENTRYLIST = ENTRYLIST*;

// Named properties: a set GUID with a number or a UTF-16 name.
inline constexpr ULONG MNID_ID = 0;
// Names of this kind are compared as text, and those of kind MNID_ID by number; the set GUID must
// match in both cases.
inline constexpr ULONG MNID_STRING = 1;
// ulKind tells which member of Kind is valid. Both the GUID and the name are borrowed pointers.
struct MAPINAMEID {
  LPGUID lpguid;
  ULONG ulKind;
  union {
    LONG lID;
    LPWSTR lpwstrName;
  } Kind;
};
using LPMAPINAMEID = MAPINAMEID*;

// Extended error information; the strings are 8-bit or, with MAPI_UNICODE,
// UTF-16 (then cast).
struct MAPIERROR {
  // Tells readers which layout of the structure they have; see MAPI_ERROR_VERSION.
  ULONG ulVersion;
  LPSTR lpszError;
  LPSTR lpszComponent;
  ULONG ulLowLevelError;
  ULONG ulContext;
};
using LPMAPIERROR = MAPIERROR*;

#pragma GCC visibility pop
#endif
