// The logon's root container and the list of the containers that are open:
// the lookups by entry id, and the row updates of an entry's parent.
#include <cstring>
#include <new>

#include "common/trace/trace.h"
#include "mapi/providers/ab_logon.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/prop_store.h"
#include "mapi/providers/trace_aids.h"

// Keeps the logon's root container and a linked list of open containers, and uses both to carry an
// entry's change to the table of its parent. FindParent works out the parent's id from the entry's
// kind and keys, then takes the root directly or searches the list with GetAB. The list holds
// plain pointers without references, so a container must leave it through RemoveAB before it is
// gone. Lookups return a container with a reference, which the caller must release. The logon's
// recursive lock guards the root and the list.
HRESULT CABLogon::NewEID(ULONG kind, LPVOID lpParent, LPENTRYID* lppEntryID) {
  LPVOID bytes = nullptr;
  // With a parent block the id is freed along with it; without one the caller must free it, as
  // OpenRoot does.
  HRESULT hr = lpParent ? gAllocMore(CB_ABENTRYID, lpParent, &bytes) : gAllocBuff(CB_ABENTRYID, &bytes);
  if (FAILED(hr)) return hr;
  const ABEntryID id = MakeABEntryID(kind);
  std::memcpy(bytes, &id, sizeof id);
  *lppEntryID = static_cast<LPENTRYID>(bytes);
  return hr;
}

HRESULT CABLogon::OpenRoot() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_pRootCont) return S_OK;
  LPENTRYID lpEntryID = nullptr;
  HRESULT hr = NewEID(ROOT_CONT, nullptr, &lpEntryID);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc new EID, hResult = %lx", Hr32(hr));
    return hr;
  }
  ABEntryID id;
  std::memcpy(&id, lpEntryID, sizeof id);
  gFreeBuff(lpEntryID);  // the container keeps its own copy
  ABOpenContainer* root = nullptr;
  if (FAILED(hr = NewABContainer(this, id, &root))) {
    TracePrintf(__FILE__, __LINE__, 0, "m_pRootCont->Init() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  // The new container has a count of 0, so this is the logon's own reference. m_pRootCont is set
  // only after success, and a failed call can be repeated.
  root->AddRefIfAlive();
  m_pRootCont = root;
  return hr;
}

ABOpenContainer* CABLogon::GetAB(LPENTRYID lpEntryID) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  SuspendPropTrace();
  ABOpenContainer* found = nullptr;
  for (ListNode* node = m_pABList; node && found == nullptr; node = node->pNext) {
    LPSPropValue eid = nullptr;
    HRESULT hr = HrGetOneProp(node->pContainer->Prop(), PR_ENTRYID, &eid);
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 0, "can't get EID, hResult = %lx", Hr32(hr));
      break;
    }
    ULONG same = FALSE;
    // The reference is taken only on a match. If the matching container is dying, found stays null
    // and the search goes on, so a newer one with the same id can still be found.
    if (SUCCEEDED(CompareEntryIDs(eid->Value.bin.cb, reinterpret_cast<LPENTRYID>(eid->Value.bin.lpb), CB_ABENTRYID,
                                  lpEntryID, 0, &same)) &&
        same && node->pContainer->AddRefIfAlive())
      found = node->pContainer;
    gFreeBuff(eid);
  }
  ResumePropTrace();
  return found;
}

// Takes no reference and does not look for duplicates; the new node goes to the end.
HRESULT CABLogon::AddAB(ABOpenContainer* pContainer) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  ListNode* node = new (std::nothrow) ListNode{pContainer, nullptr};
  if (node == nullptr) return E_OUTOFMEMORY;
  ListNode** end = &m_pABList;
  while (*end) end = &(*end)->pNext;
  *end = node;
  return S_OK;
}

HRESULT CABLogon::RemoveAB(ABOpenContainer* pContainer) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  // Walking the links instead of the nodes lets the first node be removed like any other. A
  // container that was never added is no error, as the destructor also runs after a failed Init.
  for (ListNode** link = &m_pABList; *link; link = &(*link)->pNext) {
    if ((*link)->pContainer != pContainer) continue;
    ListNode* node = *link;
    *link = node->pNext;
    delete node;
    break;
  }
  return S_OK;
}

ABOpenContainer* CABLogon::FindParent(LPENTRYID lpEntryID) {
  ABEntryID entry;
  std::memcpy(&entry, lpEntryID, sizeof entry);
  ABEntryID parent = MakeABEntryID(FOREIGN_EID);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  switch (ABKind(entry)) {
    // The root is the parent of both list containers and of the telebooks, whereas a group belongs
    // to the group root.
    case PHONEBOOK_ROOT_CONT:
    case PHONEGROUP_ROOT_CONT:
    case TBOOK_CONT:
      return m_pRootCont && m_pRootCont->AddRefIfAlive() ? m_pRootCont : nullptr;
    case TGROUP_CONT:
      parent = MakeABEntryID(PHONEGROUP_ROOT_CONT);
      break;
    case TBOOK_ENTRY:
      parent = MakeABEntryID(TBOOK_CONT);
      // An entry with parent key PB0000002a leads to the telebook whose own key is PB0000002a.
      if (!SetABKeys(&parent, ABParentKey(entry))) return nullptr;
      break;
    default:
      return nullptr;
  }
  return GetAB(reinterpret_cast<LPENTRYID>(&parent));
}

HRESULT CABLogon::NotifyEntryChange(LPENTRYID lpEntryID, LPMAPIPROP lpObject) {
  ABOpenContainer* parent = FindParent(lpEntryID);
  // A parent that is not open has no table to update, so this is success.
  if (parent == nullptr) return S_OK;
  // FindParent has given up the logon's lock by now; the reference alone keeps the parent alive
  // during the update.
  HRESULT hr = parent->ReplaceEntryRow(lpEntryID, lpObject);
  parent->Release();
  return hr;
}

HRESULT CABLogon::NotifyEntryDelete(LPENTRYID lpEntryID) {
  ABOpenContainer* parent = FindParent(lpEntryID);
  if (parent == nullptr) return S_OK;
  HRESULT hr = parent->DeleteEntryRow(lpEntryID);
  parent->Release();
  return hr;
}
