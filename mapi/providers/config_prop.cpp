/*
 * Serves a property object on top of the store in m_lpPropData and answers PR_ZT_ONLINE_BUTTON
 * itself with a new button control. Init has to succeed before a property is opened, since the
 * constructor leaves the store null and OpenProperty uses it directly. The support object and
 * profile section are held for the object's lifetime and also handed to the button.
 */
#include "mapi/providers/config_prop.h"

#include <new>

#include "common/trace/trace.h"
#include "mapi/providers/online_settings.h"
#include "mapi/providers/prop_forward.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/trace_aids.h"

CConfigProp::CConfigProp(HINSTANCE hInstance, LPMAPISUP lpMAPISup, LPPROFSECT lpProfSect)
    : m_hInstance(hInstance), m_lpMAPISup(lpMAPISup), m_lpProfSect(lpProfSect) {
  TRACE_CTOR("CConfigProp");
  m_lpMAPISup->AddRef();
  m_lpProfSect->AddRef();
}

CConfigProp::~CConfigProp() {
  TRACE_DTOR("CConfigProp");
  m_lpProfSect->Release();
  m_lpMAPISup->Release();
  // The store is still null if Init never ran.
  if (m_lpPropData) m_lpPropData->Release();
}

HRESULT CConfigProp::Init() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CConfigProp::Init", &hr);
  std::lock_guard<std::mutex> hold(m_cs);
  SuspendPropTrace();
  hr = CreateMyPropData(&m_lpPropData);
  // This reference is the one the destructor gives back.
  if (SUCCEEDED(hr)) m_lpPropData->AddRef();
  else TracePrintf(__FILE__, __LINE__, 0, "CreateIProp() failed, hResult = %lx\n", Hr32(hr));
  ResumePropTrace();
  return hr;
}

ZT_PROP_OBJECT_IUNKNOWN(CConfigProp)

HRESULT CConfigProp::OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                                  LPUNKNOWN* lppUnk) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CConfigProp::OpenProperty", &hr);
  // The button may be asked for without an interface ID, because the answer is an IMAPIControl
  // whatever lpiid says.
  if (lppUnk == nullptr || (lpiid == nullptr && ulPropTag != PR_ZT_ONLINE_BUTTON)) {
    TracePrintf(__FILE__, __LINE__, 0, "%s:bad parameter!\n", "IMAPIProp_OpenProperty");
    return hr = E_INVALIDARG;
  }
  if (ulPropTag != PR_ZT_ONLINE_BUTTON)
    return hr = m_lpPropData->OpenProperty(ulPropTag, lpiid, ulInterfaceOptions, ulFlags, lppUnk);
  auto* button = new (std::nothrow) COnlineButton(m_hInstance, m_lpMAPISup, m_lpProfSect, this);
  if (button == nullptr) return hr = E_OUTOFMEMORY;
  // This reference belongs to the caller, who must release it.
  button->AddRef();
  *lppUnk = static_cast<IMAPIControl*>(button);
  return hr;
}

// The rest is the store's.
ZT_FORWARD_TO_STORE(CConfigProp, SaveChanges, (ULONG ulFlags), (ulFlags))
ZT_FORWARD_PROP_CALLS(CConfigProp)
