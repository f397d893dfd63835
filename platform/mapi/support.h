// The support object MAPI hands each provider logon (and each ServiceEntry
// call): memory routines, profile sections, the status row, notifications,
// one-off entry ids and the routing of entry ids to the logon that
// registered their uid. What needs a session goes to its host; a support
// object without one (ServiceEntry's) answers those members
// MAPI_E_NO_SUPPORT, as it does every member not built here.
#ifndef ZT_PLATFORM_MAPI_SUPPORT_H
#define ZT_PLATFORM_MAPI_SUPPORT_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/mapi/mapi_spi.h"

namespace zt::mapi {

class __attribute__((visibility("hidden"))) SupportObject;  // the library's own

// What a session does for its support objects.
class SupportHost {
 public:
  virtual NotificationHub& Hub() = 0;
  virtual HRESULT ModifyStatusRow(SupportObject* from, ULONG cValues, LPSPropValue values,
                                  ULONG flags) = 0;
  virtual HRESULT SetProviderUid(SupportObject* from, const MAPIUID& uid) = 0;
  // Opens or compares an entry id whose uid a logon registered;
  // MAPI_E_UNKNOWN_ENTRYID when none did.
  virtual HRESULT OpenRegisteredEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface,
                                      ULONG ulFlags, ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
  virtual HRESULT CompareRegisteredEntries(ULONG cb1, LPENTRYID id1, ULONG cb2, LPENTRYID id2,
                                           ULONG ulFlags, ULONG* lpulResult) = 0;
  virtual HRESULT StatusRecips(SupportObject* from, LPMESSAGE lpMessage, LPADRLIST lpRecipList) = 0;
  // Hands the recipients to each logon whose registered uid one of their
  // entry ids carries; S_OK when none does.
  virtual HRESULT PrepareRegisteredRecips(ULONG ulFlags, LPSPropTagArray lpPropTagArray,
                                          LPADRLIST lpRecipList) = 0;
  // The root container of the address-book logon that registered the id's
  // uid; with no id, of the logon the support object belongs to. A host
  // without address books answers MAPI_E_NO_SUPPORT.
  virtual HRESULT OpenAddressBookRoot(SupportObject* from, ULONG cbEntryID, LPENTRYID lpEntryID,
                                      ULONG* lpulObjType, LPUNKNOWN* lppUnk) {
    (void)from, (void)cbEntryID, (void)lpEntryID, (void)lpulObjType, (void)lppUnk;
    return MAPI_E_NO_SUPPORT;
  }

 protected:
  ~SupportHost() = default;
};

struct SupportScope {
  std::string profile;
  MAPIUID service{};
  MAPIUID provider{};   // zero for the ServiceEntry's object
  bool hasProvider = false;
};

// A new support object (one reference) in *out; host may be null.
HRESULT CreateSupportObject(const SupportScope& scope, SupportHost* host, SupportObject** out);
IMAPISupport* AsSupport(SupportObject* support);
// Cuts the object from its host (the session is ending); members that need
// the host then answer MAPI_E_NO_SUPPORT.
void DetachSupport(SupportObject* support);
const SupportScope& ScopeOf(SupportObject* support);

// OpenEntry and CompareEntryIDs as the session and support objects answer
// them: one-offs here, ids with a registered uid through host (may be null).
HRESULT OpenEntryThrough(SupportHost* host, ULONG cbEntryID, LPENTRYID lpEntryID,
                         LPCIID lpInterface, ULONG ulFlags, ULONG* lpulObjType, LPUNKNOWN* lppUnk);
HRESULT CompareEntryIdsThrough(SupportHost* host, ULONG cb1, LPENTRYID id1, ULONG cb2,
                               LPENTRYID id2, ULONG ulFlags, ULONG* lpulResult);

// What every support object's DoConfigPropsheet runs: the sheet of
// platform/mapi/sheet, which puts itself here when it is loaded. Without
// one the member answers MAPI_E_NO_SUPPORT.
using ConfigSheetRunner = HRESULT (*)(ULONG ulUIParam, ULONG ulFlags, LPSTR lpszTitle,
                                      LPMAPITABLE lpDisplayTable, LPMAPIPROP lpConfigData,
                                      ULONG ulTopPage);
void SetConfigSheetRunner(ConfigSheetRunner runner);

// What every support object's Address runs: the address dialog, which a
// windowed library puts here when it is loaded. Without one the member
// answers MAPI_E_NO_SUPPORT.
using AddressDialogRunner = HRESULT (*)(IMAPISupport* lpSupport, ULONG* lpulUIParam, LPADRPARM lpAdrParms,
                                        LPADRLIST* lppAdrList);
void SetAddressDialogRunner(AddressDialogRunner runner);
// What the address dialog browses: the root container of the address book
// that made the entry id (none: of the support object's own logon), through
// the support object's host. MAPI_E_NO_SUPPORT for a support object without
// one, or one not made here.
HRESULT OpenAddressBookRoot(IMAPISupport* lpSupport, ULONG cbEntryID, LPENTRYID lpEntryID, ULONG* lpulObjType,
                            LPUNKNOWN* lppUnk);

// A button on a sheet's page ends the sheet as its Cancel button would,
// with the page window its Activate was given: the sheet library answers,
// and without it nothing happens.
using SheetCanceller = void (*)(ULONG ulUIParam);
void SetSheetCanceller(SheetCanceller canceller);
void CancelSheetOf(ULONG ulUIParam);

// Entry ids carry flags (4 bytes) then the uid of the provider that made
// them; MAPI_E_INVALID_ENTRYID for an id too short to hold both.
HRESULT EntryIdUid(ULONG cbEntryID, const ENTRYID* lpEntryID, MAPIUID* uid);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
