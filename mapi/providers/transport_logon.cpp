// The transport provider, its logon and the logon's cheap members: the
// profile into the logon, the status row, the notifications of the
// spooler's directions, and the work members' guards.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "common/trace/trace.h"
#include "mapi/providers/incoming_values.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/send_options.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"
#include "mapi/providers/validate_parameters.h"

using zt::mapi::Method;

namespace {

// MAPI's check of a member's arguments, traced by the member's name; its
// failure is MAPI_E_INVALID_PARAMETER, the same code as E_INVALIDARG.
template <class... Pointers>
bool BadParameters(Method method, ULONG ulFlags, Pointers... required) {
  // The required pointers come as a parameter pack, so one helper serves members with different
  // argument lists. It returns true on a bad argument, and the caller must then leave before
  // touching its outputs.
  return FAILED(ValidateParameters(method, ulFlags, required...));
}

// The names are writable arrays because MAPI's type for them is the non-const LPSTR. They have
// static storage, so the pointers AddressTypes hands out stay valid after it returns and after the
// logon is gone.
char g_szZentra[] = "ZENTRA";
char g_szFax[] = "FAX";
char g_szTelex[] = "TELEX";
char g_szVoice[] = "VOICE";
char g_szSms[] = "SMS";
// The array's length is also the count AddressTypes reports, so a new type needs
// kTransportAddressTypes raised with it; a raised count without a name would leave a null entry.
LPSTR g_addressTypes[kTransportAddressTypes] = {g_szZentra, g_szFax, g_szTelex, g_szVoice, g_szSms};

// What each notification of the spooler does to the status word, in the
// order they are tested.
struct NotifyStep {
  ULONG ulFlag;
  const char* szTrace;
  // Bits switched on and bits switched off. When both are 0 the notification is traced and the
  // status word stays as it is.
  ULONG ulSet;
  ULONG ulClear;
};
// Order matters where one call carries opposite flags: with NOTIFY_BEGIN_INBOUND and
// NOTIFY_END_INBOUND together, the later row wins and inbound ends up disabled.
constexpr NotifyStep kNotifySteps[] = {
    {NOTIFY_BEGIN_INBOUND, "NOTIFY_BEGIN_INBOUND", STATUS_INBOUND_ENABLED, 0},
    {NOTIFY_END_INBOUND, "NOTIFY_END_INBOUND", 0, STATUS_INBOUND_ENABLED},
    {NOTIFY_BEGIN_OUTBOUND, "NOTIFY_BEGIN_OUTBOUND", STATUS_OUTBOUND_ENABLED, 0},
    {NOTIFY_END_OUTBOUND, "NOTIFY_END_OUTBOUND", 0, STATUS_OUTBOUND_ENABLED},
    {NOTIFY_CANCEL_MESSAGE, "NOTIFY_CANCEL_MESSAGE", 0, 0},
    {NOTIFY_BEGIN_INBOUND_FLUSH, "NOTIFY_BEGIN_INBOUND_FLUSH", 0, 0},
    {NOTIFY_END_INBOUND_FLUSH, "NOTIFY_END_INBOUND_FLUSH", 0, 0},
    {NOTIFY_BEGIN_OUTBOUND_FLUSH, "NOTFY_BEGIN_OUTBOUND_FLUSH", 0, 0},
    {NOTIFY_END_OUTBOUND_FLUSH, "NOTIFY_END_OUTBOUND_FLUSH", 0, 0},
};


}  // namespace

// ----------------------------------------------------------------- provider

CXPProvider::CXPProvider(HINSTANCE hInstance) : m_hInstance(hInstance) { TRACE_CTOR("CXPProvider"); }

CXPProvider::~CXPProvider() { TRACE_DTOR("CXPProvider"); }

// The provider keeps nothing that needs winding down, so this succeeds without writing the
// caller's flags.
HRESULT CXPProvider::Shutdown(ULONG*) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPProvider::Shutdown", &hr);
  return hr;
}

// Builds the logon in three steps, each tried only if the one before succeeded: allocation,
// DoLogon, then the first status row. The caller receives the logon only when all three worked;
// otherwise it gets null and the code of the step that failed.
HRESULT CXPProvider::TransportLogon(LPMAPISUP lpMAPISup, ULONG ulUIParam, LPSTR lpszProfileName, ULONG* lpulFlags,
                                    LPMAPIERROR* lppMAPIError, LPXPLOGON* lppXPLogon) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPProvider::TransportLogon", &hr);
  // lpulFlags is read here before it has been checked, hence the test for null; the pointer itself
  // is among the required ones and is judged by the same call.
  if (BadParameters(Method::IXPProvider_TransportLogon, lpulFlags ? *lpulFlags : 0, lpMAPISup, lpszProfileName,
                    lpulFlags, lppXPLogon))
    return hr = MAPI_E_INVALID_PARAMETER;
  *lppXPLogon = nullptr;
  // The error structure is optional, so it is missing from the required pointers and tested here.
  if (lppMAPIError) *lppMAPIError = nullptr;
  // A reference for the length of this call, given back at the end. Destroying a failed logon
  // drops the logon's own reference, and this one outlasts it.
  lpMAPISup->AddRef();
  // The incoming flags must reach the logon before the next statement overwrites *lpulFlags with
  // the answer; DoLogon later looks for LOGON_NO_DIALOG in them.
  CXPLogon* logon = new (std::nothrow) CXPLogon(m_hInstance, ulUIParam, *lpulFlags, lpMAPISup);
  *lpulFlags = kTransportLogonFlags;
  if (logon == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can't create CXPLogon Object!\n");
    hr = E_OUTOFMEMORY;
  } else if (FAILED(hr = logon->DoLogon())) {
    TracePrintf(__FILE__, __LINE__, 0, "DoLogon() failed, hResult = %lx\n", Hr32(hr));
  } else if (FAILED(hr = logon->SetStatusRow(FALSE))) {
    TracePrintf(__FILE__, __LINE__, 0, "SetStatusRow() failed, hResult = %lx\n", Hr32(hr));
  } else {
    // Raises the count from 0 to 1, the caller's reference. Until here nobody holds the logon,
    // which is what lets the failure path delete it directly.
    logon->AddRef();
    *lppXPLogon = logon;
  }
  // A logon that was made but not handed out is logged off first, which drops its session if
  // DoLogon got that far, and then deleted without going through the count.
  if (*lppXPLogon == nullptr && logon) {
    logon->TransportLogoff(0);
    logon->Destroy();
  }
  lpMAPISup->Release();
  return hr;
}

// -------------------------------------------------------------------- logon

CXPLogon::CXPLogon(HINSTANCE hInstance, ULONG ulUIParam, ULONG ulLogonFlags, LPMAPISUP lpSupport)
    : m_hInstance(hInstance), m_ulUIParam(ulUIParam), m_ulLogonFlags(ulLogonFlags), m_lpSupport(lpSupport) {
  TRACE_CTOR("CXPLogon");
  m_lpSupport->AddRef();
}

// The dispatch thread works on this object, so it is joined before anything is released. The
// session is still set only when TransportLogoff has not run.
CXPLogon::~CXPLogon() {
  TRACE_DTOR("CXPLogon");
  JoinDispatchThread();
  if (m_pSession) m_pSession->Release();
  m_lpSupport->Release();
  // The dispatch account's password goes with the logon.
  std::memset(m_szDispatchPassword, 0, sizeof m_szDispatchPassword);
}

// Reads the profile through DoConfig and copies the settings into the logon. The status word
// becomes "logged on" only on success, and it is not published here: TransportLogon calls
// SetStatusRow next.
HRESULT CXPLogon::DoLogon() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::DoLogon", &hr);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  ConfigData data{};
  const BOOL fUI = (m_ulLogonFlags & LOGON_NO_DIALOG) ? FALSE : TRUE;
  hr = DoConfig(m_hInstance, m_ulUIParam, fUI, m_lpSupport, &data, &m_pSession, nullptr, 0, nullptr);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "DoConfig() failed, hResult = %lx\n", Hr32(hr));
  } else {
    // The logon's own reference, released by TransportLogoff or, failing that, by the destructor.
    // A successful DoConfig must have set the session, since it is used here without a test.
    m_pSession->AddRef();
    m_fIncomingCopy = data.fIncomingCopy;
    m_fIncomingDelete = data.fIncomingDelete;
    // Text settings are copied into the logon's arrays because the record is a local that ends
    // with this call.
    SetFieldText(m_szMessageClass, FieldText(data.szMessageClass));
    m_fOutgoingReport = data.fOutgoingReport;
    m_fOutgoingDelete = data.fOutgoingDelete;
    m_lCoverPage = data.lCoverPage;
    SetFieldText(m_szGwAddrType, FieldText(data.szGwAddrType));
    TracePrintf(__FILE__, __LINE__, 2, "\nGW_ADDRTYPE=%s\n\n", m_szGwAddrType);
    SetFieldText(m_szDispatchServer, FieldText(data.szDispatchServer));
    SetFieldText(m_szDispatchUser, FieldText(data.szDispatchUser));
    SetFieldText(m_szDispatchPassword, FieldText(data.szDispatchPassword));
    m_ulStatus = kTransportStatusLoggedOn;
  }
  // The record's passwords stay nowhere but in the session and the logon.
  std::memset(data.szPassword, 0, sizeof data.szPassword);
  std::memset(data.szDispatchPassword, 0, sizeof data.szDispatchPassword);
  return hr;
}

HRESULT CXPLogon::SetStatusRow(BOOL fUpdate) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::SetStatusRow", &hr);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  // The row carries the server and user names, which are read from the session.
  if (FAILED(hr = NeedSession("SetStatusRow"))) return hr;
  SPropValue row[] = {
      TextValue(PR_PROVIDER_DISPLAY, kTransportDisplayName), TextValue(PR_DISPLAY_NAME, kTransportDisplayName),
      LongValue(PR_STATUS_CODE, m_ulStatus),                  LongValue(PR_RESOURCE_METHODS, 0),
      TextValue(PR_ZT_SERVER, m_pSession->m_szServer),        TextValue(PR_ZT_USER, m_pSession->m_szUser),
  };
  // The row's text values point into the session, so the lock has to be held until the call
  // returns; TransportLogoff could otherwise release the session in between.
  return hr = m_lpSupport->ModifyStatusRow(static_cast<ULONG>(std::size(row)), row,
                                           fUpdate ? STATUS_ROW_UPDATE : 0);
}

// Unlike SetStatusRow it needs no session and takes no lock itself, so the caller should hold m_cs
// while it changes and publishes the word. A status of 0 gives the text "state 00000000".
HRESULT CXPLogon::UpdateStatus() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::UpdateStatus", &hr);
  char text[32];
  std::snprintf(text, sizeof text, "state %08lx", static_cast<unsigned long>(m_ulStatus));
  SPropValue row[] = {LongValue(PR_STATUS_CODE, m_ulStatus), TextValue(PR_STATUS_STRING, text)};
  return hr = m_lpSupport->ModifyStatusRow(static_cast<ULONG>(std::size(row)), row, STATUS_ROW_UPDATE);
}

// Call it with m_cs held and keep the lock while using the session, because TransportLogoff clears
// the pointer under the same lock. The method name serves only the trace.
HRESULT CXPLogon::NeedSession(const char* szMethod) {
  if (m_pSession) return S_OK;
  TracePrintf(__FILE__, __LINE__, 0, "%s: logged off, no session\n", szMethod);
  return MAPI_E_NETWORK_ERROR;
}

// Takes no lock, since it reports constants and touches no logon state. The array belongs to the
// library and the caller must not free it. No MAPIUIDs are claimed.
HRESULT CXPLogon::AddressTypes(ULONG* lpulFlags, ULONG* lpcAdrType, LPSTR** lpppszAdrTypeArray, ULONG* lpcMAPIUID,
                               LPMAPIUID** lpppUIDArray) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::AddressTypes", &hr);
  if (BadParameters(Method::IXPLogon_AddressTypes, 0, lpulFlags, lpcAdrType, lpppszAdrTypeArray, lpcMAPIUID,
                    lpppUIDArray))
    return hr = MAPI_E_INVALID_PARAMETER;
  *lpulFlags = 0;
  *lpcAdrType = kTransportAddressTypes;
  *lpppszAdrTypeArray = g_addressTypes;
  *lpcMAPIUID = 0;
  *lpppUIDArray = nullptr;
  return hr;
}

HRESULT CXPLogon::RegisterOptions(ULONG* lpulFlags, ULONG* lpcOptions, LPOPTIONDATA* lppOptions) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::RegisterOptions", &hr);
  if (BadParameters(Method::IXPLogon_RegisterOptions, 0, lpulFlags, lpcOptions, lppOptions))
    return hr = MAPI_E_INVALID_PARAMETER;
  *lpulFlags = 0;
  *lpcOptions = 0;
  *lppOptions = nullptr;
  // The outputs are already 0 and null at this point, so a caller that is refused for lack of a
  // session still sees an empty option list.
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (FAILED(hr = NeedSession("RegisterOptions"))) return hr;
  *lppOptions = RegisterTransportOptions(*m_pSession, lpcOptions);
  return hr;
}

HRESULT CXPLogon::TransportNotify(ULONG* lpulFlags, LPVOID*) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::TransportNotify", &hr);
  if (BadParameters(Method::IXPLogon_TransportNotify, lpulFlags ? *lpulFlags : 0, lpulFlags))
    return hr = MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  for (const NotifyStep& step : kNotifySteps) {
    // Several flags can arrive in one word, so the loop runs on after a match.
    if (!(*lpulFlags & step.ulFlag)) continue;
    TracePrintf(__FILE__, __LINE__, 2, "%s\n", step.szTrace);
    if (step.ulSet == 0 && step.ulClear == 0) continue;
    // Only the row's own bits change: NOTIFY_END_INBOUND clears STATUS_INBOUND_ENABLED and leaves
    // the outbound bit alone.
    m_ulStatus = (m_ulStatus | step.ulSet) & ~step.ulClear;
    // Published once for each row that changes the word. The result is dropped, so a failed update
    // shows in the trace but does not fail the notification.
    UpdateStatus();
  }
  return hr;
}

HRESULT CXPLogon::Idle(ULONG) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::Idle", &hr);
  return hr;
}

HRESULT CXPLogon::TransportLogoff(ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::TransportLogoff", &hr);
  if (BadParameters(Method::IXPLogon_TransportLogoff, ulFlags)) return hr = MAPI_E_INVALID_PARAMETER;
  {
    // The inner block gives up the lock before the join below, so waiting for a long dispatch run
    // does not block other members on m_cs.
    std::lock_guard<std::recursive_mutex> hold(m_cs);
    if (m_pSession) m_pSession->Release();
    // Null is what NeedSession tests for. It also makes a second logoff harmless and keeps the
    // destructor from releasing the session twice.
    m_pSession = nullptr;
  }
  // A dispatch run needs no session; it ends before the logon does.
  JoinDispatchThread();
  return hr;
}

HRESULT CXPLogon::EndMessage(ULONG, ULONG* lpulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::EndMessage", &hr);
  if (BadParameters(Method::IXPLogon_EndMessage, 0, lpulFlags)) return hr = MAPI_E_INVALID_PARAMETER;
  return hr;
}

HRESULT CXPLogon::Poll(ULONG* lpulIncoming) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::Poll", &hr);
  if (BadParameters(Method::IXPLogon_Poll, 0, lpulIncoming)) return hr = MAPI_E_INVALID_PARAMETER;
  *lpulIncoming = 0;
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (FAILED(hr = NeedSession("Poll"))) return hr;
  // The answer is 1 or 0, not a number of messages. If IsNewMail throws, the assignment never
  // happens and the 0 stored above stands.
  RunGuarded("IsNewMail", &hr, [&] { *lpulIncoming = IsNewMail() ? 1 : 0; });
  return hr;
}

HRESULT CXPLogon::StartMessage(ULONG ulFlags, LPMESSAGE lpMessage, ULONG* lpulMsgRef) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::StartMessage", &hr);
  if (BadParameters(Method::IXPLogon_StartMessage, ulFlags, lpMessage, lpulMsgRef))
    return hr = MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (FAILED(hr = NeedSession("StartMessage"))) return hr;
  // One message is built per call. Received documents go first, and a delivery report gets its
  // turn only when no incoming cursor is set. With neither pending, the message is left untouched
  // and the call succeeds.
  if (m_pNextIncoming != nullptr) {
    if (FAILED(hr = ProcessNextIncoming(lpMessage)))
      TracePrintf(__FILE__, __LINE__, 0, "ProcessNextIncoming() failed, hResult = %lx\n", Hr32(hr));
  } else if (m_pNextReport != nullptr) {
    if (FAILED(hr = ProcessNextReport(lpMessage)))
      TracePrintf(__FILE__, __LINE__, 0, "ProcessNextReport() failed, hResult = %lx\n", Hr32(hr));
  }
  return hr;
}

// No status object is offered; the logon's state is visible through its status row instead.
HRESULT CXPLogon::OpenStatusEntry(LPCIID, ULONG, ULONG*, LPMAPISTATUS*) {
  HRESULT hr = MAPI_E_NO_SUPPORT;
  TRACE_FUNC("CXPLogon::OpenStatusEntry", &hr);
  TracePrintf(__FILE__, __LINE__, 2, "N:OpenStatusEntry()\n");
  return hr;
}

HRESULT CXPLogon::ValidateState(ULONG, ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::ValidateState", &hr);
  if (BadParameters(Method::IXPLogon_ValidateState, ulFlags)) return hr = MAPI_E_INVALID_PARAMETER;
  TracePrintf(__FILE__, __LINE__, 2, "P:ValidateState()\n");
  return hr;
}

// Accepts the request without acting on it or checking its arguments.
HRESULT CXPLogon::FlushQueues(ULONG, ULONG, LPENTRYID, ULONG) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CXPLogon::FlushQueues", &hr);
  TracePrintf(__FILE__, __LINE__, 2, "N:FlushQueues()\n");
  return hr;
}
