// The address book's provider object, which MAPI gets from ABProviderInit,
// and the logon object of each provider logon: its server session, the
// logon-level OpenEntry, CompareEntryIDs and PrepareRecips, the root
// container and the list of the containers that are open.
#ifndef ZT_MAPI_PROVIDERS_AB_LOGON_H
#define ZT_MAPI_PROVIDERS_AB_LOGON_H

#include <mutex>

#include "mapi/providers/ab_entry_id.h"
#include "mapi/providers/provider_unknown.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_spi.h"

// What the logon's list knows of an open container: its properties (which
// hold its PR_ENTRYID, and through which it is handed out), its count and
// the row updates of the entries it shows. A container is in the list from
// its creation by OpenEntry until its destructor takes it out (RemoveAB).
class ABOpenContainer {
 public:
  virtual LPMAPIPROP Prop() = 0;
  // Adds a reference unless its last reference was released (it is being
  // destroyed and waits for the list to let it go): false then. A new
  // container, whose count is 0, is alive.
  virtual bool AddRefIfAlive() = 0;
  virtual ULONG Release() = 0;
  // The row of the entry replaced by the object's properties, or removed.
  virtual HRESULT ReplaceEntryRow(LPENTRYID lpEntryID, LPMAPIPROP lpObject) = 0;
  virtual HRESULT DeleteEntryRow(LPENTRYID lpEntryID) = 0;

 protected:
  ~ABOpenContainer() = default;
};

class CABLogon;

// A new container (count 0, initialised) of the kind the entry id names, for
// the logon; the containers' own module provides it.
HRESULT NewABContainer(CABLogon* pLogon, const ABEntryID& entryID, ABOpenContainer** ppContainer);

class CABProvider final : public ProviderUnknown<IABProvider> {
 public:
  explicit CABProvider(HINSTANCE hInstance);
  CABProvider(const CABProvider&) = delete;
  CABProvider& operator=(const CABProvider&) = delete;

  HRESULT Shutdown(ULONG* lpulFlags) override;
  HRESULT Logon(LPMAPISUP lpMAPISup, ULONG ulUIParam, LPSTR lpszProfileName, ULONG ulFlags,
                ULONG* lpulcbSecurity, LPBYTE* lppbSecurity, LPMAPIERROR* lppMAPIError,
                LPABLOGON* lppABLogon) override;

 private:
  ~CABProvider() override;

  HINSTANCE m_hInstance;
};

// Its lock (m_cs) also guards the logon, the root container and the list;
// it is re-entrant, since OpenEntry looks up and opens under it.
class CABLogon final : public ProviderUnknown<IABLogon, std::recursive_mutex> {
 public:
  // Takes a reference to the support object.
  CABLogon(HINSTANCE hInstance, ULONG ulUIParam, ULONG ulFlags, const MAPIUID& uid, LPMAPISUP lpSupport);
  CABLogon(const CABLogon&) = delete;
  CABLogon& operator=(const CABLogon&) = delete;

  HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;
  HRESULT Logoff(ULONG ulFlags) override;
  HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
                    ULONG* lpulObjType, LPUNKNOWN* lppUnk) override;
  HRESULT CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
                          ULONG ulFlags, ULONG* lpulResult) override;
  HRESULT Advise(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink,
                 ULONG* lpulConnection) override;
  HRESULT Unadvise(ULONG ulConnection) override;
  HRESULT OpenStatusEntry(LPCIID lpInterface, ULONG ulFlags, ULONG* lpulObjType, LPMAPISTATUS* lppEntry) override;
  HRESULT OpenTemplateID(ULONG cbTemplateID, LPENTRYID lpTemplateID, ULONG ulTemplateFlags,
                         LPMAPIPROP lpMAPIPropData, LPCIID lpInterface, LPMAPIPROP* lppMAPIPropNew,
                         LPMAPIPROP lpMAPIPropSibling) override;
  HRESULT GetOneOffTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
  HRESULT PrepareRecips(ULONG ulFlags, LPSPropTagArray lpPropTagArray, LPADRLIST lpRecipList) override;

  // Logs on to the server through the profile configuration.
  HRESULT DoLogon();
  HRESULT SetStatusRow();
  // The kind the entry id names (ABEntryKindOf).
  ULONG CheckEID(ULONG cb, LPENTRYID lpEntryID) const { return ABEntryKindOf(cb, lpEntryID); }
  // A new zero id (48 bytes, gAllocMore on lpParent when given, else
  // gAllocBuff) with the uid and the kind.
  HRESULT NewEID(ULONG kind, LPVOID lpParent, LPENTRYID* lppEntryID);
  HRESULT OpenRoot();
  // The open container whose entry id equals the given one, with a
  // reference the caller releases; null when none is open.
  ABOpenContainer* GetAB(LPENTRYID lpEntryID);
  HRESULT AddAB(ABOpenContainer* pContainer);
  HRESULT RemoveAB(ABOpenContainer* pContainer);
  // The open container whose table shows the entry, with a reference the
  // caller releases; null when none is open.
  ABOpenContainer* FindParent(LPENTRYID lpEntryID);
  HRESULT NotifyEntryChange(LPENTRYID lpEntryID, LPMAPIPROP lpObject);
  HRESULT NotifyEntryDelete(LPENTRYID lpEntryID);

  HINSTANCE Instance() const { return m_hInstance; }
  LPMAPISUP Support() const { return m_lpSupport; }
  // The server session with a reference the caller releases; null after Logoff.
  CSession* Session();

 private:
  ~CABLogon() override;

  struct ListNode {
    ABOpenContainer* pContainer;  // not referenced: it takes itself out
    ListNode* pNext;
  };

  HINSTANCE m_hInstance;
  ULONG m_ulUIParam;
  ULONG m_ulFlags;
  MAPIUID m_uid;
  LPMAPISUP m_lpSupport;
  ABOpenContainer* m_pRootCont = nullptr;
  CSession* m_pSession = nullptr;
  BOOL m_fLoggedOn = FALSE;
  ListNode* m_pABList = nullptr;
};

// The status row's provider display.
inline constexpr const char* kABProviderDisplay = "Zentra Address Book";

#endif
