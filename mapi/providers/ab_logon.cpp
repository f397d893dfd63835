// The address book's logon: server logon and status row, the logon-level
// members and the ones it refuses.
#include "mapi/providers/ab_logon.h"

#include <cstring>
#include <new>

#include "common/trace/trace.h"
#include "mapi/providers/fax_user.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/provider_errors.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/validate_parameters.h"

using zt::mapi::Method;

// Carries one logon from its server session to the objects opened through it. DoLogon obtains the
// session and sets m_fLoggedOn, which SetStatusRow then reports, so they run in that order.
// OpenEntry turns the kind found in an entry id into the root, a listed or new container, or a
// CFaxUser, and hands it out with a reference for the caller. The session, the root and the
// container list are shared state under the re-entrant m_cs. Logoff drops the session and the
// root; the destructor drops what is left, the support object last.
CABLogon::CABLogon(HINSTANCE hInstance, ULONG ulUIParam, ULONG ulFlags, const MAPIUID& uid, LPMAPISUP lpSupport)
    : m_hInstance(hInstance), m_ulUIParam(ulUIParam), m_ulFlags(ulFlags), m_uid(uid), m_lpSupport(lpSupport) {
  TRACE_CTOR("CABLogon");
  m_lpSupport->AddRef();
}

CABLogon::~CABLogon() {
  TRACE_DTOR("CABLogon");
  // Containers still held by their users outlive the logon's list.
  while (m_pABList) {
    ListNode* next = m_pABList->pNext;
    delete m_pABList;
    m_pABList = next;
  }
  if (m_pRootCont) m_pRootCont->Release();
  if (m_pSession) m_pSession->Release();
  m_lpSupport->Release();
}

// The reference is added while m_cs is held. Without the lock, a Logoff on another thread could
// release the session between the read and the AddRef.
CSession* CABLogon::Session() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_pSession) m_pSession->AddRef();
  return m_pSession;
}

HRESULT CABLogon::GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) {
  return IsMyError(hResult, ulFlags, lppMAPIError);
}

HRESULT CABLogon::DoLogon() {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABLogon::DoLogon", &hr);
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  ConfigData data{};  // filled by DoConfig, not needed here
  const BOOL fUI = (m_ulFlags & AB_NO_DIALOG) ? FALSE : TRUE;
  hr = DoConfig(m_hInstance, m_ulUIParam, fUI, m_lpSupport, &data, &m_pSession, nullptr, 0, nullptr);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "DoConfig() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  // This is the logon's own reference, paired with the Release in Logoff or the destructor. A
  // failed DoConfig returns before it, with m_fLoggedOn still FALSE.
  m_pSession->AddRef();
  m_fLoggedOn = TRUE;
  return hr;
}

HRESULT CABLogon::SetStatusRow() {
  SPropValue row[] = {
      TextValue(PR_PROVIDER_DISPLAY, kABProviderDisplay),
      LongValue(PR_STATUS_CODE, static_cast<LONG>(m_fLoggedOn ? STATUS_AVAILABLE : STATUS_FAILURE)),
      LongValue(PR_RESOURCE_METHODS, 0),
  };
  return m_lpSupport->ModifyStatusRow(3, row, 0);
}

HRESULT CABLogon::Logoff(ULONG ulFlags) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABLogon::Logoff", &hr);
  if (FAILED(hr = ValidateParameters(Method::IABLogon_Logoff, ulFlags))) return hr;
  CSession* session;
  ABOpenContainer* root;
  {
    // Both pointers are taken and cleared in one step under the lock, so a second Logoff, or the
    // destructor afterwards, finds null and releases nothing twice.
    std::lock_guard<std::recursive_mutex> hold(m_cs);
    session = m_pSession;
    root = m_pRootCont;
    m_pSession = nullptr;
    m_pRootCont = nullptr;
  }
  // Released outside the lock: the root's destructor takes itself out of the list.
  if (session) session->Release();
  if (root) root->Release();
  return hr;
}

HRESULT CABLogon::OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
                            ULONG* lpulObjType, LPUNKNOWN* lppUnk) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABLogon::OpenEntry", &hr);
  if (FAILED(hr = ValidateParameters(Method::IABLogon_OpenEntry, ulFlags, lpulObjType, lppUnk))) return hr;
  // An empty id may come with a null pointer, since it names the root; a null pointer with a
  // nonzero size goes to the validator for its error code.
  if (cbEntryID != 0 && lpEntryID == nullptr) return hr = ValidateParameters(Method::IABLogon_OpenEntry, 0, lpEntryID);
  (void)lpInterface;  // every object answers the interfaces of its kind
  *lppUnk = nullptr;
  // The lock spans the whole open: between GetAB finding nothing and AddAB listing the new
  // container, no other OpenEntry can create a second one for the same id.
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  const ULONG kind = CheckEID(cbEntryID, lpEntryID);
  ABEntryID id{};
  // The root may come as an empty id with no bytes to copy, and a foreign id may be shorter than
  // 48 bytes, so id stays zero for both.
  if (kind != ROOT_CONT && kind != FOREIGN_EID) {
    std::memcpy(&id, lpEntryID, sizeof id);
    TracePrintf(__FILE__, __LINE__, 2, "OpenEntry %s:%s", ABKey(id).c_str(), ABParentKey(id).c_str());
  }
  switch (kind) {
    case ROOT_CONT:
      if (FAILED(hr = OpenRoot())) {
        TracePrintf(__FILE__, __LINE__, 0, "OpenRoot() failed, hResult = %lx", Hr32(hr));
        return hr;
      }
      m_pRootCont->AddRefIfAlive();
      *lpulObjType = MAPI_ABCONT;
      *lppUnk = m_pRootCont->Prop();
      return hr;
    case PHONEBOOK_ROOT_CONT:
    case PHONEGROUP_ROOT_CONT:
    case TBOOK_CONT:
    case TGROUP_CONT: {
      // A group is a new object each time; the others are shared while open.
      ABOpenContainer* container = kind == TGROUP_CONT ? nullptr : GetAB(lpEntryID);
      if (container == nullptr) {
        if (FAILED(hr = NewABContainer(this, id, &container))) {
          TracePrintf(__FILE__, __LINE__, 0, "can't open the container, hResult = %lx", Hr32(hr));
          return hr;
        }
        if (FAILED(hr = AddAB(container))) {
          TracePrintf(__FILE__, __LINE__, 0, "AddAB() failed, hResult = %lx", Hr32(hr));
          // The new container's count is 0, so it is raised to 1 and released again to have it
          // destroyed.
          container->AddRefIfAlive();
          container->Release();
          return hr;
        }
        // GetAB returns its container with a reference already; a new one gets its first here, so
        // both leave with one for the caller.
        container->AddRefIfAlive();
      }
      *lpulObjType = kind == TGROUP_CONT ? MAPI_DISTLIST : MAPI_ABCONT;
      *lppUnk = container->Prop();
      return hr;
    }
    case TBOOK_ENTRY: {
      CSession* session = m_pSession;
      if (session == nullptr) {
        TracePrintf(__FILE__, __LINE__, 0, "OpenEntry() after Logoff");
        return hr = MAPI_E_NETWORK_ERROR;
      }
      CFaxUser* user = new (std::nothrow) CFaxUser(this, id);
      if (user == nullptr) return hr = E_OUTOFMEMORY;
      if (FAILED(hr = user->Init())) {
        TracePrintf(__FILE__, __LINE__, 0, "Init() failed, hResult = %lx", Hr32(hr));
        user->Destroy();
        return hr;
      }
      user->AddRef();
      *lpulObjType = MAPI_MAILUSER;
      *lppUnk = static_cast<IMailUser*>(user);
      return hr;
    }
    default:
      TracePrintf(__FILE__, __LINE__, 0, "OpenEntry(), Type = %d??", static_cast<int>(kind));
      return hr = MAPI_E_INVALID_ENTRYID;
  }
}

// Compares the 28 bytes from offset 20 to the end: 4 of kind, 11 of key, 13 of parent key. Bytes
// after a key's terminator count too, which works because ids start as zeros. A foreign id is an
// error, not an unequal result, and leaves lpulResult unwritten.
HRESULT CABLogon::CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
                                  ULONG ulFlags, ULONG* lpulResult) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABLogon::CompareEntryIDs", &hr);
  if (FAILED(hr = ValidateParameters(Method::IABLogon_CompareEntryIDs, ulFlags, lpEntryID1, lpEntryID2, lpulResult)))
    return hr;
  // The size is tested first, so the uid is not read from a shorter id. An empty id fails here,
  // though OpenEntry takes it as the root.
  auto ours = [](ULONG cb, const ENTRYID* id) {
    return cb == CB_ABENTRYID && std::memcmp(id->ab, &kABProviderUid, sizeof kABProviderUid) == 0;
  };
  if (!ours(cbEntryID1, lpEntryID1) || !ours(cbEntryID2, lpEntryID2)) {
    TracePrintf(__FILE__, __LINE__, 1, "Invalid EID");
    return hr = MAPI_E_INVALID_ENTRYID;
  }
  // The flags (the first four bytes) are not compared.
  constexpr size_t kFrom = offsetof(ABEntryID, kind);
  *lpulResult = std::memcmp(reinterpret_cast<const BYTE*>(lpEntryID1) + kFrom,
                            reinterpret_cast<const BYTE*>(lpEntryID2) + kFrom, CB_ABENTRYID - kFrom) == 0;
  return hr;
}

HRESULT CABLogon::Advise(ULONG, LPENTRYID, ULONG, LPMAPIADVISESINK, ULONG*) { return MAPI_E_NO_SUPPORT; }
HRESULT CABLogon::Unadvise(ULONG) { return MAPI_E_NO_SUPPORT; }
HRESULT CABLogon::OpenStatusEntry(LPCIID, ULONG, ULONG*, LPMAPISTATUS*) { return MAPI_E_NO_SUPPORT; }
HRESULT CABLogon::OpenTemplateID(ULONG, LPENTRYID, ULONG, LPMAPIPROP, LPCIID, LPMAPIPROP*, LPMAPIPROP) {
  return MAPI_E_NO_SUPPORT;
}
HRESULT CABLogon::GetOneOffTable(ULONG, LPMAPITABLE*) { return MAPI_E_NO_SUPPORT; }
