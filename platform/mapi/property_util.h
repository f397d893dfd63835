// Helpers over property values: deep copies into MAPI memory, finding and
// comparing values, the size of a value, and the change between the 8-bit
// and UTF-16 string forms (through the code-page place of platform/com).
#ifndef ZT_PLATFORM_MAPI_PROPERTY_UTIL_H
#define ZT_PLATFORM_MAPI_PROPERTY_UTIL_H
#pragma GCC visibility push(default)

#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/property.h"

// Copies *lpSPropValueSrc into *lpSPropValueDest; the strings, binaries and
// arrays it points to are copied into blocks from lpfAllocMore linked to
// lpvObject. S_OK; MAPI_E_INVALID_PARAMETER for null arguments;
// MAPI_E_NOT_ENOUGH_MEMORY; MAPI_E_INVALID_TYPE for a type no value has.
SCODE PropCopyMore(LPSPropValue lpSPropValueDest, LPSPropValue lpSPropValueSrc,
                   LPALLOCATEMORE lpfAllocMore, LPVOID lpvObject);

// cValues values copied into one new block of lpfAllocBuffer (freed by one
// MAPIFreeBuffer) in *lppPropArray.
SCODE ScDupPropset(int cValues, LPSPropValue lpPropArray, LPALLOCATEBUFFER lpfAllocBuffer,
                   LPSPropValue* lppPropArray);

// The first value whose tag is ulPropTag; a tag of type PT_UNSPECIFIED
// matches any type of the same identifier. Null when there is none.
LPSPropValue PpropFindProp(LPSPropValue lpPropArray, ULONG cValues, ULONG ulPropTag);

// Orders two values of the same type: negative, 0 or positive. Strings
// compare without regard to case; binaries by their bytes, a shorter one
// first when one begins the other; multi-valued ones element by element.
// Values of different types order by their types.
LONG LPropCompareProp(LPSPropValue lpSPropValueA, LPSPropValue lpSPropValueB);

// Bytes the value's data takes beyond the SPropValue (a string with its
// NUL), 0 for an unknown type.
ULONG UlPropSize(LPSPropValue lpSPropValue);

// Properties an object of that type can hold (not PT_NULL, PT_ERROR,
// PT_UNSPECIFIED or unknown types).
bool FIsStorableType(ULONG ulPropType);

namespace zt::mapi {

// The value of src as type wanted (PT_STRING8, PT_UNICODE or their
// multi-valued forms) in *dest, allocated on object; other values are
// copied as they are. The tag of dest carries the new type.
SCODE ConvertStringProp(const SPropValue& src, ULONG wanted, SPropValue* dest,
                        LPALLOCATEMORE allocMore, LPVOID object);

// Case folding of the system code page's letters, for comparisons.
char16_t FoldCase(char16_t c);
int CompareIgnoreCase(const char* a, const char* b);
int CompareIgnoreCase(const WCHAR* a, const WCHAR* b);

// Length of a NUL-terminated UTF-16 string.
size_t WideLength(const WCHAR* text);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
