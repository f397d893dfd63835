// The address book's containers: one class for the root, the telebook
// root, the group root, a telebook and a group (a distribution list). Each
// keeps its properties in a property store, builds its hierarchy, contents
// and creation-template tables from the server's lists the first time they
// are asked for, keeps them up to date as entries change, resolves names
// typed as fax numbers, and creates, saves and deletes telebooks, groups,
// entries and members on the server.
#ifndef ZT_MAPI_PROVIDERS_AB_CONTAINER_H
#define ZT_MAPI_PROVIDERS_AB_CONTAINER_H

#include <cstring>
#include <mutex>
#include <string>

#include "common/xdr/telebook_records.h"
#include "mapi/providers/ab_logon.h"
#include "mapi/providers/prop_forward.h"
#include "mapi/providers/prop_store.h"
#include "platform/mapi/mapi_interfaces.h"

inline constexpr ULONG PR_ZT_TBOOK = 0x6650000B;
inline constexpr ULONG PR_ZT_REMOVED = 0x6652000B;
inline constexpr ULONG PR_ZT_SORT_RANK = 0x66530003;
inline constexpr ULONG PR_ZT_DELETE_BUTTON = 0x6642000D;
inline constexpr ULONG PR_ZT_MEMBER_BUTTON = 0x6643000D;
inline constexpr ULONG PR_ZT_GROUP_TABLE = 0x6611000D;

// The longest telebook or group name a record holds.
inline constexpr size_t kContainerNameChars = 30;
// The longest display name ResolveNames splits into number and name.
inline constexpr size_t kMaxResolveChars = 1023;

// A display name typed as a fax number split into its number and the name
// that follows it ("0711 123456 Miller": "0711" and " 123456 Miller");
// false when it is no fax number (an at sign, no leading digit, or longer
// than kMaxResolveChars).
bool SplitFaxNumber(const std::string& displayName, std::string* number, std::string* name);

class CButton;
class CABContainer;

// The delete button (PR_ZT_DELETE_BUTTON) of a telebook's page, or the
// member button (PR_ZT_MEMBER_BUTTON) of a group's, for the container, with
// a reference on it; null when it cannot be made.
CButton* NewContainerButton(ULONG ulPropTag, CABContainer* pContainer);

class CABContainer final : public IABContainer, public ABOpenContainer {
 public:
  // Takes references to the logon and to its session (null after Logoff).
  CABContainer(CABLogon* pLogon, const ABEntryID& entryID);
  CABContainer(const CABContainer&) = delete;
  CABContainer& operator=(const CABContainer&) = delete;

  // Reads a telebook's or group's record from the server unless it is
  // loaded, then sets the properties of the kind.
  HRESULT Init();
  // The record of a server list, without a server call.
  HRESULT Init(const o_tebu& record);
  HRESULT Init(const o_tgroup& record);
  // Destroys a container nobody holds (its Init failed, or it was a
  // temporary one).
  void Destroy();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT SaveChanges(ULONG ulFlags) override;
  HRESULT OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                       LPUNKNOWN* lppUnk) override;
  ZT_DECLARE_FORWARDED_PROP_CALLS()

  HRESULT GetContentsTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
  HRESULT GetHierarchyTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
  HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags, ULONG* lpulObjType,
                    LPUNKNOWN* lppUnk) override;
  HRESULT SetSearchCriteria(LPSRestriction lpRestriction, LPENTRYLIST lpContainerList, ULONG ulSearchFlags) override;
  HRESULT GetSearchCriteria(ULONG ulFlags, LPSRestriction* lppRestriction, LPENTRYLIST* lppContainerList,
                            ULONG* lpulSearchState) override;
  HRESULT CreateEntry(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulCreateFlags,
                      LPMAPIPROP* lppMAPIPropEntry) override;
  HRESULT CopyEntries(LPENTRYLIST lpEntries, ULONG ulUIParam, LPMAPIPROGRESS lpProgress, ULONG ulFlags) override;
  HRESULT DeleteEntries(LPENTRYLIST lpEntries, ULONG ulFlags) override;
  HRESULT ResolveNames(LPSPropTagArray lpPropTagArray, ULONG ulFlags, LPADRLIST lpAdrList,
                       LPFlagList lpFlagList) override;

  // The logon's view of an open container.
  LPMAPIPROP Prop() override { return this; }
  bool AddRefIfAlive() override;
  HRESULT ReplaceEntryRow(LPENTRYID lpEntryID, LPMAPIPROP lpObject) override {
    return NotifyEntryChange(lpEntryID, lpObject);
  }
  HRESULT DeleteEntryRow(LPENTRYID lpEntryID) override { return NotifyEntryDelete(lpEntryID); }

  // The row of an entry (contents) or a container (hierarchy) added or
  // replaced by the object's properties, or removed; S_OK when the table
  // is not built.
  HRESULT NotifyEntryChange(LPENTRYID lpEntryID, LPMAPIPROP lpObject);
  HRESULT NotifyEntryDelete(LPENTRYID lpEntryID);

  // The member dialog of a group (the address dialog over the telebooks);
  // its choice is kept in the contents table until SaveChanges, and a
  // failure part way leaves the marks as they were.
  HRESULT DoMemberDialog(ULONG ulUIParam);

  ULONG Kind() const { return ABKind(m_eid); }
  const ABEntryID& EntryID() const { return m_eid; }

 private:
  ~CABContainer();

  HRESULT LoadRecord();
  HRESULT SetContainerProps();
  HRESULT CreateHTbl();
  HRESULT CreateCTbl();
  HRESULT CreateOneOffTbl();
  HRESULT FillTelebooks();
  HRESULT FillGroups();
  HRESULT FillEntries();
  HRESULT FillMembers();
  // A row of the table: PR_INSTANCE_KEY = the entry id, then (contents
  // rows) PR_ZT_REMOVED = FALSE, then the object's own properties.
  HRESULT AddABProps(const ABEntryID& entryID, LPMAPIPROP lpContainer);
  HRESULT AddEntryProps(const ABEntryID& entryID, LPMAPIPROP lpObject);
  HRESULT SaveMemberList();
  // The details pages of the kind.
  HRESULT DetailsTable(LPMAPITABLE* lppTable);
  HRESULT ResolveOne(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ADRENTRY* entry, const std::string& number,
                     const std::string& name);
  // The session's server name and user in front of a request.
  template <class Request>
  void Address(Request* request) const {
    std::memcpy(request->host, m_pSession->m_szServer, sizeof request->host);
    std::memcpy(request->user, m_pSession->m_szUser, sizeof request->user);
  }
  RpcClient* Client() const { return m_pSession ? m_pSession->m_pClient : nullptr; }

  ULONG m_cRef = 0;
  bool m_fDying = false;
  std::mutex m_csRef;  // the count only: the logon's lookups take it under their own lock
  std::recursive_mutex m_cs;
  CMyPropData* m_lpPropData = nullptr;
  LPMAPISUP m_lpSupport;
  CABLogon* m_pLogon;
  CSession* m_pSession;
  ABEntryID m_eid;
  LPTABLEDATA m_lpHierTable = nullptr;
  LPTABLEDATA m_lpContTable = nullptr;
  LPTABLEDATA m_lpOneOffTable = nullptr;
  o_tebu m_tebu{};
  o_tgroup m_tgroup{};
  BOOL m_fLoaded = FALSE;
  BOOL m_fNew = FALSE;
};

#endif
