// What MAPI calls in the connector's library for the service as a whole:
// the configuration entry point and the message store initialiser that is
// no longer offered. Exported by these names with C linkage.
#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/provider_errors.h"
#include "mapi/providers/trace_aids.h"
#include "platform/base/message_box.h"

namespace {

// Set once the message store's refusal was shown in this process.
bool g_fMSWarned = false;

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT ServiceEntry(
    HINSTANCE hInstance, LPMALLOC, LPMAPISUP lpMAPISup, ULONG ulUIParam, ULONG ulFlags, ULONG ulContext,
    ULONG cValues, LPSPropValue lpProps, LPPROVIDERADMIN lpProviderAdmin, LPMAPIERROR* lppMapiError) {
  HRESULT hr = S_OK;
  TRACE_FUNC("ServiceEntry", &hr);
  InitializeLanguage(hInstance);
  switch (ulContext) {
    case MSG_SERVICE_INSTALL:
    case MSG_SERVICE_DELETE:
    case MSG_SERVICE_UNINSTALL:
      return hr;
    case MSG_SERVICE_CREATE:
    case MSG_SERVICE_CONFIGURE: {
      ConfigData data{};  // thrown away: the profile is what counts here
      hr = DoConfig(hInstance, ulUIParam, (ulFlags & SERVICE_UI_ALWAYS) ? TRUE : FALSE, lpMAPISup, &data, nullptr,
                    lpProps, cValues, lpProviderAdmin);
      if (FAILED(hr)) {
        TracePrintf(__FILE__, __LINE__, 2, "DoConfig() failed, hResult = %lx", Hr32(hr));
        return hr;
      }
      break;
    }
    default:
      return hr = MAPI_E_NO_SUPPORT;
  }
  if (ulContext == MSG_SERVICE_CONFIGURE && (ulFlags & (SERVICE_UI_ALWAYS | SERVICE_UI_ALLOWED)) && lppMapiError &&
      SUCCEEDED(IsMyError(ZT_E_MUST_RESTART, 0, lppMapiError)) && *lppMapiError)
    MessageBoxShow("**!!!**", (*lppMapiError)->lpszError, MB_ICONWARNING);
  return hr;
}

extern "C" __attribute__((visibility("default"))) HRESULT MSProviderInit(HINSTANCE, LPMALLOC, LPALLOCATEBUFFER,
                                                                         LPALLOCATEMORE, LPFREEBUFFER, ULONG, ULONG,
                                                                         ULONG*, LPMSPROVIDER*) {
  HRESULT hr = MAPI_E_CALL_FAILED;
  TRACE_FUNC("MSProviderInit", &hr);
  if (!g_fMSWarned) {
    MessageBoxShow(LS("ProdID"), LS("folders_not_supported_anymore"), MB_ICONERROR | MB_SETFOREGROUND);
    g_fMSWarned = true;
  }
  return hr;
}

// The shapes MAPI calls them with.
[[maybe_unused]] static SERVICEENTRY* const kServiceEntryShape = &ServiceEntry;
[[maybe_unused]] static MSPROVIDERINIT* const kMSProviderInitShape = &MSProviderInit;
