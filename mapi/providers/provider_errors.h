// The providers' own error codes and their catalog texts as MAPI error
// structures.
#ifndef ZT_MAPI_PROVIDERS_PROVIDER_ERRORS_H
#define ZT_MAPI_PROVIDERS_PROVIDER_ERRORS_H

#include "platform/mapi/property.h"

inline constexpr HRESULT ZT_E_BAD_TIME = static_cast<HRESULT>(0x80041000u);
inline constexpr HRESULT ZT_E_MUST_RESTART = static_cast<HRESULT>(0x80041001u);
inline constexpr HRESULT ZT_E_LOGOUT = static_cast<HRESULT>(0x80041002u);
inline constexpr HRESULT ZT_E_PWD_REPEAT = static_cast<HRESULT>(0x80041003u);
inline constexpr HRESULT ZT_E_CYCLE = static_cast<HRESULT>(0x80041004u);
inline constexpr HRESULT ZT_E_BAD_DISPATCH_USER = static_cast<HRESULT>(0x80041005u);

// The component every error structure of the providers names.
inline constexpr const char* kErrorComponent = "ZTMAPI32";

// For a provider code (or MAPI_E_NETWORK_ERROR): a new MAPIERROR in
// *lppMapiError (gAllocBuff; its texts in the same block) with the code's
// catalog text, UTF-16 with MAPI_UNICODE in ulFlags, else 8-bit; the
// allocation's result. Any other code: S_OK and *lppMapiError untouched.
HRESULT IsMyError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMapiError);

#endif
