// The online sheet's object: its values from the session's copies of the
// user's two records, and the save that writes each changed record back.
#include <cstring>
#include <iterator>
#include <new>

#include "common/rpc/rpc_client.h"
#include "common/stubs/alpha_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/config_prop.h"
#include "mapi/providers/online_settings.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/prop_forward.h"
#include "mapi/providers/provider_errors.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/server_lists.h"
#include "mapi/providers/trace_aids.h"

namespace {

constexpr ULONG kActionCount = static_cast<ULONG>(std::size(kOnlineActions));

// The values SaveChanges reads, in one call.
enum SavedValue : ULONG { kNewPassword, kPasswordCheck, kUserKey, kKeepCopy, kFirstAction,
                          // The actions take one slot each in table order: with the twelve rows of
                          // kOnlineActions they fill 4 to 15, so kPrinterKey is 16 and kSavedCount
                          // 19.
                          kPrinterKey = kFirstAction + kActionCount, kDispatchKey, kDispatchPassword, kSavedCount };

// Built once, on the first call. GetProps answers in the order of the tags asked for, so each tag
// must stand at its SavedValue position; a new enumerator needs its line here too, or its tag
// stays 0.
LPSPropTagArray SavedTags() {
  static SizedSPropTagArray(kSavedCount, tags) = [] {
    decltype(tags) t{};
    t.cValues = kSavedCount;
    t.aulPropTag[kNewPassword] = PR_ZT_PASSWORD;
    t.aulPropTag[kPasswordCheck] = PR_ZT_PASSWORD_CHECK;
    t.aulPropTag[kUserKey] = PR_ZT_USER_KEY;
    t.aulPropTag[kKeepCopy] = PR_ZT_KEEP_COPY;
    for (ULONG i = 0; i < kActionCount; ++i) t.aulPropTag[kFirstAction + i] = kOnlineActions[i].ulPropTag;
    t.aulPropTag[kPrinterKey] = PR_ZT_PRINTER_KEY;
    t.aulPropTag[kDispatchKey] = PR_ZT_DISPATCH_USER_KEY;
    t.aulPropTag[kDispatchPassword] = PR_ZT_DISPATCH_PASSWORD;
    return t;
  }();
  return reinterpret_cast<LPSPropTagArray>(&tags);
}

// GetProps gives a value it lacks the same property id with type PT_ERROR, so comparing the whole
// tag tells present from missing before the union is read.
bool Has(const SPropValue* values, ULONG index) { return values[index].ulPropTag == SavedTags()->aulPropTag[index]; }

// A binary key's bytes, zero where the value is missing or short.
template <typename Key>
Key KeyOf(const SPropValue& value, ULONG tag) {
  Key key{};
  if (value.ulPropTag == tag)
    std::memcpy(&key, value.Value.bin.lpb, std::min<size_t>(value.Value.bin.cb, sizeof key));
  return key;
}

SPropValue Binary(ULONG tag, void* bytes, ULONG cb) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.bin.cb = cb;
  v.Value.bin.lpb = static_cast<BYTE*>(bytes);
  return v;
}

// A string of a fixed-width record field, terminated within its width.
template <size_t N>
void CopyField(char (&to)[N], const char* from, size_t width) {
  // Filling first and copying at most N - 1 bytes leaves the last byte zero. The copy does not
  // stop at a terminator, so the source must be readable for its whole width; a 4-byte field
  // holding abcd needs a target of 5 to arrive whole.
  std::memset(to, 0, N);
  std::memcpy(to, from, std::min(width, N - 1));
}

HRESULT NetworkFailure(RpcClient* client, const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(client, procedure).c_str());
  return MAPI_E_NETWORK_ERROR;
}

}  // namespace

// The count starts at 0, so the creator takes the first reference. Work that can fail is left to
// Init, which must succeed before the values are read or saved.
COnlineProp::COnlineProp(CSession* pSession, CConfigProp* lpConfig) : m_pSession(pSession), m_lpConfig(lpConfig) {
  TRACE_CTOR("COnlineProp");
  m_pSession->AddRef();
  m_lpConfig->AddRef();
}

COnlineProp::~COnlineProp() {
  TRACE_DTOR("COnlineProp");
  m_lpConfig->Release();
  if (m_lpPropData) m_lpPropData->Release();
  m_pSession->Release();
}

HRESULT COnlineProp::Init() {
  HRESULT hr = S_OK;
  TRACE_FUNC("COnlineProp::Init", &hr);
  std::lock_guard<std::mutex> hold(m_cs);
  SuspendPropTrace();
  // The steps run in a lambda so that each early return still passes ResumePropTrace below.
  hr = [&]() -> HRESULT {
    HRESULT step = CreateMyPropData(&m_lpPropData);
    if (FAILED(step)) {
      TracePrintf(__FILE__, __LINE__, 0, "CreateIProp() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    m_lpPropData->AddRef();
    SessionShared* shared = m_pSession->m_pShared;
    UserKey substitute{};
    std::memcpy(substitute.szUser, shared->oUser.Substitute, sizeof substitute.szUser);
    std::memcpy(substitute.szServer, shared->oUser.SubstituteHost, sizeof substitute.szServer);
    // With a brand preset, bits outside the print actions are dropped from the shared copy before
    // the boxes are read from it: 0x25 & 0x07 leaves 0x05. The change is made under the session's
    // lock because other processes read the block; when the lock is not obtained the step is
    // skipped.
    if (BrandPreset() && m_pSession->Lock()) {
      shared->aUser.NotifyFlags &= kPrintActionBits;
      m_pSession->Unlock();
    }
    PrinterKey printer{};
    std::memcpy(printer.szPrinter, shared->aUser.Printer, sizeof printer.szPrinter);

    SizedSPropTagArray(3, dispatchTags) = {3, {PR_ZT_DISPATCH_SERVER, PR_ZT_DISPATCH_USER, PR_ZT_DISPATCH_PASSWORD}};
    ULONG count = 0;
    LPSPropValue dispatch = nullptr;
    step = m_lpConfig->GetProps(reinterpret_cast<LPSPropTagArray>(&dispatchTags), 0, &count, &dispatch);
    if (FAILED(step)) {
      TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(step));
      return step;
    }
    // GetProps succeeds with a warning when a value is missing, so each one is checked by its tag
    // and read as an empty text. Positions follow dispatchTags: 0 server, 1 user, 2 password.
    auto text = [&](ULONG i) { return dispatch[i].ulPropTag == dispatchTags.aulPropTag[i] ? dispatch[i].Value.lpszA : ""; };
    UserKey dispatchKey{};
    std::strncpy(dispatchKey.szUser, text(1), sizeof dispatchKey.szUser - 1);
    std::strncpy(dispatchKey.szServer, text(0), sizeof dispatchKey.szServer - 1);

    SPropValue values[4 + kActionCount + 1];
    ULONG n = 0;
    values[n++] = Binary(PR_ZT_USER_KEY, &substitute, sizeof substitute);
    values[n].ulPropTag = PR_ZT_KEEP_COPY;
    values[n++].Value.b = (shared->oUser.KeepCopy & 0xFFFF) ? 1 : 0;
    for (const OnlineAction& action : kOnlineActions) {
      values[n].ulPropTag = action.ulPropTag;
      // One box per bit: NotifyFlags 0x28 sets the boxes of 0x20 and 0x08 and clears the other
      // ten.
      values[n++].Value.b = (shared->aUser.NotifyFlags & action.lBit) ? 1 : 0;
    }
    values[n++] = Binary(PR_ZT_PRINTER_KEY, &printer, sizeof printer);
    values[n++] = Binary(PR_ZT_DISPATCH_USER_KEY, &dispatchKey, sizeof dispatchKey);
    values[n].ulPropTag = PR_ZT_DISPATCH_PASSWORD;
    values[n++].Value.lpszA = const_cast<char*>(text(2));
    // The new password and its repeat are not among the values, so SavePassword finds nothing to
    // do until they are set. The values point into locals and into dispatch, which is why dispatch
    // is freed after this call.
    step = m_lpPropData->SetProps(n, values, nullptr);
    if (FAILED(step)) TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(step));
    MAPIFreeBuffer(dispatch);
    return step;
  }();
  ResumePropTrace();
  return hr;
}

// Reads the values from the store once and hands the same array to the four steps. A step that has
// succeeded is not undone when a later one fails, and the store's own SaveChanges comes last,
// after all four.
HRESULT COnlineProp::SaveChanges(ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("COnlineProp::SaveChanges", &hr);
  if (ulFlags & ~(KEEP_OPEN_READONLY | KEEP_OPEN_READWRITE | FORCE_SAVE)) {
    TracePrintf(__FILE__, __LINE__, 0, "%s:bad parameter!\n", "IMAPIProp_SaveChanges");
    return hr = E_INVALIDARG;
  }
  ULONG count = 0;
  LPSPropValue values = nullptr;
  if (FAILED(hr = m_lpPropData->GetProps(SavedTags(), 0, &count, &values))) {
    TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  if (SUCCEEDED(hr = SavePassword(values)) && SUCCEEDED(hr = SaveSubstitute(values)) &&
      SUCCEEDED(hr = SaveActions(values)) && SUCCEEDED(hr = SaveDispatchUser(values)))
    hr = m_lpPropData->SaveChanges(ulFlags);
  MAPIFreeBuffer(values);
  return hr;
}

HRESULT COnlineProp::SavePassword(const SPropValue* values) {
  if (!Has(values, kNewPassword)) return S_OK;
  const char* typed = values[kNewPassword].Value.lpszA;
  // A missing repeat counts as a mismatch, and Has must come first because the text pointer is
  // valid only then.
  if (!Has(values, kPasswordCheck) || std::strcmp(typed, values[kPasswordCheck].Value.lpszA) != 0)
    return ZT_E_PWD_REPEAT;
  a_cha_pw_i request{};
  if (std::strlen(typed) >= sizeof request.new_password) return MAPI_E_INVALID_PARAMETER;
  std::memcpy(request.user, m_pSession->m_szUser, sizeof request.user);
  request.admin = 0;
  std::memcpy(request.old_password, m_pSession->m_szPassword, sizeof request.old_password);
  std::strcpy(request.new_password, typed);
  const int32_t* answer = a_cha_pw_1(&request, m_pSession->m_pClient);
  if (answer == nullptr) return NetworkFailure(m_pSession->m_pClient, "a_cha_pw_1");
  // Here 0 means success, unlike the a_put calls, whose answer is true on success.
  if (*answer != 0) {
    TracePrintf(__FILE__, __LINE__, 0, "a_cha_pw denied (%ld).\n", static_cast<long>(*answer));
    return E_ACCESSDENIED;
  }
  // Requests that carry m_szPassword need the new one from here on; a second change sends it as
  // old_password.
  CopyField(m_pSession->m_szPassword, typed, std::strlen(typed));
  return S_OK;
}

HRESULT COnlineProp::SaveSubstitute(const SPropValue* values) {
  SessionShared* shared = m_pSession->m_pShared;
  // Starting from the shared copy keeps the fields the sheet does not show as they are when the
  // whole record goes back.
  o_user_rec record = shared->oUser;
  const UserKey key = KeyOf<UserKey>(values[kUserKey], PR_ZT_USER_KEY);
  std::memcpy(record.Substitute, key.szUser, sizeof record.Substitute);
  std::memcpy(record.SubstituteHost, key.szServer, sizeof record.SubstituteHost);
  const bool keep = Has(values, kKeepCopy) && values[kKeepCopy].Value.b;
  // The word is rewritten when its truth value changes, not otherwise: a KeepCopy of 5 with the
  // box set stays 5, so the comparison below finds no difference.
  if (((record.KeepCopy & 0xFFFF) != 0) != keep) record.KeepCopy = keep ? 1 : 0;
  if (std::memcmp(&record, &shared->oUser, sizeof record) == 0) return S_OK;
  // Without a substitute there is no chain to check. The server is asked before the record is
  // written, so a cycle is refused with nothing changed.
  if (record.Substitute[0] != '\0') {
    a_check_cycle_i request{};
    std::memcpy(request.user, m_pSession->m_szUser, sizeof request.user);
    std::memcpy(request.substitute_host, record.SubstituteHost, sizeof request.substitute_host);
    std::memcpy(request.substitute_user, record.Substitute, sizeof request.substitute_user);
    request.substitute_host[sizeof request.substitute_host - 1] = '\0';
    request.substitute_user[sizeof request.substitute_user - 1] = '\0';
    const bool_t* answer = a_check_cycle_1(&request, m_pSession->m_pClient);
    if (answer == nullptr) return NetworkFailure(m_pSession->m_pClient, "a_check_cycle_1");
    if (!*answer) {
      TracePrintf(__FILE__, __LINE__, 0, "cycle in alias!\n");
      return ZT_E_CYCLE;
    }
  }
  // The server gets the record first; a refusal or a failed call leaves the shared copy as it was.
  const bool_t* answer = a_put_o_user_1(&record, m_pSession->m_pClient);
  if (answer == nullptr) return NetworkFailure(m_pSession->m_pClient, "a_put_o_user_1");
  if (!*answer) {
    TracePrintf(__FILE__, __LINE__, 0, "a_put_o_user denied.\n");
    return E_ACCESSDENIED;
  }
  // Other processes of the user read the block: never half a record.
  if (!m_pSession->Lock()) return MAPI_E_TIMEOUT;
  shared->oUser = record;
  m_pSession->Unlock();
  return S_OK;
}

HRESULT COnlineProp::SaveActions(const SPropValue* values) {
  SessionShared* shared = m_pSession->m_pShared;
  a_user_rec record = shared->aUser;
  for (ULONG i = 0; i < kActionCount; ++i) {
    // A missing value keeps its bit, unlike a missing printer key, which clears the printer below.
    if (!Has(values, kFirstAction + i)) continue;
    // Bits without a row in kOnlineActions survive: 0x1020 with the box of 0x20 cleared becomes
    // 0x1000.
    if (values[kFirstAction + i].Value.b) record.NotifyFlags |= kOnlineActions[i].lBit;
    else record.NotifyFlags &= ~kOnlineActions[i].lBit;
  }
  const PrinterKey printer = KeyOf<PrinterKey>(values[kPrinterKey], PR_ZT_PRINTER_KEY);
  std::memcpy(record.Printer, printer.szPrinter, sizeof record.Printer);
  if (std::memcmp(&record, &shared->aUser, sizeof record) == 0) return S_OK;
  const bool_t* answer = a_put_user_1(&record, m_pSession->m_pClient);
  if (answer == nullptr) return NetworkFailure(m_pSession->m_pClient, "a_put_user_1");
  if (!*answer) {
    TracePrintf(__FILE__, __LINE__, 0, "a_put_user denied.\n");
    return E_ACCESSDENIED;
  }
  // The server has the record by now. When the lock is not obtained the shared copy stays old, so
  // a later save still sees a difference and sends the record again.
  if (!m_pSession->Lock()) return MAPI_E_TIMEOUT;
  shared->aUser = record;
  m_pSession->Unlock();
  return S_OK;
}

// The dispatch user goes to the configuration object, not into the server's records. An empty user
// skips the probe logon, and the three texts are then stored without a check.
HRESULT COnlineProp::SaveDispatchUser(const SPropValue* values) {
  const UserKey key = KeyOf<UserKey>(values[kDispatchKey], PR_ZT_DISPATCH_USER_KEY);
  char user[sizeof key.szUser + 1] = {};
  char server[sizeof key.szServer + 1] = {};
  CopyField(user, key.szUser, sizeof key.szUser);
  CopyField(server, key.szServer, sizeof key.szServer);
  const char* password = Has(values, kDispatchPassword) ? values[kDispatchPassword].Value.lpszA : "";
  if (user[0] != '\0') {
    if (HRESULT hr = CheckPassword(server, user, password); FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 0, "CheckPassword() failed, hResult = %lx\n", Hr32(hr));
      return hr;
    }
  }
  SPropValue dispatch[3] = {};
  dispatch[0].ulPropTag = PR_ZT_DISPATCH_SERVER;
  dispatch[0].Value.lpszA = server;
  dispatch[1].ulPropTag = PR_ZT_DISPATCH_USER;
  dispatch[1].Value.lpszA = user;
  dispatch[2].ulPropTag = PR_ZT_DISPATCH_PASSWORD;
  dispatch[2].Value.lpszA = const_cast<char*>(password);
  HRESULT hr = m_lpConfig->SetProps(3, dispatch, nullptr);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(hr));
  return hr;
}

HRESULT COnlineProp::OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                                  LPUNKNOWN* lppUnk) {
  HRESULT hr = S_OK;
  TRACE_FUNC("COnlineProp::OpenProperty", &hr);
  if (lppUnk == nullptr) return hr = E_INVALIDARG;
  LPMAPITABLE table = nullptr;
  switch (ulPropTag) {
    case PR_ZT_USER_TABLE:
    case PR_ZT_DISPATCH_USER_TABLE:
      // Both user tables come from one builder and differ in the key tag handed to it. lpiid and
      // the flags play no part for the three tables.
      hr = BuildUserTable(m_pSession, &table, TRUE,
                          ulPropTag == PR_ZT_USER_TABLE ? PR_ZT_USER_KEY : PR_ZT_DISPATCH_USER_KEY);
      if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "BuildUserTable() failed, hResult = %lx\n", Hr32(hr));
      break;
    case PR_ZT_PRINTER_TABLE:
      hr = BuildPrinterTable(m_pSession, &table, TRUE);
      if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "BuildPrinterTable() failed, hResult = %lx\n", Hr32(hr));
      break;
    default:
      return hr = m_lpPropData->OpenProperty(ulPropTag, lpiid, ulInterfaceOptions, ulFlags, lppUnk);
  }
  *lppUnk = table;
  return hr;
}

ZT_PROP_OBJECT_IUNKNOWN(COnlineProp)

ZT_FORWARD_PROP_CALLS(COnlineProp)
