/*
 * Turns server lists and the address book's hierarchy into MAPI tables for a caller to show. The
 * user, group and printer builders hand BuildListTable a function that makes one server call over
 * the session's client and copies the reply into ListRow values; BuildListTable loads them into a
 * table data object and opens a sorted view on it. Groups and printers share IdNameRows, while
 * users need their own loop because key and label each join two fields. The telebook table goes
 * another way, through the logon's root container. Nothing is kept between calls, but the session
 * must already have its client.
 */
#include "mapi/providers/server_lists.h"

#include <rpc/rpc.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/lang.h"
#include "common/paging/list_paging.h"
#include "common/stubs/install_stubs.h"
#include "common/trace/trace.h"
#include "common/xdr/xdr_conventions.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/provider_tags.h"
#include "platform/mapi/property_tags.h"

namespace {

// A field of a server record up to its terminator or its width.
template <size_t N>
std::string Field(const char (&field)[N]) {
  // A field filled to its last byte has no terminator, so N bounds the length: a char[4] holding
  // "ab" gives 2 characters, one holding four letters gives 4.
  return std::string(field, strnlen(field, N));
}

struct ListRow {
  std::string key;  // zero-filled to the key's size
  std::string name;
};

// Overwrites as many key bytes as the text is long, so the key keeps its size and the bytes behind
// the text stay zero. In an 8-byte key, "ab" at offset 4 gives four zeros, 'a', 'b' and two zeros.
// The text must fit between the offset and the key's end, or the string would grow past the size
// of the key.
template <size_t N>
void PutField(std::string& key, size_t at, const char (&field)[N]) {
  const std::string text = Field(field);
  key.replace(at, text.size(), text);
}

// The property values point into the row's own strings, so the row must live until HrModifyRow
// returns. That call identifies rows by the index column, here keyTag: a second row with the same
// key replaces the first instead of adding another.
HRESULT AddRow(LPTABLEDATA data, ULONG keyTag, const ListRow& row) {
  SPropValue values[2]{};
  values[0].ulPropTag = keyTag;
  values[0].Value.bin = {static_cast<ULONG>(row.key.size()),
                         reinterpret_cast<LPBYTE>(const_cast<char*>(row.key.data()))};
  values[1].ulPropTag = PR_DISPLAY_NAME;
  values[1].Value.lpszA = const_cast<char*>(row.name.c_str());
  SRow entry{0, 2, values};
  HRESULT hr = data->HrModifyRow(&entry);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "HrModifyRow() failed, hResult = %lx\n", Hr32(hr));
  return hr;
}

// The rows of a server list; false when the server call failed (traced).
using FetchRows = std::function<bool(RpcClient* client, std::vector<ListRow>* rows)>;

// The table of the key and the name, its no-entry row first, the server's
// rows after it; handed out whole or not at all.
HRESULT BuildListTable(CSession* session, LPMAPITABLE* lppView, BOOL fNoEntry, ULONG keyTag, size_t keySize,
                       const FetchRows& fetch) {
  *lppView = nullptr;
  SizedSPropTagArray(2, columns) = {2, {keyTag, PR_DISPLAY_NAME}};
  LPTABLEDATA data = nullptr;
  HRESULT hr = CreateTable(&IID_IMAPITableData, gAllocBuff, gAllocMore, gFreeBuff, nullptr, TBLTYPE_DYNAMIC, keyTag,
                           reinterpret_cast<LPSPropTagArray>(&columns), &data);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateTable() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  if (fNoEntry) hr = AddRow(data, keyTag, {std::string(keySize, '\0'), LS("LabelNoEntry")});
  std::vector<ListRow> rows;
  // A reply without records still counts as success and leaves a table with at most the no-entry
  // row; only false from fetch becomes the network error.
  if (SUCCEEDED(hr) && !fetch(session->m_pClient, &rows)) hr = MAPI_E_NETWORK_ERROR;
  for (size_t i = 0; SUCCEEDED(hr) && i < rows.size(); ++i) hr = AddRow(data, keyTag, rows[i]);
  if (SUCCEEDED(hr)) {
    SSortOrderSet byName{1, 0, 0, {{PR_DISPLAY_NAME, TABLE_SORT_ASCEND}}};
    hr = data->HrGetView(&byName, nullptr, 0, lppView);
    if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "HrGetView() failed, hResult = %lx\n", Hr32(hr));
  }
  // The view keeps the data alive; a half-built table goes with it.
  data->Release();
  return hr;
}

void TraceCallFailure(RpcClient* client, const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(client, procedure).c_str());
}

// The rows {id, name} of a list whose records carry both, the list freed;
// false when the call failed.
template <class Result, class Node, class Record>
bool IdNameRows(Result* result, bool_t (*routine)(XDR*, Result*), Record Node::*record, size_t keySize,
                RpcClient* client, const char* procedure, std::vector<ListRow>* rows) {
  if (result == nullptr) {
    TraceCallFailure(client, procedure);
    return false;
  }
  for (const Node* node = result->list; node != nullptr; node = node->next) {
    // The record's name field is the id and goes to the start of the key; its comment field is the
    // text shown.
    ListRow row{std::string(keySize, '\0'), Field((node->*record).comment)};
    PutField(row.key, 0, (node->*record).name);
    rows->push_back(std::move(row));
  }
  // The rows hold their own copies by now, so the decoded list can go. The routine must be the one
  // for Result, because xdr_free walks the structure with it to find what decoding allocated.
  xdr_free(ztxdr::Proc(routine), reinterpret_cast<char*>(result));
  return true;
}

}  // namespace

HRESULT BuildUserTable(CSession* pSession, LPMAPITABLE* lppView, BOOL fNoEntry, ULONG ulKeyTag) {
  return BuildListTable(pSession, lppView, fNoEntry, ulKeyTag, sizeof(UserKey), [](RpcClient* client, auto* rows) {
    a_get_system_userlist_o* users = a_get_system_userlist_wrapper(client);
    if (users == nullptr) {
      TraceCallFailure(client, "a_get_system_userlist_1");
      return false;
    }
    for (const o_user_node* node = users->list; node != nullptr; node = node->next) {
      const o_user_rec& user = node->user;
      ListRow row{std::string(sizeof(UserKey), '\0'), Field(user.Comment)};
      // User and host go to separate offsets of the key, so one user name on two hosts gives two
      // rows.
      PutField(row.key, offsetof(UserKey, szUser), user.UserName);
      PutField(row.key, offsetof(UserKey, szServer), user.HostName);
      const std::string id = Field(user.UserName), host = Field(user.HostName);
      // User "u1" on host "h1" with the comment "Front desk" shows as "Front desk (at h1)";
      // without a comment the row shows "(empty, key u1:h1)" rather than a bare host.
      row.name = row.name.empty() ? "(empty, key " + id + ":" + host + ")" : row.name + " (at " + host + ")";
      rows->push_back(std::move(row));
    }
    xdr_free(ztxdr::Proc(xdr_a_get_system_userlist_o), reinterpret_cast<char*>(users));
    return true;
  });
}

HRESULT BuildGroupTable(CSession* pSession, LPMAPITABLE* lppView, BOOL fNoEntry) {
  // The key size is given twice, for the no-entry row and for the server's rows, and both must
  // agree so that the column holds keys of one length.
  return BuildListTable(pSession, lppView, fNoEntry, PR_ZT_GROUP_KEY, sizeof(GroupKey), [](RpcClient* client, auto* rows) {
    return IdNameRows(a_get_groups_1(nullptr, client), xdr_a_get_groups_o, &o_group_node::group, sizeof(GroupKey),
                      client, "a_get_groups_1", rows);
  });
}

HRESULT BuildPrinterTable(CSession* pSession, LPMAPITABLE* lppView, BOOL fNoEntry) {
  return BuildListTable(pSession, lppView, fNoEntry, PR_ZT_PRINTER_KEY, sizeof(PrinterKey),
                        [](RpcClient* client, auto* rows) {
                          return IdNameRows(a_get_printer_llb_blocks(client), xdr_a_get_printer_llb_o,
                                            &o_printer_node::printer, sizeof(PrinterKey), client,
                                            "a_get_printer_ll_1", rows);
                        });
}

HRESULT BuildTBooksTable(IABLogon* lpLogon, LPMAPITABLE* lppTable) {
  *lppTable = nullptr;
  ULONG type = 0;
  LPUNKNOWN root = nullptr;
  HRESULT hr = lpLogon->OpenEntry(0, nullptr, &IID_IABContainer, 0, &type, &root);
  if (FAILED(hr) || root == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can\xB4t open root, hResult = %lx\n", Hr32(hr));
    // Success without an object becomes an error here, so the caller doesn't get S_OK with a null
    // table.
    return FAILED(hr) ? hr : MAPI_E_NOT_FOUND;
  }
  LPMAPITABLE table = nullptr;
  hr = static_cast<IMAPIContainer*>(static_cast<IUnknown*>(root))->GetHierarchyTable(0, &table);
  // Released before the result is checked, so that both outcomes give the root back.
  root->Release();
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "GetHierarchyTable() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  SPropValue telebook{};
  telebook.ulPropTag = PR_DISPLAY_TYPE;
  telebook.Value.l = DT_FORUM;
  SRestriction restriction{};
  restriction.rt = RES_PROPERTY;
  // The restriction points at the local telebook value. Flags of 0 make Restrict synchronous, so
  // both need to live only until it returns.
  restriction.res.resProperty = {RELOP_EQ, PR_DISPLAY_TYPE, &telebook};
  hr = table->Restrict(&restriction, 0);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 2, "can't restrict, hResult = %lx\n", Hr32(hr));
    table->Release();
    return hr;
  }
  *lppTable = table;
  return S_OK;
}
