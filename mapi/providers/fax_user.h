// A telebook entry (a fax or telex number with a name) as the address
// book's mail user: read from the server once, shown as properties, edited
// on its details page and written back when saved, after which the logon
// has the open telebook replace the entry's row.
#ifndef ZT_MAPI_PROVIDERS_FAX_USER_H
#define ZT_MAPI_PROVIDERS_FAX_USER_H

#include <mutex>

#include "common/xdr/telebook_records.h"
#include "mapi/providers/ab_entry_id.h"
#include "mapi/providers/prop_forward.h"
#include "mapi/providers/prop_store.h"
#include "mapi/providers/recipients.h"
#include "mapi/providers/session.h"
#include "platform/mapi/display_table.h"
#include "platform/mapi/mapi_interfaces.h"

inline constexpr ULONG PR_ZT_NUMBER = 0x4101001E;
inline constexpr ULONG PR_ZT_ENTRY_COMMENT = 0x4102001E;
inline constexpr ULONG PR_ZT_NET_TYPE = 0x41030003;
inline constexpr ULONG PR_ZT_INTERNAL = 0x41040003;
inline constexpr ULONG PR_ZT_NEW_ENTRY = 0x6651000B;

// The address type of the telebook entries and server groups.
inline constexpr const char* kZentraAddressType = "ZENTRA";

class CABLogon;

class CFaxUser final : public IMailUser {
 public:
  // Takes a reference to the logon and to its session (which it must have).
  CFaxUser(CABLogon* pLogon, const ABEntryID& entryID);
  CFaxUser(const CFaxUser&) = delete;
  CFaxUser& operator=(const CFaxUser&) = delete;

  // Reads the entry from the server unless the record is loaded, then sets
  // the properties.
  HRESULT Init();
  // The record of a telebook's list, without a server call.
  HRESULT InitFromRecord(const o_tebul& record);
  // Destroys an object nobody holds (its Init failed).
  void Destroy() { delete this; }

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // Writes the entry; a value too long for its field is refused
  // (MAPI_E_INVALID_PARAMETER) and nothing is written.
  HRESULT SaveChanges(ULONG ulFlags) override;
  // PR_DETAILS_TABLE is the details page; the rest is the store's.
  HRESULT OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                       LPUNKNOWN* lppUnk) override;
  ZT_DECLARE_FORWARDED_PROP_CALLS()

 private:
  ~CFaxUser();
  HRESULT LoadRecord();
  HRESULT SetEntryProps();

  ULONG m_cRef = 0;
  std::mutex m_cs;
  CMyPropData* m_lpPropData = nullptr;
  CABLogon* m_pLogon;
  CSession* m_pSession;
  ABEntryID m_EntryID;
  o_tebul m_Record{};
  BOOL m_fLoaded = FALSE;
  BOOL m_fNew = FALSE;
};

// The details page of an entry over the module's template.
HRESULT BuildTebulDTable(HINSTANCE hInstance, LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData);
// Every data control of the page editable and set at once, or read-only
// with fReadOnly.
void SetTebulEditable(BOOL fReadOnly);

#endif
