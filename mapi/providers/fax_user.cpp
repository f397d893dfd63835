// The telebook entry object: its record from the server, its properties,
// its details page and its save.
#include "mapi/providers/fax_user.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "common/catalog/lang.h"
#include "common/rpc/rpc_client.h"
#include "common/stubs/telebook_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/ab_logon.h"
#include "mapi/providers/prop_forward.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/validate_parameters.h"

namespace {

// The values SaveChanges reads, in one call.
enum SavedValue : ULONG { kName, kNumber, kComment, kNetType, kInternal, kSavedCount };
// The tags must stand in the order of SavedValue, because GetProps returns its values in the order
// asked: values[kNumber] is the number only while PR_ZT_NUMBER is second here.
SizedSPropTagArray(kSavedCount, g_savedTags) = {
    kSavedCount, {PR_DISPLAY_NAME, PR_ZT_NUMBER, PR_ZT_ENTRY_COMMENT, PR_ZT_NET_TYPE, PR_ZT_INTERNAL}};

HRESULT NetworkFailure(RpcClient* client, const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s", RpcClntErrorText(client, procedure).c_str());
  return MAPI_E_NETWORK_ERROR;
}

// Copies a value set on the object into its record field; false when it
// does not fit (a number is never cut, nor a name).
template <size_t n>
bool FitField(char (&field)[n], const char* text) {
  // The terminator needs a place too: a field of 32 characters takes a text of at most 31.
  if (std::strlen(text) >= n) return false;
  SetFieldText(field, text);
  return true;
}

}  // namespace

// Only stores what the entry needs; the record and the properties come with Init or
// InitFromRecord. The reference taken on the logon lasts until the destructor.
CFaxUser::CFaxUser(CABLogon* pLogon, const ABEntryID& entryID)
    : m_pLogon(pLogon), m_pSession(pLogon->Session()), m_EntryID(entryID) {
  TRACE_CTOR("CFaxUser");
  m_pLogon->AddRef();
}

CFaxUser::~CFaxUser() {
  TRACE_DTOR("CFaxUser");
  if (m_lpPropData) m_lpPropData->Release();
  if (m_pSession) m_pSession->Release();
  m_pLogon->Release();
}

// For a caller that already has the record: marking it as loaded makes Init skip the server call.
// The lock ends with the inner block because Init takes the same mutex, which one thread must not
// lock twice.
HRESULT CFaxUser::InitFromRecord(const o_tebul& record) {
  {
    std::lock_guard<std::mutex> hold(m_cs);
    m_Record = record;
    m_fLoaded = TRUE;
  }
  return Init();
}

// Can be called again, as SaveChanges does: the property object is created once, the record is
// fetched only when not yet loaded, and the properties are set anew each time.
HRESULT CFaxUser::Init() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CFaxUser::Init", &hr);
  std::lock_guard<std::mutex> hold(m_cs);
  SuspendPropTrace();
  // The steps run in a lambda so that each early return still passes ResumePropTrace below.
  hr = [&]() -> HRESULT {
    if (m_lpPropData == nullptr) {
      HRESULT step = CreateMyPropData(&m_lpPropData);
      if (FAILED(step)) {
        TracePrintf(__FILE__, __LINE__, 0, "CreateIProp() failed, hResult = %lx\n", Hr32(step));
        return step;
      }
      m_lpPropData->AddRef();
    }
    if (!m_fLoaded)
      if (HRESULT step = LoadRecord(); FAILED(step)) return step;
    return SetEntryProps();
  }();
  ResumePropTrace();
  return hr;
}

// Changes m_Record and the two flags without locking; Init calls it with m_cs held.
HRESULT CFaxUser::LoadRecord() {
  if (m_pSession == nullptr) return MAPI_E_NETWORK_ERROR;
  a_get_tebul_i request{};
  // Copies the full size of the request's fields, so the session's arrays must be at least that
  // long.
  std::memcpy(request.host, m_pSession->m_szServer, sizeof request.host);
  std::memcpy(request.user, m_pSession->m_szUser, sizeof request.user);
  SetFieldText(request.tebu, ABParentKey(m_EntryID));
  SetFieldText(request.entry, ABKey(m_EntryID));
  request.execute = 0;
  const o_tebul* answer = a_get_tebul_1(&request, m_pSession->m_pClient);
  if (answer == nullptr) return NetworkFailure(m_pSession->m_pClient, "a_get_tebul_1");
  // Copied into the object, so the later steps do not depend on the memory behind the client's
  // answer.
  m_Record = *answer;
  m_fLoaded = TRUE;
  // The call itself succeeded; an answer with an empty telebook field is how a missing entry
  // shows.
  if (FieldText(m_Record.tebu).empty()) {
    // The server has no such entry: a new one, of a fax number.
    m_fNew = TRUE;
    // Drops whatever else the answer held and puts back the two keys from the entry id.
    m_Record = o_tebul{};
    SetFieldText(m_Record.tebu, ABParentKey(m_EntryID));
    SetFieldText(m_Record.entry, ABKey(m_EntryID));
    m_Record.net_type = kNetFax;
  }
  return S_OK;
}

// Turns m_Record and the entry id into properties. Like LoadRecord, it relies on Init holding the
// lock.
HRESULT CFaxUser::SetEntryProps() {
  const std::string telebook = ABParentKey(m_EntryID), entry = ABKey(m_EntryID);
  // For telebook A and entry 7 the address is "A:7", and the search key is the address type, a
  // colon and "A:7".
  const std::string address = telebook + ":" + entry;
  const std::string searchKey = std::string(kZentraAddressType) + ":" + address;
  const std::string comment = std::string(LS("ProdID")) + " Address";
  std::string name = FieldText(m_Record.name);
  // An existing entry without a name would be a blank line to the user, so it shows its key, such
  // as "(empty, key A:7)". A new entry keeps the empty name.
  if (name.empty() && !m_fNew) name = "(empty, key " + telebook + ":" + entry + ")";
  const std::string number = FieldText(m_Record.number), text = FieldText(m_Record.text);
  // Text and binary values are given as pointers to the strings above and to m_EntryID, so those
  // strings must live until SetProps returns. The search key is one byte longer than its text, to
  // include the terminator.
  SPropValue values[] = {
      BinaryValue(PR_ENTRYID, &m_EntryID, sizeof m_EntryID),
      LongValue(PR_OBJECT_TYPE, MAPI_MAILUSER),
      LongValue(PR_DISPLAY_TYPE, DT_MAILUSER),
      TextValue(PR_ADDRTYPE, kZentraAddressType),
      TextValue(PR_EMAIL_ADDRESS, address.c_str()),
      BinaryValue(PR_SEARCH_KEY, searchKey.c_str(), static_cast<ULONG>(searchKey.size() + 1)),
      // The entry id is its record key too.
      BinaryValue(PR_RECORD_KEY, &m_EntryID, sizeof m_EntryID),
      TextValue(PR_COMMENT, comment.c_str()),
      TextValue(PR_DISPLAY_NAME, name.c_str()),
      TextValue(PR_ZT_NUMBER, number.c_str()),
      TextValue(PR_ZT_ENTRY_COMMENT, text.c_str()),
      LongValue(PR_ZT_INTERNAL, m_Record.flag ? 1 : 0),
      LongValue(PR_ZT_NET_TYPE, m_Record.net_type),
      BooleanValue(PR_ZT_NEW_ENTRY, m_fNew),
  };
  HRESULT hr = m_lpPropData->SetProps(static_cast<ULONG>(std::size(values)), values, nullptr);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(hr));
  return hr;
}

// Goes from the properties to a new record, to the server, and back into the properties. m_Record
// changes only when the server has accepted the new one, so a refused save leaves the object's
// record as it was.
HRESULT CFaxUser::SaveChanges(ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CFaxUser::SaveChanges", &hr);
  if (FAILED(hr = ValidateParameters(zt::mapi::Method::IMAPIProp_SaveChanges, ulFlags))) return hr;
  {
    std::lock_guard<std::mutex> hold(m_cs);
    SuspendPropTrace();
    ULONG count = 0;
    LPSPropValue values = nullptr;
    hr = m_lpPropData->GetProps(reinterpret_cast<LPSPropTagArray>(&g_savedTags), 0, &count, &values);
    ResumePropTrace();
    // Warnings count as failures too: GetProps reports a missing property with a warning and puts
    // an error code in its place, which must not be read as a string below.
    if (hr != S_OK) {
      TracePrintf(__FILE__, __LINE__, 0, "can't get properties, hResult = %lx\n", Hr32(hr));
      MAPIFreeBuffer(values);
      return hr;
    }
    a_put_tebul_i request{};
    o_tebul& record = request.entry;
    SetFieldText(record.tebu, ABParentKey(m_EntryID));
    SetFieldText(record.entry, ABKey(m_EntryID));
    // Stops at the first value that does not fit; the partly filled record is then never sent.
    const bool fits = FitField(record.name, values[kName].Value.lpszA) &&
                      FitField(record.number, values[kNumber].Value.lpszA) &&
                      FitField(record.text, values[kComment].Value.lpszA);
    // The record keeps the net type in 16 bits, so only the low half of the property is taken.
    record.net_type = static_cast<short>(values[kNetType].Value.l & 0xFFFF);
    record.flag = (values[kInternal].Value.l & 0xFFFF) != 0;
    // The texts are copied by now, so freeing here, before the tests, covers each return that
    // follows.
    MAPIFreeBuffer(values);
    if (!fits) {
      TracePrintf(__FILE__, __LINE__, 0, "a value is longer than its field, nothing saved\n");
      return hr = MAPI_E_INVALID_PARAMETER;
    }
    if (m_pSession == nullptr) return hr = MAPI_E_NETWORK_ERROR;
    std::memcpy(request.host, m_pSession->m_szServer, sizeof request.host);
    std::memcpy(request.user, m_pSession->m_szUser, sizeof request.user);
    const bool_t* answer = a_put_tebul_1(&request, m_pSession->m_pClient);
    if (answer == nullptr) return hr = NetworkFailure(m_pSession->m_pClient, "a_put_tebul_1");
    // The call got through but the server refused the entry, which is told apart from a network
    // error.
    if (!*answer) {
      TracePrintf(__FILE__, __LINE__, 1, "a_put_tebul_1 returned FALSE.\n");
      return hr = E_ACCESSDENIED;
    }
    m_Record = record;
  }
  // The record is loaded: the properties come from the saved record.
  if (FAILED(hr = Init())) {
    TracePrintf(__FILE__, __LINE__, 2, "(Re)Init() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  // Comes last and without the lock: the notification goes out when the properties are up to date,
  // and a receiver that calls back into this entry does not block on m_cs.
  m_pLogon->NotifyEntryChange(reinterpret_cast<LPENTRYID>(&m_EntryID), this);
  return hr;
}

HRESULT CFaxUser::OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                               LPUNKNOWN* lppUnk) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CFaxUser::OpenProperty", &hr);
  if (FAILED(hr = ValidateParameters(zt::mapi::Method::IMAPIProp_OpenProperty, ulFlags, lppUnk))) return hr;
  // Only the details table is built here; other properties are left to the property object with
  // the caller's arguments unchanged.
  if (ulPropTag != PR_DETAILS_TABLE) {
    TracePrintf(__FILE__, __LINE__, 2, "OpenProp(%lx)\n", static_cast<unsigned long>(ulPropTag));
    return hr = m_lpPropData->OpenProperty(ulPropTag, lpiid, ulInterfaceOptions, ulFlags, lppUnk);
  }
  *lppUnk = nullptr;
  SetTebulEditable(FALSE);
  LPMAPITABLE table = nullptr;
  // On failure the caller finds the null set above and not an old pointer; on success the
  // reference to the table passes to the caller.
  if (FAILED(hr = BuildTebulDTable(m_pLogon->Instance(), &table, nullptr))) return hr;
  *lppUnk = table;
  return hr;
}

// IMailUser adds no methods of its own to IMAPIProp, so the entry needs only this interface id
// beside the property calls.
ZT_PROP_OBJECT_IUNKNOWN_AND(CFaxUser, IID_IMailUser)

ZT_FORWARD_PROP_CALLS(CFaxUser)
