// The container object: its life, its record from the server and the
// properties of each kind, and the members it hands on or refuses.
#include "mapi/providers/ab_container.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "common/catalog/lang.h"
#include "common/rpc/rpc_client.h"
#include "common/stubs/telebook_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/fax_user.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/rights.h"
#include "mapi/providers/trace_aids.h"

// Builds the address book's containers and fills in their properties. A new container starts with
// no references; Init checks the kind in the entry id, creates the property store, and reads a
// telebook's or group's record unless a server list already supplied it, and SetContainerProps
// then turns kind and record into properties. The reference count is guarded by m_csRef, the
// record and the store by m_cs. The last Release deletes the object, and its destructor takes it
// off the logon's list. Opening an entry is passed to the logon, while searching and copying are
// refused.
HRESULT NewABContainer(CABLogon* pLogon, const ABEntryID& entryID, ABOpenContainer** ppContainer) {
  *ppContainer = nullptr;
  CABContainer* container = new (std::nothrow) CABContainer(pLogon, entryID);
  if (container == nullptr) return E_OUTOFMEMORY;
  HRESULT hr = container->Init();
  if (FAILED(hr)) {
    // The count is still 0, so Release would wrap it below zero and never delete the object;
    // Destroy deletes it directly.
    container->Destroy();
    return hr;
  }
  *ppContainer = container;
  return hr;
}

CABContainer::CABContainer(CABLogon* pLogon, const ABEntryID& entryID)
    : m_lpSupport(pLogon->Support()), m_pLogon(pLogon), m_pSession(pLogon->Session()), m_eid(entryID) {
  TRACE_CTOR("CABContainer");
  // The container takes itself out of the logon's list when it goes, so the
  // logon must outlive it.
  m_pLogon->AddRef();
  m_lpSupport->AddRef();
}

CABContainer::~CABContainer() {
  TRACE_DTOR("CABContainer");
  // Out of the list first, without the container's own lock: a lookup that
  // holds the logon's lock may still be asking this container for its id.
  m_pLogon->RemoveAB(this);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_lpPropData) m_lpPropData->Release();
  for (LPTABLEDATA table : {m_lpHierTable, m_lpContTable, m_lpOneOffTable})
    if (table) table->Release();
  // Null when the container was made after Logoff; otherwise this gives back the reference taken
  // in the constructor.
  if (m_pSession) m_pSession->Release();
  m_lpSupport->Release();
  // Comes last, as this may be the reference that keeps the logon alive and RemoveAB above still
  // needed it.
  m_pLogon->Release();
}

void CABContainer::Destroy() { delete this; }

HRESULT CABContainer::QueryInterface(REFIID riid, void** ppv) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::QueryInterface", &hr);
  if (ppv == nullptr) return hr = E_INVALIDARG;
  *ppv = nullptr;
  // A distribution list has the container's slots, so every kind answers both.
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IMAPIProp) && !IsEqualIID(riid, IID_IMAPIContainer) &&
      !IsEqualIID(riid, IID_IABContainer) && !IsEqualIID(riid, IID_IDistList))
    return hr = E_NOINTERFACE;
  *ppv = static_cast<IABContainer*>(this);
  AddRef();
  return hr;
}

ULONG CABContainer::AddRef() {
  std::lock_guard<std::mutex> hold(m_csRef);
  return ++m_cRef;
}

// The logon's list holds no references, so a lookup can meet a container whose last Release has
// run but whose destructor still waits for the logon's lock in RemoveAB. Once m_fDying is set the
// count must not rise again, and the lookup gets false.
bool CABContainer::AddRefIfAlive() {
  std::lock_guard<std::mutex> hold(m_csRef);
  if (m_fDying) return false;
  ++m_cRef;
  return true;
}

ULONG CABContainer::Release() {
  ULONG count;
  {
    std::lock_guard<std::mutex> hold(m_csRef);
    count = --m_cRef;
    // Set under the same lock as the decrement, so that no lookup can raise the count from 0 to 1
    // in between.
    if (count == 0) m_fDying = true;
  }
  // Done after the guard's scope has ended, since the guard would otherwise unlock a mutex that
  // the delete had already destroyed.
  if (count == 0) delete this;
  return count;
}

// Setting m_fLoaded makes Init() skip LoadRecord. The record is not compared with the entry id, so
// the caller must pass the one that belongs to it.
HRESULT CABContainer::Init(const o_tebu& record) {
  {
    std::lock_guard<std::recursive_mutex> hold(m_cs);
    m_tebu = record;
    m_fLoaded = TRUE;
  }
  return Init();
}

HRESULT CABContainer::Init(const o_tgroup& record) {
  {
    std::lock_guard<std::recursive_mutex> hold(m_cs);
    m_tgroup = record;
    m_fLoaded = TRUE;
  }
  return Init();
}

// May run more than once: SaveChanges calls it, with m_cs already held, to set the properties
// again from the saved record. The store and a loaded record are kept.
HRESULT CABContainer::Init() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::Init", &hr);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  const ULONG kind = Kind();
  // A range check, which works only while the container kinds are numbered without a foreign value
  // between ROOT_CONT and TGROUP_CONT.
  if (kind < ROOT_CONT || kind > TGROUP_CONT) {
    TracePrintf(__FILE__, __LINE__, 0, "Type = %d??", static_cast<int>(kind));
    return hr = MAPI_E_INVALID_ENTRYID;
  }
  SuspendPropTrace();
  // The lambda gives the early returns a single way out, so that ResumePropTrace also runs after a
  // failure.
  hr = [&]() -> HRESULT {
    if (m_lpPropData == nullptr) {
      HRESULT step = CreateMyPropData(&m_lpPropData);
      if (FAILED(step)) {
        TracePrintf(__FILE__, __LINE__, 0, "CreateIProp FAILED!!!!!!, hResult = %lx !!!!!", Hr32(step));
        return step;
      }
      m_lpPropData->AddRef();
    }
    if ((kind == TBOOK_CONT || kind == TGROUP_CONT) && !m_fLoaded)
      if (HRESULT step = LoadRecord(); FAILED(step)) return step;
    return SetContainerProps();
  }();
  ResumePropTrace();
  return hr;
}

namespace {

// The fields both records begin with.
template <class Record>
void MakeNewRecord(Record* record, const CSession& session) {
  SetFieldText(record->host, FieldText(session.m_szServer));
  SetFieldText(record->owner_user, FieldText(session.m_szUser));
  // Full rights for the owning user, none for the group and others. The cast is needed because
  // 0xFF does not fit a signed char.
  record->permissions[TEBU_OWNER_USER] = static_cast<char>(0xFF);
  record->permissions[TEBU_OWNER_GROUP] = 0;
  record->permissions[TEBU_OTHERS] = 0;
}

}  // namespace

// Fills m_tebu or m_tgroup by the key in the entry id. A network failure returns before m_fLoaded
// is set, so a later Init asks the server again; a key the server does not know counts as loaded.
HRESULT CABContainer::LoadRecord() {
  if (m_pSession == nullptr) return MAPI_E_NETWORK_ERROR;
  const bool telebook = Kind() == TBOOK_CONT;
  std::string id;
  if (telebook) {
    a_get_tebu_i request{};
    Address(&request);
    SetFieldText(request.tebu, ABKey(m_eid));
    const o_tebu* answer = a_get_tebu_1(&request, Client());
    if (answer == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "%s", RpcClntErrorText(Client(), "a_get_tebu_1").c_str());
      return MAPI_E_NETWORK_ERROR;
    }
    m_tebu = *answer;
    // The key in the answer, not the name, shows whether a record was found, because an existing
    // record may have an empty name.
    id = FieldText(m_tebu.tebu);
  } else {
    a_get_tgroup_i request{};
    Address(&request);
    SetFieldText(request.group, ABKey(m_eid));
    const o_tgroup* answer = a_get_tgroup_1(&request, Client());
    if (answer == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "%s", RpcClntErrorText(Client(), "a_get_tgroup_1").c_str());
      return MAPI_E_NETWORK_ERROR;
    }
    m_tgroup = *answer;
    id = FieldText(m_tgroup.group);
  }
  m_fLoaded = TRUE;
  if (id.empty()) {
    // The server has no such record: a new one, owned by this session's user.
    m_fNew = TRUE;
    if (telebook) {
      // Clears whatever the answer held, then puts the key back so that a later save writes the
      // record under this container's id.
      m_tebu = o_tebu{};
      SetFieldText(m_tebu.tebu, ABKey(m_eid));
      MakeNewRecord(&m_tebu, *m_pSession);
    } else {
      m_tgroup = o_tgroup{};
      SetFieldText(m_tgroup.group, ABKey(m_eid));
      MakeNewRecord(&m_tgroup, *m_pSession);
    }
  }
  return S_OK;
}

namespace {

struct KindProps {
  ULONG access, depth, objectType, containerFlags;
  const char* nameKey;  // null: the record's name
  LONG sortRank;
};

// Only a group reaches the default case, since Init has refused kinds outside the range. A
// telebook gets access 7, depth 2, flags 5 and rank 3, and its null nameKey sends
// SetContainerProps to the record for the name.
KindProps PropsOfKind(ULONG kind) {
  switch (kind) {
    case ROOT_CONT: return {2, 0, MAPI_ABCONT, 3, "LabelAddr", 0};
    case PHONEBOOK_ROOT_CONT: return {2, 1, MAPI_ABCONT, 7, "LabelPhoneBook", 2};
    case PHONEGROUP_ROOT_CONT: return {2, 1, MAPI_ABCONT, 5, "LabelPhoneGroup", 1};
    case TBOOK_CONT: return {7, 2, MAPI_ABCONT, 5, nullptr, 3};
    default: return {7, 2, MAPI_DISTLIST, 5, nullptr, 0};
  }
}

// The owner, owner group and rights of a record, read within their widths.
template <class Record>
HRESULT RecordRights(const Record& record, LPMAPIPROP lpProp) {
  const std::string host = FieldText(record.host), user = FieldText(record.owner_user),
                    group = FieldText(record.owner_group);
  BYTE rights[kRightsBytes];
  std::memcpy(rights, record.permissions, kRightsBytes);
  return Perm2Prop(host.c_str(), user.c_str(), group.c_str(), rights, lpProp);
}

}  // namespace

HRESULT CABContainer::SetContainerProps() {
  const ULONG kind = Kind();
  HRESULT hr = S_OK;
  // Root containers have no record and so get no rights; hr stays S_OK for them.
  if (kind == TBOOK_CONT) hr = RecordRights(m_tebu, this);
  if (kind == TGROUP_CONT) hr = RecordRights(m_tgroup, this);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "Perm2Prop() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  const KindProps props = PropsOfKind(kind);
  std::string name;
  if (props.nameKey) {
    name = LS(props.nameKey);
  } else {
    name = kind == TBOOK_CONT ? FieldText(m_tebu.name) : FieldText(m_tgroup.name);
    // A stored record without a name still needs something to show: with key PB0000002a and an
    // empty parent key it reads "(empty, key :PB0000002a)". A new record keeps its empty name.
    if (!m_fNew && name.empty()) {
      TracePrintf(__FILE__, __LINE__, 1, "empty comment");
      name = "(empty, key " + ABParentKey(m_eid) + ":" + ABKey(m_eid) + ")";
    }
  }
  const std::string comment = std::string(LS("ProdID")) + " AddressBook";
  // The values point at m_eid and at the local strings, so name and comment must live until
  // SetProps returns.
  SPropValue values[] = {
      BinaryValue(PR_ENTRYID, &m_eid, sizeof m_eid),
      BinaryValue(PR_RECORD_KEY, &m_eid, sizeof m_eid),
      BinaryValue(PR_AB_PROVIDER_ID, &kABProviderUid, sizeof kABProviderUid),
      TextValue(PR_COMMENT, comment.c_str()),
      BooleanValue(PR_ZT_NEW_ENTRY, m_fNew),
      LongValue(PR_ACCESS, static_cast<LONG>(props.access)),
      LongValue(PR_DEPTH, static_cast<LONG>(props.depth)),
      LongValue(PR_STATUS, 0),
      LongValue(PR_OBJECT_TYPE, static_cast<LONG>(props.objectType)),
      LongValue(PR_DISPLAY_TYPE, static_cast<LONG>(kind == TGROUP_CONT ? DT_DISTLIST : DT_LOCAL)),
      LongValue(PR_CONTAINER_FLAGS, static_cast<LONG>(props.containerFlags)),
      TextValue(PR_DISPLAY_NAME, name.c_str()),
      LongValue(PR_ZT_SORT_RANK, props.sortRank),
  };
  if (FAILED(hr = SetProps(static_cast<ULONG>(std::size(values)), values, nullptr))) {
    TracePrintf(__FILE__, __LINE__, 0, "can't set props, hResult = %lx", Hr32(hr));
    return hr;
  }
  if (kind == TBOOK_CONT) {
    SPropValue telebook = BooleanValue(PR_ZT_TBOOK, true);
    hr = SetProps(1, &telebook, nullptr);
  } else if (kind == TGROUP_CONT) {
    const std::string key = ABKey(m_eid);
    // For the key PG0000002a this is the address type followed by ":PG0000002a" and a line feed.
    // The size given below is one more than the string's, so the closing zero is part of the key.
    const std::string searchKey = std::string(kZentraAddressType) + ":" + key + "\n";
    SPropValue group[] = {
        TextValue(PR_ADDRTYPE, kZentraAddressType),
        TextValue(PR_EMAIL_ADDRESS, key.c_str()),
        BinaryValue(PR_SEARCH_KEY, searchKey.c_str(), static_cast<ULONG>(searchKey.size() + 1)),
    };
    hr = SetProps(static_cast<ULONG>(std::size(group)), group, nullptr);
  }
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't set props, hResult = %lx", Hr32(hr));
  return hr;
}

// Passed on unchanged; the container does not check that the id is one of its own entries.
HRESULT CABContainer::OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
                                ULONG* lpulObjType, LPUNKNOWN* lppUnk) {
  return m_pLogon->OpenEntry(cbEntryID, lpEntryID, lpInterface, ulFlags, lpulObjType, lppUnk);
}

HRESULT CABContainer::SetSearchCriteria(LPSRestriction, LPENTRYLIST, ULONG) { return MAPI_E_NO_SUPPORT; }
// The output pointers are left untouched, so a caller must test the result before reading them.
HRESULT CABContainer::GetSearchCriteria(ULONG, LPSRestriction*, LPENTRYLIST*, ULONG*) { return MAPI_E_NO_SUPPORT; }
HRESULT CABContainer::CopyEntries(LPENTRYLIST, ULONG, LPMAPIPROGRESS, ULONG) { return MAPI_E_NO_SUPPORT; }

ZT_FORWARD_PROP_CALLS(CABContainer)
