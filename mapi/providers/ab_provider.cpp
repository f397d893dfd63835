// The address book's provider object and its Logon.
#include <new>

#include "common/trace/trace.h"
#include "mapi/providers/ab_logon.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/validate_parameters.h"

// Creates a logon object for each valid Logon call and hands it out once every step has worked:
// DoLogon for the server session, SetProviderUID to register the uid, then SetStatusRow, which
// reports what DoLogon achieved. When a step fails, the later ones are skipped and the logon is
// taken down again.
CABProvider::CABProvider(HINSTANCE hInstance) : m_hInstance(hInstance) { TRACE_CTOR("CABProvider"); }

CABProvider::~CABProvider() { TRACE_DTOR("CABProvider"); }

HRESULT CABProvider::Shutdown(ULONG*) { return S_OK; }

HRESULT CABProvider::Logon(LPMAPISUP lpMAPISup, ULONG ulUIParam, LPSTR, ULONG ulFlags, ULONG*, LPBYTE*,
                           LPMAPIERROR* lppMAPIError, LPABLOGON* lppABLogon) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABProvider::Logon", &hr);
  if (FAILED(hr = ValidateParameters(zt::mapi::Method::IABProvider_Logon, ulFlags, lpMAPISup, lppMAPIError,
                                     lppABLogon)))
    return hr;
  *lppABLogon = nullptr;
  *lppMAPIError = nullptr;
  // Held for the length of the call; the logon takes its own reference to the support object.
  lpMAPISup->AddRef();
  MAPIUID uid = kABProviderUid;
  CABLogon* logon = new (std::nothrow) CABLogon(m_hInstance, ulUIParam, ulFlags, uid, lpMAPISup);
  if (logon == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can't create CABLogon Object!");
    hr = E_OUTOFMEMORY;
  } else if (FAILED(hr = logon->DoLogon())) {
    TracePrintf(__FILE__, __LINE__, 0, "can't logon to provider, hResult = %lx", Hr32(hr));
  } else if (FAILED(hr = lpMAPISup->SetProviderUID(&uid, 0))) {
    TracePrintf(__FILE__, __LINE__, 0, "can't set provider UID, hResult = %lx", Hr32(hr));
  } else if (FAILED(hr = logon->SetStatusRow())) {
    TracePrintf(__FILE__, __LINE__, 0, "can't set status row, hResult = %lx", Hr32(hr));
  }
  if (logon) {
    // On success this is the caller's reference. On failure it lets the Release below destroy the
    // object once Logoff has dropped the session.
    logon->AddRef();
    if (SUCCEEDED(hr)) {
      *lppABLogon = logon;
    } else {
      // A logon that failed at any step leaves nothing behind.
      logon->Logoff(0);
      logon->Release();
    }
  }
  lpMAPISup->Release();
  return hr;
}
