/*
 * Supplies the COM side of a display-table button, so that a derived class need only override
 * Pressed. Activate passes the window on to Pressed and returns its result. The reference count
 * starts at 0 and is guarded by m_cs, so whoever creates a button must call AddRef before the
 * first Release.
 */
#include "mapi/providers/control_button.h"

#include "common/trace/trace.h"
#include "mapi/providers/provider_errors.h"

CButton::CButton() { TRACE_CTOR("CButton"); }

CButton::~CButton() { TRACE_DTOR("CButton"); }

HRESULT CButton::QueryInterface(REFIID riid, void** ppv) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CButton::QueryInterface", &hr);
  if (ppv == nullptr) return hr = E_INVALIDARG;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IMAPIControl)) return hr = E_NOINTERFACE;
  *ppv = static_cast<IMAPIControl*>(this);
  AddRef();
  return hr;
}

ULONG CButton::AddRef() {
  ULONG count = 0;
  TRACE_FUNC_DEC("CButton::AddRef", &count);
  std::lock_guard<std::mutex> hold(m_cs);
  return count = ++m_cRef;
}

ULONG CButton::Release() {
  ULONG count = 0;
  {
    // The inner block ends the lock before delete runs: the mutex is a member and must not be
    // destroyed while held. The result is returned from the local count, as m_cRef may be gone by
    // then.
    TRACE_FUNC_DEC("CButton::Release", &count);
    std::lock_guard<std::mutex> hold(m_cs);
    count = --m_cRef;
  }
  if (count == 0) delete this;
  return count;
}

HRESULT CButton::GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CButton::GetLastError", &hr);
  // No structure unless the code is one of ours.
  if (lppMAPIError) *lppMAPIError = nullptr;
  return hr = IsMyError(hResult, ulFlags, lppMAPIError);
}

HRESULT CButton::Activate(ULONG, ULONG ulUIParam) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CButton::Activate", &hr);
  return hr = Pressed(ulUIParam);
}

HRESULT CButton::GetState(ULONG, ULONG* lpulState) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CButton::GetState", &hr);
  if (lpulState == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s:bad parameter!\n", "IMAPIControl_GetState");
    return hr = E_INVALIDARG;
  }
  *lpulState = MAPI_ENABLED;
  return hr;
}

HRESULT CButton::Pressed(ULONG) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CButton::Pressed", &hr);
  return hr;
}
