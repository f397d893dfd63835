// What MAPI calls in the connector's library for the transport: the
// provider's initialiser and the send options' callback, exported by these
// names with C linkage, and the table that gives the callback its ordinal.
#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "mapi/providers/send_options.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"
#include "platform/mapi/provider_library.h"

#include <new>

extern "C" __attribute__((visibility("default"))) HRESULT XPProviderInit(
    HINSTANCE hInstance, LPMALLOC, LPALLOCATEBUFFER, LPALLOCATEMORE, LPFREEBUFFER, ULONG, ULONG ulMAPIVer,
    ULONG* lpulProviderVer, LPXPPROVIDER* lppXPProvider) {
  HRESULT hr = S_OK;
  TRACE_FUNC("XPProviderInit", &hr);
  if (lppXPProvider == nullptr || lpulProviderVer == nullptr) return hr = MAPI_E_INVALID_PARAMETER;
  *lppXPProvider = nullptr;
  InitializeLanguage(hInstance);
  *lpulProviderVer = kTransportSpiVersion;
  if (ulMAPIVer < kTransportSpiVersion) {
    TracePrintf(__FILE__, __LINE__, 1, "version %lx < %lx\n", static_cast<unsigned long>(ulMAPIVer),
                static_cast<unsigned long>(kTransportSpiVersion));
    return hr = MAPI_E_VERSION;
  }
  CXPProvider* provider = new (std::nothrow) CXPProvider(hInstance);
  if (provider == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc CXPProvider()\n");
    return hr = E_OUTOFMEMORY;
  }
  provider->AddRef();
  *lppXPProvider = provider;
  return hr;
}

extern "C" __attribute__((visibility("default"))) HRESULT OptionsCallback(
    HINSTANCE hInstance, LPMALLOC, ULONG ulFlags, ULONG cbOptionData, LPBYTE lpbOptionData, LPMAPISUP lpMAPISup,
    LPMAPIPROP lpDataSource, LPMAPIPROP* lppWrappedSource, LPMAPIERROR* lppMAPIError) {
  return OpenSendOptions(hInstance, ulFlags, cbOptionData, lpbOptionData, lpMAPISup, lpDataSource,
                         lppWrappedSource, lppMAPIError);
}

// The exports MAPI finds by ordinal (the option registration names one).
extern "C" __attribute__((visibility("default"))) const MapiOrdinalEntry ZtExportTable[] = {
    {kOptionsCallbackOrdinal, "OptionsCallback"},
    {0, nullptr},
};

// The shapes MAPI calls them with.
[[maybe_unused]] static XPPROVIDERINIT* const kXPProviderInitShape = &XPProviderInit;
[[maybe_unused]] static OPTIONCALLBACK* const kOptionsCallbackShape = &OptionsCallback;
