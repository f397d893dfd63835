// GUID, IID and CLSID with the registry's text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#ifndef ZT_PLATFORM_COM_GUID_H
#define ZT_PLATFORM_COM_GUID_H
#pragma GCC visibility push(default)

#include <string>
#include <string_view>

#include "platform/com/hresult.h"
#include "platform/com/types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline constexpr bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
inline constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
inline constexpr bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

namespace zt::com {

// Parses the braced text form (hex digits in either case). Returns false and
// leaves *out untouched when the text is anything else.
bool GuidFromText(std::string_view text, GUID* out);

// The braced text form with upper-case digits, as the registry keeps it.
std::string GuidToText(REFGUID guid);

}  // namespace zt::com

// Wide-string forms under their Windows names. CLSIDFromString and
// IIDFromString return CO_E_CLASSSTRING (E_INVALIDARG for IIDs) on a bad text;
// StringFromGUID2 writes the braced form with its NUL and returns the number
// of characters written including the NUL, or 0 when cchMax is too small.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax);

#pragma GCC visibility pop
#endif
