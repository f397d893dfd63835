// The member dialog of a group: the address dialog over the telebooks,
// starting with the group's members; its choice becomes marks in the
// group's contents table, which its SaveChanges writes to the server.
#include <cstring>
#include <string>
#include <vector>

#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "mapi/providers/ab_container.h"
#include "mapi/providers/fax_user.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/trace_aids.h"

namespace {

// Lets the user edit a group's members in MAPI's address dialog and turns the answer into row
// changes in m_lpContTable. DoMemberDialog reads the rows not marked removed through a table view,
// hands them to the dialog as recipients, and sorts the returned entries into listed and new.
// Objects for the new ones are opened first; then the existing rows get their PR_ZT_REMOVED marks
// and the new rows are added through AddEntryProps. A failure while the table is being changed
// puts the saved rows back, so the steps must keep this order. The container's m_cs is held
// throughout, even while the dialog is open.
SizedSPropTagArray(11, g_memberColumns) = {
    11,
    {PR_DISPLAY_NAME, PR_ENTRYID, PR_ADDRTYPE, PR_EMAIL_ADDRESS, PR_DISPLAY_TYPE, PR_SEARCH_KEY, PR_OBJECT_TYPE,
     PR_INSTANCE_KEY, PR_ZT_NEW_ENTRY, PR_ZT_REMOVED, PR_NULL}};
// Counted from 0, PR_ZT_NEW_ENTRY is column 8 of g_memberColumns; reordering the columns moves it.
constexpr ULONG kNewEntryColumn = 8;

// The rows of the table that are not marked removed.
HRESULT KeptRows(LPMAPITABLE table, LPSRowSet* lppRows) {
  SPropValue kept = BooleanValue(PR_ZT_REMOVED, false);
  SRestriction restriction{};
  restriction.rt = RES_PROPERTY;
  restriction.res.resProperty = {RELOP_EQ, PR_ZT_REMOVED, &kept};
  return HrQueryAllRows(table, nullptr, &restriction, nullptr, 0, lppRows);
}

void FreeRows(LPSRowSet rows) {
  if (rows == nullptr) return;
  for (ULONG i = 0; i < rows->cRows; ++i) MAPIFreeBuffer(rows->aRow[i].lpProps);
  MAPIFreeBuffer(rows);
}

// Each entry's values are an allocation of their own, so they go before the list that points to
// them. The null test covers a dialog that leaves no list.
void FreeAdrList(LPADRLIST list) {
  if (list == nullptr) return;
  for (ULONG i = 0; i < list->cEntries; ++i) MAPIFreeBuffer(list->aEntries[i].rgPropVals);
  MAPIFreeBuffer(list);
}

}  // namespace

HRESULT CABContainer::DoMemberDialog(ULONG ulUIParam) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::DoMemberDialog", &hr);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  LPMAPITABLE table = nullptr;
  if (FAILED(hr = GetContentsTable(0, &table))) {
    TracePrintf(__FILE__, __LINE__, 0, "GetContentsTable() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  LPSRowSet rows = nullptr;
  if (FAILED(hr = table->SetColumns(reinterpret_cast<LPSPropTagArray>(&g_memberColumns), 0))) {
    TracePrintf(__FILE__, __LINE__, 0, "SetColumns() failed, hResult = %lx", Hr32(hr));
  } else if (FAILED(hr = KeptRows(table, &rows))) {
    TracePrintf(__FILE__, __LINE__, 0, "HrQueryAllRows() failed, hResult = %lx", Hr32(hr));
  }
  table->Release();
  if (FAILED(hr)) return hr;

  // The rows become the starting recipients, each a "To" recipient.
  LPVOID block = nullptr;
  // An empty group still gets room for one entry, with cEntries 0.
  if (FAILED(hr = gAllocBuff(static_cast<ULONG>(CbNewADRLIST(rows->cRows ? rows->cRows : 1)), &block))) {
    FreeRows(rows);
    return hr;
  }
  LPADRLIST list = static_cast<LPADRLIST>(block);
  list->cEntries = rows->cRows;
  for (ULONG i = 0; i < rows->cRows; ++i) {
    SRow& row = rows->aRow[i];
    // The slot of PR_ZT_NEW_ENTRY is reused for the recipient type, which spares a reallocation of
    // the row's values.
    if (row.cValues > kNewEntryColumn) row.lpProps[kNewEntryColumn] = LongValue(PR_RECIPIENT_TYPE, MAPI_TO);
    list->aEntries[i] = {0, row.cValues, row.lpProps};
    row.lpProps = nullptr;  // the list owns the values now
  }
  MAPIFreeBuffer(rows);

  SPropValue telebook = BooleanValue(PR_ZT_TBOOK, true);
  SRestriction telebooksOnly{};
  telebooksOnly.rt = RES_PROPERTY;
  telebooksOnly.res.resProperty = {RELOP_EQ, PR_ZT_TBOOK, &telebook};
  std::string caption = LS("LabelModifyGroup"), wellTitle = LS("LabelAddMember");
  LPSTR titles[] = {wellTitle.data()};
  ULONG components[] = {MAPI_TO};
  char noHelp[] = "";
  ADRPARM parms{};
  parms.cbABContEntryID = sizeof m_eid;
  parms.lpABContEntryID = reinterpret_cast<LPENTRYID>(&m_eid);
  parms.ulFlags = DIALOG_MODAL | AB_SELECTONLY | AB_RESOLVE;
  parms.lpszHelpFileName = noHelp;
  parms.lpszCaption = caption.data();
  parms.cDestFields = 1;
  parms.nDestFieldFocus = 0;
  parms.lppszDestTitles = titles;
  parms.lpulDestComps = components;
  parms.lpHierRestriction = &telebooksOnly;
  ULONG uiParam = ulUIParam;
  // The list goes in by address and may come back replaced, so the code below reads it anew. A
  // cancelled dialog also ends here as a failed result, with the table untouched.
  if (FAILED(hr = m_lpSupport->Address(&uiParam, &parms, &list))) {
    TracePrintf(__FILE__, __LINE__, 2, "Address() failed, hResult = %lx", Hr32(hr));
    FreeAdrList(list);
    return hr;
  }

  // The choice, worked out before any mark changes: when any step fails,
  // the marks stay as they were before the dialog.
  struct Chosen {
    ABEntryID id;
    bool listed;  // a row of the table already
  };
  std::vector<Chosen> chosen;
  for (ULONG i = 0; list && i < list->cEntries && SUCCEEDED(hr); ++i) {
    const ADRENTRY& entry = list->aEntries[i];
    const SPropValue* entryID = nullptr;
    for (ULONG v = 0; v < entry.cValues; ++v)
      if (entry.rgPropVals[v].ulPropTag == PR_ENTRYID) entryID = &entry.rgPropVals[v];
    // Only telebook entries can be members.
    if (entryID == nullptr ||
        ABEntryKindOf(entryID->Value.bin.cb, reinterpret_cast<LPENTRYID>(entryID->Value.bin.lpb)) != TBOOK_ENTRY)
      continue;
    Chosen c{};
    std::memcpy(&c.id, entryID->Value.bin.lpb, sizeof c.id);
    SPropValue key = BinaryValue(PR_INSTANCE_KEY, &c.id, sizeof c.id);
    LPSRow found = nullptr;
    // The lookup is by the whole entry id and runs on m_lpContTable, not on the filtered view. A
    // row marked removed is thus found too: choosing it again clears its mark instead of adding a
    // second row. Not found is the normal answer for a new member and is turned back into S_OK so
    // that the loop goes on.
    hr = m_lpContTable->HrQueryRow(&key, &found, nullptr);
    if (SUCCEEDED(hr)) {
      c.listed = true;
      MAPIFreeBuffer(found);
    } else if (hr == MAPI_E_NOT_FOUND) {
      hr = S_OK;
    } else {
      TracePrintf(__FILE__, __LINE__, 0, "HrQueryRow() failed, hResult = %lx", Hr32(hr));
    }
    chosen.push_back(c);
  }
  FreeAdrList(list);
  if (FAILED(hr)) return hr;

  // New members' objects, made before the table changes.
  std::vector<LPMAPIPROP> added;
  for (const Chosen& c : chosen) {
    if (c.listed) continue;
    ULONG type = 0;
    LPUNKNOWN unknown = nullptr;
    ABEntryID id = c.id;
    if (FAILED(hr = m_pLogon->OpenEntry(sizeof id, reinterpret_cast<LPENTRYID>(&id), &IID_IMAPIProp, 0, &type,
                                        &unknown))) {
      TracePrintf(__FILE__, __LINE__, 0, "OpenEntry() failed, hResult = %lx", Hr32(hr));
      break;
    }
    LPMAPIPROP user = static_cast<LPMAPIPROP>(unknown);
    // Stored before the property is set, so the release loop at the end covers the object when
    // HrSetOneProp fails.
    added.push_back(user);
    SPropValue fresh = BooleanValue(PR_ZT_NEW_ENTRY, true);
    if (FAILED(hr = HrSetOneProp(user, &fresh))) {
      TracePrintf(__FILE__, __LINE__, 0, "HrSetOneProp() failed, hResult = %lx", Hr32(hr));
      break;
    }
  }

  // The marks: every row removed but the chosen ones; then the new rows.
  std::vector<LPSRow> before;
  // Copies of the rows are gathered before the first change, because the undo step below needs
  // them. A null row with a success code marks the end of the table.
  for (ULONG r = 0; SUCCEEDED(hr); ++r) {
    LPSRow row = nullptr;
    if (FAILED(hr = m_lpContTable->HrEnumRow(r, &row))) {
      TracePrintf(__FILE__, __LINE__, 0, "HrEnumRow() failed, hResult = %lx", Hr32(hr));
      break;
    }
    if (row == nullptr) break;
    before.push_back(row);
  }
  // Say the table holds A and B and the dialog returns A and C. A matches a chosen id and gets
  // PR_ZT_REMOVED FALSE, B gets TRUE, and C, not listed, is added by the next loop.
  for (size_t r = 0; r < before.size() && SUCCEEDED(hr); ++r) {
    LPSRow row = before[r];
    const SPropValue* key = nullptr;
    for (ULONG v = 0; v < row->cValues; ++v)
      if (row->lpProps[v].ulPropTag == PR_INSTANCE_KEY) key = &row->lpProps[v];
    bool keep = false;
    for (const Chosen& c : chosen)
      keep = keep || (key && key->Value.bin.cb == sizeof c.id && std::memcmp(key->Value.bin.lpb, &c.id, sizeof c.id) == 0);
    // The vector is a shallow copy: changing the mark leaves the saved row as it was for the undo,
    // while strings and binaries still belong to that row, which must live until HrModifyRow
    // returns.
    std::vector<SPropValue> values(row->lpProps, row->lpProps + row->cValues);
    bool marked = false;
    for (SPropValue& v : values)
      if (v.ulPropTag == PR_ZT_REMOVED) v.Value.b = keep ? FALSE : TRUE, marked = true;
    if (!marked) values.push_back(BooleanValue(PR_ZT_REMOVED, !keep));
    SRow changed{0, static_cast<ULONG>(values.size()), values.data()};
    if (FAILED(hr = m_lpContTable->HrModifyRow(&changed)))
      TracePrintf(__FILE__, __LINE__, 0, "HrModifyRow() failed, hResult = %lx", Hr32(hr));
  }
  // The added objects stand for the unlisted choices alone, in the order of chosen. With chosen A
  // (listed), C, D, added is C, D, and next goes 0, 1 while A is skipped.
  size_t next = 0;
  for (const Chosen& c : chosen) {
    if (c.listed || FAILED(hr) || next >= added.size()) continue;
    if (FAILED(hr = AddEntryProps(c.id, added[next++])))
      TracePrintf(__FILE__, __LINE__, 0, "AddEntryProps() failed, hResult = %lx", Hr32(hr));
  }
  if (FAILED(hr)) {
    // Back to the marks before the dialog.
    for (LPSRow row : before) m_lpContTable->HrModifyRow(row);
    // When the failure came before a new row was added, its delete finds nothing. The results are
    // ignored here so that hr keeps the first error.
    for (const Chosen& c : chosen) {
      if (c.listed) continue;
      ABEntryID id = c.id;
      SPropValue key = BinaryValue(PR_INSTANCE_KEY, &id, sizeof id);
      m_lpContTable->HrDeleteRow(&key);
    }
  }
  for (LPSRow row : before) MAPIFreeBuffer(row);
  for (LPMAPIPROP user : added) user->Release();
  return hr;
}
