// Editing through the containers: new telebooks, groups and entries from
// the creation templates, the save of a telebook's or group's record with
// its rights and a group's member changes, and deletion on the server.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/rpc/rpc_client.h"
#include "common/stubs/telebook_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/ab_container.h"
#include "mapi/providers/fax_user.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/rights.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/validate_parameters.h"

using zt::mapi::Method;

namespace {

// The caller can return the result directly: the trace names the procedure, while MAPI sees the
// same error for each failed call.
HRESULT NetworkFailure(RpcClient* client, const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s", RpcClntErrorText(client, procedure).c_str());
  return MAPI_E_NETWORK_ERROR;
}

// The key of a new object: its prefix and the server's unique number in
// eight hex digits, which always fits the id's 10 characters.
std::string NewKey(const char* prefix, LONG number) {
  // Prefix "PB" and number 42 give "PB0000002a". The step through uint32_t keeps a negative number
  // at eight digits: -1 becomes ffffffff, where a direct cast to a 64-bit unsigned long would give
  // sixteen and be cut by snprintf.
  char key[kABKeyWidth];
  std::snprintf(key, sizeof key, "%s%08lx", prefix, static_cast<unsigned long>(static_cast<uint32_t>(number)));
  return key;
}

// The record's owner fields and rights from the rights pages' properties.
template <class Record>
HRESULT RestoreRights(Record* record, LPMAPIPROP lpProp) {
  BYTE rights[kRightsBytes];
  // Prop2Perm writes the owner fields straight into the record, so callers pass the copy inside
  // their request and not the container's own record. The rights bytes are copied only on success.
  HRESULT hr = Prop2Perm(record->host, record->owner_user, record->owner_group, rights, lpProp);
  if (SUCCEEDED(hr)) std::memcpy(record->permissions, rights, kRightsBytes);
  return hr;
}

// A new object for the id, initialised, with the reference the caller gets.
template <class Object>
HRESULT NewObject(CABLogon* logon, const ABEntryID& id, const char* name, LPMAPIPROP* lppObject) {
  // Works for types that have a constructor from logon and id as well as Init, Destroy and AddRef.
  // On failure lppObject is left alone, which is why CreateEntry sets it to null beforehand.
  Object* object = new (std::nothrow) Object(logon, id);
  if (object == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc %s()!", name);
    return E_OUTOFMEMORY;
  }
  HRESULT hr = object->Init();
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "can't init %s(), hResult = %lx", name, Hr32(hr));
    object->Destroy();
    return hr;
  }
  // Taken only after Init has succeeded, so that the failure path above can use Destroy on an
  // object nobody holds.
  object->AddRef();
  *lppObject = object;
  return hr;
}

}  // namespace

// Makes an object in memory from a template's id; the kind in that id, not the kind of this
// container, decides what is made. For a telebook or group, Init looks up the fresh key, finds no
// record and prepares a new one, which reaches the server only with SaveChanges.
HRESULT CABContainer::CreateEntry(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulCreateFlags,
                                  LPMAPIPROP* lppMAPIPropEntry) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::CreateEntry", &hr);
  if (FAILED(hr = ValidateParameters(Method::IABContainer_CreateEntry, ulCreateFlags, lpEntryID, lppMAPIPropEntry)))
    return hr;
  *lppMAPIPropEntry = nullptr;
  if (cbEntryID != CB_ABENTRYID) {
    TracePrintf(__FILE__, __LINE__, 0, "Invalid EntryID!");
    return hr = MAPI_E_INVALID_ENTRYID;
  }
  const ULONG kind = ABEntryKindOf(cbEntryID, lpEntryID);
  // The prefix doubles as the check of the kind: root containers and foreign ids get none and are
  // refused before a number is drawn from the server.
  const char* prefix = kind == TBOOK_CONT ? "PB" : kind == TGROUP_CONT ? "PG" : kind == TBOOK_ENTRY ? "AD" : nullptr;
  if (prefix == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "Invalid EntryID Type %d!", static_cast<int>(kind));
    return hr = MAPI_E_INVALID_ENTRYID;
  }
  if (m_pSession == nullptr) return hr = MAPI_E_NETWORK_ERROR;
  // Without a number from the server every new object would get the same
  // key, and saving one would overwrite another.
  const LONG number = m_pSession->GetNUE();
  // GetNUE reports failure as 0, so 0 is never used as a number.
  if (number == 0) {
    TracePrintf(__FILE__, __LINE__, 0, "no unique number from the server, nothing created");
    return hr = MAPI_E_NETWORK_ERROR;
  }
  // The new object's id is the template's with the new key; the caller's
  // template stays as it was.
  ABEntryID id;
  std::memcpy(&id, lpEntryID, sizeof id);
  // Only the object's own key is replaced. An entry made from a template under telebook PB0000002a
  // keeps that parent key and gets a key such as AD0000002b.
  SetABKeys(&id, NewKey(prefix, number), ABParentKey(id));
  return hr = kind == TBOOK_ENTRY ? NewObject<CFaxUser>(m_pLogon, id, "CFaxUser", lppMAPIPropEntry)
                                  : NewObject<CABContainer>(m_pLogon, id, "CABContainer", lppMAPIPropEntry);
}

// Saves in a fixed order: the property store, the record on the server, the container's own
// properties, the row in the parent's table, and last a group's member changes. A failure stops
// the steps after it but does not undo those before it.
HRESULT CABContainer::SaveChanges(ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::SaveChanges", &hr);
  if (FAILED(hr = ValidateParameters(Method::IMAPIProp_SaveChanges, ulFlags))) return hr;
  const ULONG kind = Kind();
  // The root containers are read-only: they have no record to write.
  if (kind != TBOOK_CONT && kind != TGROUP_CONT) {
    TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() of a read-only container");
    return hr = MAPI_E_NO_ACCESS;
  }
  {
    std::lock_guard<std::recursive_mutex> hold(m_cs);
    SuspendPropTrace();
    hr = [&]() -> HRESULT {
      HRESULT step = m_lpPropData->SaveChanges(ulFlags);
      if (FAILED(step)) {
        TracePrintf(__FILE__, __LINE__, 0, "SaveChanges() failed, hResult = %lx", Hr32(step));
        return step;
      }
      LPSPropValue name = nullptr;
      if (FAILED(step = HrGetOneProp(this, PR_DISPLAY_NAME, &name))) {
        TracePrintf(__FILE__, __LINE__, 0, "can't get PR_DISPLAY_NAME, hResult = %lx", Hr32(step));
        return step;
      }
      // A name the record cannot hold is refused, never cut.
      const std::string text = name->Value.lpszA ? name->Value.lpszA : "";
      // The text was copied into a string first, because the property's memory goes with this
      // call.
      gFreeBuff(name);
      // The limit itself is allowed: 30 characters pass, 31 are refused.
      if (text.size() > kContainerNameChars) {
        TracePrintf(__FILE__, __LINE__, 0, "PR_DISPLAY_NAME longer than %d characters",
                    static_cast<int>(kContainerNameChars));
        return MAPI_E_INVALID_PARAMETER;
      }
      // Address reads the server and user through m_pSession, so a container without a session
      // must stop here.
      if (m_pSession == nullptr) return MAPI_E_NETWORK_ERROR;
      const bool_t* answer = nullptr;
      if (kind == TBOOK_CONT) {
        a_put_tebu_i request{};
        Address(&request);
        // Starts from the loaded record, so that fields without a property of their own go back to
        // the server as they came.
        request.tebu = m_tebu;
        SetFieldText(request.tebu.name, text);
        if (FAILED(step = RestoreRights(&request.tebu, this))) {
          TracePrintf(__FILE__, __LINE__, 0, "Prop2Perm() failed, hResult = %lx", Hr32(step));
          return step;
        }
        if ((answer = a_put_tebu_1(&request, Client())) == nullptr) return NetworkFailure(Client(), "a_put_tebu_1");
        // The container's record changes only once the server has accepted the request; after a
        // refusal it still holds the earlier values.
        if (*answer) m_tebu = request.tebu;
      } else {
        a_put_tgroup_i request{};
        Address(&request);
        request.group = m_tgroup;
        SetFieldText(request.group.name, text);
        if (FAILED(step = RestoreRights(&request.group, this))) {
          TracePrintf(__FILE__, __LINE__, 0, "can't restore permissions, hResult = %lx", Hr32(step));
          return step;
        }
        if ((answer = a_put_tgroup_1(&request, Client())) == nullptr)
          return NetworkFailure(Client(), "a_put_tgroup_1");
        if (*answer) m_tgroup = request.group;
      }
      // Two different failures: a null answer, handled above, means the call did not get through,
      // while a false one means the server refused it.
      if (!*answer) {
        TracePrintf(__FILE__, __LINE__, 0, "access denied.");
        return MAPI_E_NO_ACCESS;
      }
      // m_fLoaded is already set, so this makes no server call; it sets the properties again from
      // the record just accepted.
      if (FAILED(step = Init())) TracePrintf(__FILE__, __LINE__, 0, "(Re)Init() failed, hResult = %lx", Hr32(step));
      return step;
    }();
    ResumePropTrace();
    if (FAILED(hr)) return hr;
  }
  // Outside the lock: the logon looks up the parent under its own.
  m_pLogon->NotifyEntryChange(reinterpret_cast<LPENTRYID>(&m_eid), this);
  // Reached only when the record itself was saved, so no member is sent for a group whose save was
  // refused.
  if (kind == TGROUP_CONT && FAILED(hr = SaveMemberList()))
    TracePrintf(__FILE__, __LINE__, 0, "SaveMemberList() failed, hResult = %lx", Hr32(hr));
  return hr;
}

// Brings the server's member list in line with the marks in the contents table. A row marked new
// is added, one marked removed is deleted, and one with both marks was never on the server and is
// just dropped. Relies on SaveChanges having checked m_pSession, which Address uses.
HRESULT CABContainer::SaveMemberList() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  // Member changes are kept in the contents table, so without a table there are none to save.
  if (m_lpContTable == nullptr) return S_OK;
  SuspendPropTrace();
  HRESULT hr = S_OK;
  for (ULONG row = 0;;) {
    LPSRow lpRow = nullptr;
    if (FAILED(hr = m_lpContTable->HrEnumRow(row, &lpRow))) {
      TracePrintf(__FILE__, __LINE__, 0, "HrEnumRow() failed, hResult = %lx", Hr32(hr));
      break;
    }
    // A null row with a successful result marks the end of the table.
    if (lpRow == nullptr) break;
    bool removed = false, added = false;
    LPSPropValue entryID = nullptr;
    // The columns are found by tag and not by position; a mark that is missing counts as false.
    for (ULONG i = 0; i < lpRow->cValues; ++i) {
      SPropValue& v = lpRow->lpProps[i];
      if (v.ulPropTag == PR_ZT_REMOVED) removed = v.Value.b != 0;
      if (v.ulPropTag == PR_ZT_NEW_ENTRY) added = v.Value.b != 0;
      if (v.ulPropTag == PR_ENTRYID) entryID = &v;
    }
    ABEntryID member{};
    // Rows whose id is missing or is not a telebook entry are stepped over without a server call
    // or a change.
    const bool sound = entryID && ABEntryKindOf(entryID->Value.bin.cb, reinterpret_cast<LPENTRYID>(entryID->Value.bin.lpb)) == TBOOK_ENTRY;
    if (sound) std::memcpy(&member, entryID->Value.bin.lpb, sizeof member);
    // Exactly one mark set means the server differs from the table. With both or neither there is
    // nothing to send.
    if (sound && removed != added) {
      // A member to add or to remove on the server.
      o_tgroupl line{};
      Address(&line);
      SetFieldText(line.member.group, ABKey(m_eid));
      // A member is named by its telebook and its key there, since the group only refers to
      // entries that live in telebooks.
      SetFieldText(line.member.tebu, ABParentKey(member));
      SetFieldText(line.member.entry, ABKey(member));
      const char* procedure = added ? "a_put_tgroupl_1" : "a_del_tgroupl_1";
      const bool_t* answer = added ? a_put_tgroupl_1(&line, Client()) : a_del_tgroupl_1(&line, Client());
      if (answer == nullptr) {
        hr = NetworkFailure(Client(), procedure);
      } else if (!*answer) {
        TracePrintf(__FILE__, __LINE__, 0, "acces denied.");
        hr = MAPI_E_NO_ACCESS;
      }
    }
    // The mark is cleared only after the server accepted the member, so a second save does not add
    // it again.
    if (SUCCEEDED(hr) && sound && added && !removed) {
      for (ULONG i = 0; i < lpRow->cValues; ++i)
        if (lpRow->lpProps[i].ulPropTag == PR_ZT_NEW_ENTRY) lpRow->lpProps[i].Value.b = FALSE;
      if (FAILED(hr = m_lpContTable->HrModifyRow(lpRow)))
        TracePrintf(__FILE__, __LINE__, 0, "HrModifyRow() failed, hResult = %lx", Hr32(hr));
      ++row;
    } else if (SUCCEEDED(hr) && sound && removed) {
      // The table's rows are keyed by PR_INSTANCE_KEY, which holds the entry id, so the member's
      // id finds its row.
      SPropValue key = BinaryValue(PR_INSTANCE_KEY, &member, sizeof member);
      if (FAILED(hr = m_lpContTable->HrDeleteRow(&key)))
        TracePrintf(__FILE__, __LINE__, 0, "HrDeleteRow() failed, hResult = %lx", Hr32(hr));
      // The next row moved into this place.
    } else {
      ++row;
    }
    gFreeBuff(lpRow);
    // Rows already handled have lost their marks while this one and those behind it keep theirs,
    // so the next save goes on from here.
    if (FAILED(hr)) break;
  }
  ResumePropTrace();
  return hr;
}

// Deletes each entry on its own and goes on after a failure. With three ids of which one is
// foreign, the other two are still deleted and the result is MAPI_W_PARTIAL_COMPLETION. That is a
// success code, so a caller testing only FAILED does not notice it. An empty list gives S_OK.
HRESULT CABContainer::DeleteEntries(LPENTRYLIST lpEntries, ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::DeleteEntries", &hr);
  if (FAILED(hr = ValidateParameters(Method::IABContainer_DeleteEntries, ulFlags, lpEntries))) return hr;
  if (lpEntries->cValues && lpEntries->lpbin == nullptr)
    return hr = ValidateParameters(Method::IABContainer_DeleteEntries, ulFlags, lpEntries->lpbin);
  bool partial = false;
  for (ULONG i = 0; i < lpEntries->cValues; ++i) {
    const SBinary& bin = lpEntries->lpbin[i];
    const ULONG kind = ABEntryKindOf(bin.cb, reinterpret_cast<LPENTRYID>(bin.lpb));
    if (bin.cb != CB_ABENTRYID || kind == FOREIGN_EID) {
      TracePrintf(__FILE__, __LINE__, 1, "Invalid EntryID!");
      partial = true;
      continue;
    }
    ABEntryID id;
    // Copied into a local, which gives the key functions and the later notification an aligned id
    // independent of the caller's buffer.
    std::memcpy(&id, bin.lpb, sizeof id);
    if (m_pSession == nullptr) {
      partial = true;
      continue;
    }
    const bool_t* answer = nullptr;
    const char* procedure = nullptr;
    // The id alone selects the procedure. An entry is deleted from its telebook even when this
    // container is a group; taking a member out of a group is the work of SaveMemberList.
    switch (kind) {
      case TBOOK_CONT: {
        a_del_tebu_i request{};
        Address(&request);
        SetFieldText(request.tebu, ABKey(id));
        procedure = "a_del_tebu_1";
        answer = a_del_tebu_1(&request, Client());
        break;
      }
      case TGROUP_CONT: {
        a_del_tgroup_i request{};
        Address(&request);
        SetFieldText(request.group, ABKey(id));
        procedure = "a_del_tgroup_1";
        answer = a_del_tgroup_1(&request, Client());
        break;
      }
      case TBOOK_ENTRY: {
        a_del_tebul_i request{};
        Address(&request);
        SetFieldText(request.tebu, ABParentKey(id));
        SetFieldText(request.entry, ABKey(id));
        procedure = "a_del_tebul_1";
        answer = a_del_tebul_1(&request, Client());
        break;
      }
      default:
        TracePrintf(__FILE__, __LINE__, 1, "bad type %d", static_cast<int>(kind));
        partial = true;
        // Continues the loop over the entries, not the switch, so the test of the answer below is
        // skipped for a kind with no procedure.
        continue;
    }
    if (answer == nullptr) {
      TracePrintf(__FILE__, __LINE__, 1, "%s", RpcClntErrorText(Client(), procedure).c_str());
      partial = true;
    } else if (!*answer) {
      TracePrintf(__FILE__, __LINE__, 1, "deletion failed!");
      partial = true;
    } else if (FAILED(m_pLogon->NotifyEntryDelete(reinterpret_cast<LPENTRYID>(&id)))) {
      TracePrintf(__FILE__, __LINE__, 1, "can't delete from table!");
    }
  }
  return hr = partial ? MAPI_W_PARTIAL_COMPLETION : S_OK;
}
