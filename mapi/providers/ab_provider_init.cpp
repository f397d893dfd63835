// The address book's initialiser, exported by its name with C linkage.
#include <new>

#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "mapi/providers/ab_logon.h"
#include "mapi/providers/trace_aids.h"

// Gives MAPI the provider object after setting up the language and checking the interface version.
// The provider's version is written before the check, so a MAPI older than CURRENT_SPI_VERSION
// learns it even though it is refused with MAPI_E_VERSION.
extern "C" __attribute__((visibility("default"))) HRESULT ABProviderInit(
    HINSTANCE hInstance, LPMALLOC, LPALLOCATEBUFFER, LPALLOCATEMORE, LPFREEBUFFER, ULONG, ULONG ulMAPIVer,
    ULONG* lpulProviderVer, LPABPROVIDER* lppABProvider) {
  HRESULT hr = S_OK;
  TRACE_FUNC("ABProviderInit", &hr);
  if (lpulProviderVer == nullptr || lppABProvider == nullptr) return hr = E_INVALIDARG;
  *lppABProvider = nullptr;
  InitializeLanguage(hInstance);
  *lpulProviderVer = CURRENT_SPI_VERSION;
  // An equal or newer ulMAPIVer is accepted.
  if (ulMAPIVer < CURRENT_SPI_VERSION) {
    TracePrintf(__FILE__, __LINE__, 1, "version %lx < %lx", static_cast<unsigned long>(ulMAPIVer),
                static_cast<unsigned long>(CURRENT_SPI_VERSION));
    return hr = MAPI_E_VERSION;
  }
  CABProvider* provider = new (std::nothrow) CABProvider(hInstance);
  if (provider == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc CABProvider()");
    return hr = E_OUTOFMEMORY;
  }
  // The caller owns this reference; lppABProvider stays null on the failures after the argument
  // check.
  provider->AddRef();
  *lppABProvider = provider;
  return hr;
}

// The shape MAPI calls it with.
[[maybe_unused]] static ABPROVIDERINIT* const kABProviderInitShape = &ABProviderInit;
