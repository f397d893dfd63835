// The configuration sheet's button: a logon with the sheet's values and the
// online sheet over it.
#include <cstring>
#include <new>
#include <string>

#include "common/trace/trace.h"
#include "mapi/providers/config_prop.h"
#include "mapi/providers/online_settings.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/trace_aids.h"

COnlineButton::COnlineButton(HINSTANCE hInstance, LPMAPISUP lpMAPISup, LPPROFSECT lpProfSect, CConfigProp* lpConfig)
    : m_hInstance(hInstance), m_lpMAPISup(lpMAPISup), m_lpProfSect(lpProfSect), m_lpConfig(lpConfig) {
  TRACE_CTOR("COnlineButton");
  // These references keep the three objects alive as long as the button, which may be pressed at
  // any time; the destructor gives them back.
  m_lpMAPISup->AddRef();
  m_lpProfSect->AddRef();
  m_lpConfig->AddRef();
}

COnlineButton::~COnlineButton() {
  TRACE_DTOR("COnlineButton");
  m_lpConfig->Release();
  m_lpProfSect->Release();
  m_lpMAPISup->Release();
}

HRESULT COnlineButton::Pressed(ULONG ulUIParam) {
  HRESULT hr = S_OK;
  TRACE_FUNC("COnlineButton::Pressed", &hr);
  // Paired with ResumePropTrace at the end. The steps run inside a lambda so that each early
  // return still reaches that call and the releases before it.
  SuspendPropTrace();
  SizedSPropTagArray(4, tags) = {4, {PR_ZT_SERVER, PR_ZT_USER, PR_ZT_PASSWORD, PR_ZT_TRANSPORT}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  CSession* session = nullptr;
  COnlineProp* online = nullptr;
  LPMAPITABLE table = nullptr;
  LPTABLEDATA tableData = nullptr;
  hr = [&]() -> HRESULT {
    HRESULT step = m_lpConfig->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values);
    if (FAILED(step)) {
      TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    // A property that could not be read comes back with a different tag and an error code in place
    // of the string pointer. Comparing tags first turns it into an empty text.
    auto text = [&](ULONG i) { return values[i].ulPropTag == tags.aulPropTag[i] ? values[i].Value.lpszA : ""; };
    const LONG transport = values[3].ulPropTag == PR_ZT_TRANSPORT ? values[3].Value.l : 0;
    // Kept for the comparison after the sheet has closed.
    const std::string password = text(2);
    step = GetSessionObj(reinterpret_cast<void*>(static_cast<std::uintptr_t>(ulUIParam)), TRUE, m_lpMAPISup,
                         text(0), text(1), password.c_str(), FALSE, 0, transport, &session);
    if (FAILED(step)) {
      TracePrintf(__FILE__, __LINE__, 0, "GetSessionObj() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    // Balances the Release after the lambda, as does the AddRef on the online object.
    session->AddRef();
    online = new (std::nothrow) COnlineProp(session, m_lpConfig);
    if (online == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "can't alloc COnlineProp!\n");
      return E_OUTOFMEMORY;
    }
    online->AddRef();
    if (FAILED(step = online->Init())) {
      TracePrintf(__FILE__, __LINE__, 0, "Init() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    // Must precede the build, because it changes the page descriptions from which the table is
    // made.
    SetOnlineEditable(FALSE);
    if (FAILED(step = BuildOnlineDTable(m_hInstance, &table, &tableData))) {
      TracePrintf(__FILE__, __LINE__, 0, "BuildOnlineDTable() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    step = m_lpMAPISup->DoConfigPropsheet(ulUIParam, 0, const_cast<char*>("Fax Server Properties (Online)"), table,
                                          online, 0);
    if (FAILED(step)) TracePrintf(__FILE__, __LINE__, 0, "DoConfigPropsheet() failed, hResult = %lx\n", Hr32(step));
    // The server took a new password when the session's differs: the
    // profile gets it at once, whatever happens to either sheet next.
    if (password != session->m_szPassword) {
      SPropValue changed{};
      changed.ulPropTag = PR_ZT_PASSWORD;
      changed.Value.lpszA = session->m_szPassword;
      // The property borrows the session's string, which is valid because the session is still
      // referenced. The configuration object is updated along with the profile, so both hold the
      // same password.
      m_lpConfig->SetProps(1, &changed, nullptr);
      if (HRESULT saved = m_lpProfSect->SetProps(1, &changed, nullptr); FAILED(saved))
        TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(saved));
    }
    // The sheet's own result is returned; a failed save is traced but does not replace it.
    return step;
  }();
  // The pointers start out null, so after an early return only what was really obtained is
  // released. The session goes after the online object that was built on it.
  if (table) table->Release();
  if (tableData) tableData->Release();
  if (online) online->Release();
  if (session) session->Release();
  MAPIFreeBuffer(values);
  ResumePropTrace();
  return hr;
}
