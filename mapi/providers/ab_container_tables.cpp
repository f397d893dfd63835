// The containers' tables: the hierarchy of the root, the contents of the
// group root, a telebook and a group, and the creation templates, built in
// memory from the server's lists on first request and kept up to date by
// the row operations; and OpenProperty, which hands them out.
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/catalog/lang.h"
#include "common/paging/list_paging.h"
#include "common/rpc/rpc_client.h"
#include "common/stubs/telebook_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/ab_container.h"
#include "mapi/providers/ab_table.h"
#include "mapi/providers/control_button.h"
#include "mapi/providers/fax_user.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/online_settings.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/server_lists.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/validate_parameters.h"
#include "platform/mapi/property_util.h"

using zt::mapi::Method;

namespace {

// The count stands twice, as the array bound and as cValues, and both must follow the number of
// tags when a column is added.
SizedSPropTagArray(13, g_hierColumns) = {
    13,
    {PR_INSTANCE_KEY, PR_DEPTH, PR_ACCESS, PR_ENTRYID, PR_STATUS, PR_OBJECT_TYPE, PR_DISPLAY_TYPE, PR_DISPLAY_NAME,
     PR_COMMENT, PR_CONTAINER_FLAGS, PR_ZT_TBOOK, PR_AB_PROVIDER_ID, PR_ZT_SORT_RANK}};
SizedSPropTagArray(9, g_contColumns) = {9,
                                        {PR_INSTANCE_KEY, PR_ENTRYID, PR_RECORD_KEY, PR_OBJECT_TYPE, PR_DISPLAY_TYPE,
                                         PR_ADDRTYPE, PR_DISPLAY_NAME, PR_ZT_NEW_ENTRY, PR_ZT_REMOVED}};
SizedSPropTagArray(7, g_oneOffColumns) = {7,
                                          {PR_ADDRTYPE, PR_DISPLAY_NAME, PR_ENTRYID, PR_SELECTABLE, PR_DEPTH,
                                           PR_DISPLAY_TYPE, PR_INSTANCE_KEY}};

// The hierarchy asks for the telebooks three at a time.
constexpr int32_t kTelebookStep = 3;

// PR_INSTANCE_KEY is the index column: HrModifyRow replaces the row with the same key or else adds
// one. That is why the same row operation serves both the first fill and later changes.
HRESULT NewTable(LPSPropTagArray columns, LPTABLEDATA* lppTable) {
  HRESULT hr = CreateTable(&IID_IMAPITableData, gAllocBuff, gAllocMore, gFreeBuff, nullptr, TBLTYPE_DYNAMIC,
                           PR_INSTANCE_KEY, columns, lppTable);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "CreateTable() failed, hResult = %lx", Hr32(hr));
  return hr;
}

HRESULT NetworkFailure(RpcClient* client, const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s", RpcClntErrorText(client, procedure).c_str());
  return MAPI_E_NETWORK_ERROR;
}

template <class Result>
void FreeAnswer(bool_t (*routine)(XDR*, Result*), Result* answer) {
  // xdr_free releases what the decoded answer points to, such as the list nodes, but not the
  // answer structure itself.
  xdr_free(reinterpret_cast<xdrproc_t>(routine), reinterpret_cast<char*>(answer));
}

// The records of one list step, copied out of the answer, which is freed.
template <class Record, class Node, class Result>
std::vector<Record> TakeList(Result* answer, Node* Result::*list, Record Node::*field,
                             bool_t (*routine)(XDR*, Result*)) {
  std::vector<Record> records;
  // The copy is one of plain structures, so a record type used here must hold its data inline; a
  // pointer in it would dangle once the answer is freed.
  for (Node* node = answer->*list; node; node = node->next) records.push_back(node->*field);
  FreeAnswer(routine, answer);
  return records;
}

// A list fetched in steps from an empty key until a step brings nothing
// new. The server answers each step from the key on, so a step's first item
// is dropped when it is the one the key names (the step before added it).
// fetch(key, &records) asks for a step; add(record) makes its row, and a
// failure of either ends the list.
template <class Record, class Key, class Fetch, class KeyOf, class Add>
HRESULT FetchInSteps(Fetch fetch, KeyOf keyOf, Add add) {
  // The empty key means "from the start". With steps of three, A B C is followed by a request from
  // C that brings C D E, of which D and E are new; the request from E brings only E, which is
  // dropped, and the list ends.
  Key key{};
  for (;;) {
    std::vector<Record> records;
    if (HRESULT hr = fetch(key, &records); FAILED(hr)) return hr;
    // The test against the empty key keeps the very first record even if its own key is empty,
    // since no earlier step has added it.
    if (!records.empty() && key != Key{} && keyOf(records.front()) == key) records.erase(records.begin());
    if (records.empty()) return S_OK;
    const Key before = key;
    for (const Record& record : records) {
      // The key advances before the row is added, so a row failure that add() reports as success
      // does not hold up the next step.
      key = keyOf(record);
      if (HRESULT hr = add(record); FAILED(hr)) return hr;
    }
    // A server that does not move past the key would make this endless.
    if (key == before) return S_OK;
  }
}

// A temporary object of the row: made, initialised (a failure ends the
// list), its row added (a failure ends the list only when fRowEnds), then
// destroyed.
template <class Object, class InitObject, class AddRow>
HRESULT AddTemporary(CABLogon* logon, const ABEntryID& id, const char* name, InitObject init, AddRow addRow,
                     const char* rowFailure, bool fRowEnds) {
  Object* object = new (std::nothrow) Object(logon, id);
  if (object == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc temp %s()", name);
    return E_OUTOFMEMORY;
  }
  // A failed init always ends the list, whatever fRowEnds says. rowFailure serves as a format and
  // must take exactly one %lx.
  HRESULT hr = init(object);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "can't init temp %s(), hResult = %lx", name, Hr32(hr));
  } else if (FAILED(hr = addRow(object))) {
    TracePrintf(__FILE__, __LINE__, 0, rowFailure, Hr32(hr));
    // Turning the error into S_OK lets FetchInSteps go on to the next record; the list then merely
    // lacks this row.
    if (!fRowEnds) hr = S_OK;
  }
  // Reached after a failed init or row as well, so the temporary never outlives the call.
  object->Destroy();
  return hr;
}

// For a telebook entry the parent key is the telebook's name; telebooks and groups leave it empty.
ABEntryID RowEntryID(ULONG kind, const std::string& key, const std::string& parentKey = "") {
  ABEntryID id = MakeABEntryID(kind);
  SetABKeys(&id, key, parentKey);  // keys of the server's fields always fit
  return id;
}

// Properties that never go into rows.
bool RowValue(ULONG tag) {
  const ULONG type = PROP_TYPE(tag);
  // An object property can only be reached through OpenProperty, and PT_ERROR marks a property
  // that GetProps could not deliver; neither has a value to show in a column.
  return type != PT_NULL && type != PT_ERROR && type != PT_OBJECT;
}

}  // namespace

// A row of the object's properties behind the given leading values.
static HRESULT PutRow(LPTABLEDATA table, std::vector<SPropValue> lead, LPMAPIPROP object, const char* getFailure) {
  ULONG count = 0;
  LPSPropValue values = nullptr;
  // A null tag array asks for all properties the object has, so the row may carry more than the
  // default columns.
  HRESULT hr = object->GetProps(nullptr, 0, &count, &values);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, getFailure, Hr32(hr));
    return hr;
  }
  for (ULONG i = 0; i < count; ++i)
    if (RowValue(values[i].ulPropTag)) lead.push_back(values[i]);
  // The row holds shallow copies whose strings and binaries still belong to values. That buffer is
  // therefore freed only after HrModifyRow has returned.
  SRow row{0, static_cast<ULONG>(lead.size()), lead.data()};
  hr = table->HrModifyRow(&row);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "HrModifyRow() failed, hResult = %lx", Hr32(hr));
  gFreeBuff(values);
  return hr;
}

// Writes the hierarchy row of a container. Without lpContainer a temporary one is made from the
// entry id, initialised and destroyed again; a container passed in stays the caller's.
// m_lpHierTable must already exist.
HRESULT CABContainer::AddABProps(const ABEntryID& entryID, LPMAPIPROP lpContainer) {
  // The mutex is recursive because CreateHTbl calls this while it already holds the lock.
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  SuspendPropTrace();
  CABContainer* temporary = nullptr;
  HRESULT hr = S_OK;
  if (lpContainer == nullptr) {
    temporary = new (std::nothrow) CABContainer(m_pLogon, entryID);
    if (temporary == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "can't alloc temp CABContainer()");
      hr = E_OUTOFMEMORY;
    } else if (FAILED(hr = temporary->Init())) {
      TracePrintf(__FILE__, __LINE__, 0, "can't init temp CABContainer(), hResult = %lx", Hr32(hr));
    }
    lpContainer = temporary;
  }
  if (SUCCEEDED(hr))
    hr = PutRow(m_lpHierTable, {BinaryValue(PR_INSTANCE_KEY, &entryID, sizeof entryID)}, lpContainer,
                "can't get props, hResult = %lx");
  if (temporary) temporary->Destroy();
  ResumePropTrace();
  return hr;
}

// Writes a contents row and needs both m_lpContTable and a real object, as there is no temporary
// here. PR_ZT_REMOVED starts as false, and writing the row again sets it back to false.
HRESULT CABContainer::AddEntryProps(const ABEntryID& entryID, LPMAPIPROP lpObject) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  return PutRow(m_lpContTable,
                {BinaryValue(PR_INSTANCE_KEY, &entryID, sizeof entryID), BooleanValue(PR_ZT_REMOVED, false)},
                lpObject, "GetProps() failed, hResult = %lx");
}

// Builds the hierarchy on first use: the three fixed roots first, then a row for each telebook on
// the server. A later call finds the member set and returns at once.
HRESULT CABContainer::CreateHTbl() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_lpHierTable) return S_OK;
  if (Kind() != ROOT_CONT) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateHTbl() for Type %d ??", static_cast<int>(Kind()));
    return MAPI_E_NO_SUPPORT;
  }
  SuspendPropTrace();
  // The member is set before any row exists because AddABProps writes through it. The lock keeps
  // other callers that take it from seeing the half-filled table.
  HRESULT hr = NewTable(reinterpret_cast<LPSPropTagArray>(&g_hierColumns), &m_lpHierTable);
  if (SUCCEEDED(hr)) {
    static const std::pair<ULONG, const char*> kRoots[] = {
        {ROOT_CONT, "can't add ROOT_CONT, hResult = %lx"},
        {PHONEGROUP_ROOT_CONT, "can't add PHONEGROUP_ROOT_CONT, hResult = %lx"},
        {PHONEBOOK_ROOT_CONT, "can't add PHONEBOOK_ROOT_CONT, hResult = %lx"},
    };
    for (const auto& [kind, failure] : kRoots) {
      if (FAILED(hr = AddABProps(MakeABEntryID(kind), nullptr))) {
        TracePrintf(__FILE__, __LINE__, 0, failure, Hr32(hr));
        break;
      }
    }
    if (SUCCEEDED(hr)) hr = FillTelebooks();
    if (FAILED(hr)) {
      // Dropped, so that the next request starts again.
      m_lpHierTable->Release();
      m_lpHierTable = nullptr;
    }
  }
  ResumePropTrace();
  return hr;
}

// Without a session this fails, and CreateHTbl then drops the table together with the root rows
// already in it.
HRESULT CABContainer::FillTelebooks() {
  if (m_pSession == nullptr) return MAPI_E_NETWORK_ERROR;
  auto fetch = [&](const std::string& key, std::vector<o_tebu>* books) -> HRESULT {
    a_get_tebu_llb_i request{};
    Address(&request);
    SetFieldText(request.start_tebu, key);
    // Each step after the first repeats the key's own telebook, so three asked for means at most
    // two new ones.
    request.count = kTelebookStep;
    a_get_tebu_llb_o* answer = a_get_tebu_llb_blocks(&request, Client());
    if (answer == nullptr) return NetworkFailure(Client(), "a_get_tebu_llb_1");
    *books = TakeList(answer, &a_get_tebu_llb_o::list, &o_tebu_node::tebu, xdr_a_get_tebu_llb_o);
    return S_OK;
  };
  auto add = [&](const o_tebu& book) {
    const ABEntryID id = RowEntryID(TBOOK_CONT, FieldText(book.tebu));
    // The container is initialised from the record just fetched. The final true makes a failed row
    // end the list, so the hierarchy is either complete or dropped; groups and entries pass false
    // and skip such a row.
    return AddTemporary<CABContainer>(
        m_pLogon, id, "CABContainer", [&](CABContainer* c) { return c->Init(book); },
        [&](CABContainer* c) { return AddABProps(id, c); }, "can't add phonebook, hResult = %lx", true);
  };
  return FetchInSteps<o_tebu, std::string>(fetch, [](const o_tebu& b) { return FieldText(b.tebu); }, add);
}

// The step comes from the shared settings but is never below 2. A step of 1 would bring back only
// the key's own record, which FetchInSteps drops, and the list would stop after its first item. So
// 0 and 1 become 2, while 50 stays 50.
static LONG PhonebookStep(const CSession& session) {
  const LONG step = session.m_pShared ? session.m_pShared->lPhonebookBlock : 0;
  return step < 2 ? 2 : step;
}

// Same pattern as CreateHTbl: built once, kept in the member, and dropped on failure so that the
// next request tries again.
HRESULT CABContainer::CreateCTbl() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_lpContTable) return S_OK;
  SuspendPropTrace();
  HRESULT hr = NewTable(reinterpret_cast<LPSPropTagArray>(&g_contColumns), &m_lpContTable);
  if (SUCCEEDED(hr)) {
    switch (Kind()) {
      case PHONEGROUP_ROOT_CONT: hr = FillGroups(); break;
      case TBOOK_CONT: hr = FillEntries(); break;
      case TGROUP_CONT: hr = FillMembers(); break;
      // Not an error: hr is still S_OK, so the other kinds keep an empty table and callers get a
      // view without rows.
      default: TracePrintf(__FILE__, __LINE__, 2, "Type %d has not content.", static_cast<int>(Kind()));
    }
    if (FAILED(hr)) {
      m_lpContTable->Release();
      m_lpContTable = nullptr;
    }
  }
  ResumePropTrace();
  return hr;
}

// Groups are containers, yet they are listed as contents of the group root, so their rows go
// through AddEntryProps and not AddABProps.
HRESULT CABContainer::FillGroups() {
  if (m_pSession == nullptr) return MAPI_E_NETWORK_ERROR;
  auto fetch = [&](const std::string& key, std::vector<o_tgroup>* groups) -> HRESULT {
    a_get_tgroup_llb_i request{};
    Address(&request);
    SetFieldText(request.start_group, key);
    request.count = PhonebookStep(*m_pSession);
    a_get_tgroup_llb_o* answer = a_get_tgroup_llb_blocks(&request, Client());
    if (answer == nullptr) return NetworkFailure(Client(), "a_get_tgroup_llb_1");
    *groups = TakeList(answer, &a_get_tgroup_llb_o::list, &o_tgroup_node::group, xdr_a_get_tgroup_llb_o);
    return S_OK;
  };
  auto add = [&](const o_tgroup& group) {
    const ABEntryID id = RowEntryID(TGROUP_CONT, FieldText(group.group));
    return AddTemporary<CABContainer>(
        m_pLogon, id, "CABContainer", [&](CABContainer* c) { return c->Init(group); },
        [&](CABContainer* c) { return AddEntryProps(id, c); }, "can't add group, hResult = %lx", false);
  };
  return FetchInSteps<o_tgroup, std::string>(fetch, [](const o_tgroup& g) { return FieldText(g.group); }, add);
}

HRESULT CABContainer::FillEntries() {
  if (m_pSession == nullptr) return MAPI_E_NETWORK_ERROR;
  // Read once up front, since every request and every row id of this list needs the same telebook
  // name.
  const std::string telebook = ABKey(m_eid);
  auto fetch = [&](const std::string& key, std::vector<o_tebul>* entries) -> HRESULT {
    a_get_tebul_ll_i request{};
    Address(&request);
    SetFieldText(request.tebu, telebook);
    request.net_type = 6;
    SetFieldText(request.start_entry, key);
    request.count = PhonebookStep(*m_pSession);
    o_get_tebul_ll_o* answer = a_get_tebul_ll_blocks(&request, Client());
    if (answer == nullptr) return NetworkFailure(Client(), "a_get_tebul_ll_1");
    *entries = TakeList(answer, &o_get_tebul_ll_o::list, &o_tebul_node::entry, xdr_o_get_tebul_ll_o);
    return S_OK;
  };
  auto add = [&](const o_tebul& entry) {
    // The telebook goes in as parent key, so entries with the same name in two telebooks still get
    // different ids and therefore separate rows.
    const ABEntryID id = RowEntryID(TBOOK_ENTRY, FieldText(entry.entry), telebook);
    return AddTemporary<CFaxUser>(
        m_pLogon, id, "CFaxUser", [&](CFaxUser* u) { return u->InitFromRecord(entry); },
        [&](CFaxUser* u) { return AddEntryProps(id, u); }, "can't add user, hResult = %lx", false);
  };
  return FetchInSteps<o_tebul, std::string>(fetch, [](const o_tebul& e) { return FieldText(e.entry); }, add);
}

// A group's members may come from different telebooks, so the position in the list is a pair of
// telebook and entry. The same entry name under two telebooks then counts as two positions.
HRESULT CABContainer::FillMembers() {
  if (m_pSession == nullptr) return MAPI_E_NETWORK_ERROR;
  using MemberKey = std::pair<std::string, std::string>;  // telebook, entry
  auto fetch = [&](const MemberKey& key, std::vector<a_tgroup_member>* members) -> HRESULT {
    a_get_tgroupl_llb_i request{};  // the server name stays empty
    SetFieldText(request.user, FieldText(m_pSession->m_szUser));
    SetFieldText(request.group, ABKey(m_eid));
    request.execute = 0;
    SetFieldText(request.start_tebu, key.first);
    SetFieldText(request.start_entry, key.second);
    request.count = PhonebookStep(*m_pSession);
    a_get_tgroupl_llb_o* answer = a_get_tgroupl_llb_1(&request, Client());
    if (answer == nullptr) return NetworkFailure(Client(), "a_get_tgroupl_llb_1");
    *members = TakeList(answer, &a_get_tgroupl_llb_o::list, &a_tgroup_member_node::member, xdr_a_get_tgroupl_llb_o);
    return S_OK;
  };
  auto add = [&](const a_tgroup_member& member) {
    // The id names the member's own telebook and not the group, so it is built just as FillEntries
    // builds the id of the same entry.
    const ABEntryID id = RowEntryID(TBOOK_ENTRY, FieldText(member.entry), FieldText(member.tebu));
    // Init() gets no record here, unlike InitFromRecord in FillEntries; the user has only its
    // entry id to start from.
    return AddTemporary<CFaxUser>(
        m_pLogon, id, "CFaxUser", [](CFaxUser* u) { return u->Init(); },
        [&](CFaxUser* u) { return AddEntryProps(id, u); }, "can't add user, hResult = %lx", false);
  };
  auto keyOf = [](const a_tgroup_member& m) { return MemberKey(FieldText(m.tebu), FieldText(m.entry)); };
  return FetchInSteps<a_tgroup_member, MemberKey>(fetch, keyOf, add);
}

// A view of table data in a CABTable; the default order puts the root
// containers before the telebooks, and each list by name.
static HRESULT WrappedView(LPTABLEDATA table, LPMAPITABLE* lppTable) {
  // Laid out like SSortOrderSet with room for two sort orders, so that it can be cast in the
  // HrGetView call. The three counts say two sorts, no categories and none expanded.
  struct {
    ULONG cSorts, cCategories, cExpanded;
    SSortOrder aSort[2];
  } order = {2, 0, 0, {{PR_ZT_SORT_RANK, TABLE_SORT_ASCEND}, {PR_DISPLAY_NAME, TABLE_SORT_ASCEND}}};
  LPMAPITABLE view = nullptr;
  HRESULT hr = table->HrGetView(reinterpret_cast<LPSSortOrderSet>(&order), nullptr, 0, &view);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 2, "HrGetView() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  CABTable* wrapper = new (std::nothrow) CABTable(view);
  // The local reference is given up whether or not the wrapper was made, so the wrapper must hold
  // its own for as long as it uses the view.
  view->Release();
  if (wrapper == nullptr) {
    TracePrintf(__FILE__, __LINE__, 2, "can't alloc CABTable()");
    return E_OUTOFMEMORY;
  }
  // This is the reference the caller receives and has to release.
  wrapper->AddRef();
  *lppTable = wrapper;
  return S_OK;
}

// Each call makes a new view over the one shared table, so the server is asked only when the table
// does not exist yet. The out pointer is cleared after validation and stays null if building
// fails.
HRESULT CABContainer::GetContentsTable(ULONG ulFlags, LPMAPITABLE* lppTable) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::GetContentsTable", &hr);
  if (FAILED(hr = ValidateParameters(Method::IMAPIContainer_GetContentsTable, ulFlags, lppTable))) return hr;
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  *lppTable = nullptr;
  if (FAILED(hr = CreateCTbl())) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateCTbl() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  if (FAILED(hr = WrappedView(m_lpContTable, lppTable)))
    TracePrintf(__FILE__, __LINE__, 0, "HrGetView() failed, hResult = %lx", Hr32(hr));
  return hr;
}

// Works like GetContentsTable but on the hierarchy, which CreateHTbl refuses for every kind except
// the root.
HRESULT CABContainer::GetHierarchyTable(ULONG ulFlags, LPMAPITABLE* lppTable) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::GetHierarchyTable", &hr);
  if (FAILED(hr = ValidateParameters(Method::IMAPIContainer_GetHierarchyTable, ulFlags, lppTable))) return hr;
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  *lppTable = nullptr;
  if (FAILED(hr = CreateHTbl())) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateHTbl() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  if (FAILED(hr = WrappedView(m_lpHierTable, lppTable)))
    TracePrintf(__FILE__, __LINE__, 0, "HrGetView() failed, hResult = %lx", Hr32(hr));
  return hr;
}

// Builds a table with a single row that describes what can be created in this container: a
// telebook, a group or, inside a telebook, a recipient. Other kinds are refused before anything is
// allocated.
HRESULT CABContainer::CreateOneOffTbl() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_lpOneOffTable) return S_OK;
  ABEntryID id{};
  ULONG displayType = DT_WAN;
  const char* nameKey = nullptr;
  switch (Kind()) {
    case PHONEBOOK_ROOT_CONT:
      id = MakeABEntryID(TBOOK_CONT);
      nameKey = "LabelOnePhonebook";
      break;
    case PHONEGROUP_ROOT_CONT:
      id = MakeABEntryID(TGROUP_CONT);
      nameKey = "LabelOnePhonegroup";
      break;
    case TBOOK_CONT:
      // The entry key stays empty because the recipient does not exist yet; the parent key already
      // says which telebook it belongs to.
      id = RowEntryID(TBOOK_ENTRY, "", ABKey(m_eid));
      displayType = DT_MAILUSER;
      nameKey = "LabelOneRecipient";
      break;
    default:
      TracePrintf(__FILE__, __LINE__, 0, "Bad Type %d for OneOffTable()", static_cast<int>(Kind()));
      return MAPI_E_INVALID_ENTRYID;
  }
  SuspendPropTrace();
  // Filled through a local pointer and stored in the member only once the row is in, so a failure
  // leaves the member null and the next request starts again.
  LPTABLEDATA table = nullptr;
  HRESULT hr = NewTable(reinterpret_cast<LPSPropTagArray>(&g_oneOffColumns), &table);
  if (SUCCEEDED(hr)) {
    SPropValue values[] = {
        TextValue(PR_ADDRTYPE, kZentraAddressType),
        TextValue(PR_DISPLAY_NAME, LS(nameKey)),
        BinaryValue(PR_ENTRYID, &id, sizeof id),
        BooleanValue(PR_SELECTABLE, true),
        LongValue(PR_DEPTH, 0),
        LongValue(PR_DISPLAY_TYPE, static_cast<LONG>(displayType)),
        BinaryValue(PR_INSTANCE_KEY, &id, sizeof id),
    };
    SRow row{0, static_cast<ULONG>(std::size(values)), values};
    if (FAILED(hr = table->HrModifyRow(&row))) {
      TracePrintf(__FILE__, __LINE__, 0, "HrModifyRow() failed, hResult = %lx", Hr32(hr));
      table->Release();
    } else {
      m_lpOneOffTable = table;
    }
  }
  ResumePropTrace();
  return hr;
}

// Updates the row of a new or changed object. Groups and telebook entries live in the contents
// table, other kinds in the hierarchy. If that table was never built there is nothing to do, as
// its first request reads the server anyway.
HRESULT CABContainer::NotifyEntryChange(LPENTRYID lpEntryID, LPMAPIPROP lpObject) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  ABEntryID id;
  // Copied rather than cast, since the bytes need not be aligned. No length is passed, so the
  // caller must supply a full ABEntryID.
  std::memcpy(&id, lpEntryID, sizeof id);
  const ULONG kind = ABKind(id);
  if (kind == TGROUP_CONT || kind == TBOOK_ENTRY) return m_lpContTable ? AddEntryProps(id, lpObject) : S_OK;
  // lpObject may be null on this path, where AddABProps makes a temporary container; the contents
  // path above needs an object.
  return m_lpHierTable ? AddABProps(id, lpObject) : S_OK;
}

HRESULT CABContainer::NotifyEntryDelete(LPENTRYID lpEntryID) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  ABEntryID id;
  std::memcpy(&id, lpEntryID, sizeof id);
  const ULONG kind = ABKind(id);
  // Must choose the table by the same rule as NotifyEntryChange, or a row added there could not be
  // found here.
  LPTABLEDATA table = kind == TGROUP_CONT || kind == TBOOK_ENTRY ? m_lpContTable : m_lpHierTable;
  if (table == nullptr) return S_OK;
  SPropValue key = BinaryValue(PR_INSTANCE_KEY, &id, sizeof id);
  return table->HrDeleteRow(&key);
}

HRESULT CABContainer::OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                                   LPUNKNOWN* lppUnk) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::OpenProperty", &hr);
  if (FAILED(hr = ValidateParameters(Method::IMAPIProp_OpenProperty, ulFlags, lppUnk))) return hr;
  *lppUnk = nullptr;
  switch (ulPropTag) {
    case PR_CONTAINER_HIERARCHY:
      // The interface options of this call serve as the flags of the table call, which validates
      // them itself.
      return hr = GetHierarchyTable(ulInterfaceOptions, reinterpret_cast<LPMAPITABLE*>(lppUnk));
    case PR_CONTAINER_CONTENTS:
      return hr = GetContentsTable(ulInterfaceOptions, reinterpret_cast<LPMAPITABLE*>(lppUnk));
    case PR_CREATE_TEMPLATES: {
      // Held across both the building and the use of m_lpOneOffTable. The view goes out directly,
      // without the CABTable wrapper or the sort order the other tables get.
      std::lock_guard<std::recursive_mutex> hold(m_cs);
      if (FAILED(hr = CreateOneOffTbl())) {
        TracePrintf(__FILE__, __LINE__, 0, "CreateOneOffTbl() failed, hResult = %lx", Hr32(hr));
        return hr;
      }
      LPMAPITABLE view = nullptr;
      if (FAILED(hr = m_lpOneOffTable->HrGetView(nullptr, nullptr, 0, &view))) {
        TracePrintf(__FILE__, __LINE__, 0, "HrGetView() failed, hResult = %lx", Hr32(hr));
        return hr;
      }
      *lppUnk = view;
      return hr;
    }
    case PR_SEARCH:
      return hr = MAPI_E_NOT_FOUND;
    case PR_DETAILS_TABLE:
      return hr = DetailsTable(reinterpret_cast<LPMAPITABLE*>(lppUnk));
    case PR_ZT_DELETE_BUTTON:
    case PR_ZT_MEMBER_BUTTON: {
      CButton* button = NewContainerButton(ulPropTag, this);
      if (button == nullptr) return hr = E_OUTOFMEMORY;
      // The reference for the caller; the button in turn holds one on this container.
      button->AddRef();
      *lppUnk = button;
      return hr;
    }
    // These two tables fill the owner and group lists of the rights pages. Both need a session, so
    // without one they report a network error.
    case PR_ZT_USER_TABLE:
      if (m_pSession == nullptr) return hr = MAPI_E_NETWORK_ERROR;
      return hr = BuildUserTable(m_pSession, reinterpret_cast<LPMAPITABLE*>(lppUnk), FALSE, PR_ZT_USER_KEY);
    case PR_ZT_GROUP_TABLE:
      if (m_pSession == nullptr) return hr = MAPI_E_NETWORK_ERROR;
      return hr = BuildGroupTable(m_pSession, reinterpret_cast<LPMAPITABLE*>(lppUnk), FALSE);
    default:
      TracePrintf(__FILE__, __LINE__, 2, "OpenProperty(%lx)", static_cast<unsigned long>(ulPropTag));
      return hr = m_lpPropData->OpenProperty(ulPropTag, lpiid, ulInterfaceOptions, ulFlags, lppUnk);
  }
}
