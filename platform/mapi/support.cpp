/*
 * Implements the support object that providers call back into, and the entry id routing it uses. A
 * call is answered in one of three ways: here, from the profile and one-off helpers; by the
 * session, through the SupportHost pointer; or by a dialog function that another library has
 * registered in one of the global slots. Entry ids are routed by the uid they carry: one-offs are
 * handled on the spot and the others go to the host. DetachSupport clears the host pointer when
 * the session ends, after which the members that need a session fail with MAPI_E_NO_SUPPORT or,
 * for entry ids, MAPI_E_UNKNOWN_ENTRYID.
 */
#include "platform/mapi/support.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/com/com_object.h"
#include "platform/mapi/profile_section.h"
#include "platform/mapi/profile_store.h"

namespace zt::mapi {

// The uid takes 16 bytes after the 4 flag bytes, so an id of 19 bytes is refused and one of 20 is
// enough. On failure uid is left unset, so callers must test the result before using it; uid
// itself must not be null.
HRESULT EntryIdUid(ULONG cbEntryID, const ENTRYID* lpEntryID, MAPIUID* uid) {
  if (lpEntryID == nullptr || cbEntryID < 4 + sizeof(MAPIUID)) return MAPI_E_INVALID_ENTRYID;
  std::memcpy(uid->ab, lpEntryID->ab, sizeof uid->ab);
  return S_OK;
}

namespace {

// These slots stay null until a library registers its function. Callers load a slot once into a
// local, so that the pointer they test is the one they call even if it is replaced meanwhile.
std::atomic<ConfigSheetRunner> gConfigSheet{nullptr};
std::atomic<SheetCanceller> gSheetCanceller{nullptr};
std::atomic<AddressDialogRunner> gAddressDialog{nullptr};

// Whether uid is the section of another service of the profile or of one of
// its providers: a provider reads its own settings, never another's.
bool ForeignSection(const SupportScope& scope, const MAPIUID& uid) {
  PropList props;
  // A section that cannot be read is not reported as foreign; the caller's own open then gives the
  // result.
  if (FAILED(ReadSection(scope.profile, uid, &props))) return false;
  const SPropValue* service = props.Find(PR_SERVICE_UID);
  // A section without PR_SERVICE_UID is not tied to a service, so it does not count as foreign.
  if (service == nullptr) return false;
  // The size is tested first so that memcmp cannot run past a shorter value; a value of the wrong
  // size counts as another service's.
  return service->Value.bin.cb != sizeof(MAPIUID) ||
         std::memcmp(service->Value.bin.lpb, scope.service.ab, sizeof(MAPIUID)) != 0;
}

}  // namespace

// Two ids are equal only if their uids match and then whoever made them agrees. The result is
// FALSE from the start, so ids with different uids return S_OK with FALSE and never reach the
// host.
HRESULT CompareEntryIdsThrough(SupportHost* host, ULONG cb1, LPENTRYID id1, ULONG cb2,
                               LPENTRYID id2, ULONG flags, ULONG* result) {
  if (result == nullptr) return MAPI_E_INVALID_PARAMETER;
  *result = FALSE;
  MAPIUID uid1, uid2;
  if (FAILED(EntryIdUid(cb1, id1, &uid1)) || FAILED(EntryIdUid(cb2, id2, &uid2)))
    return MAPI_E_INVALID_ENTRYID;
  if (!SameUid(uid1, uid2)) return S_OK;  // made by different providers
  // One-offs carry their whole address in the id, so they are compared by content and need no
  // host. Case is ignored, so the types "SMTP" and "smtp" match, and the display name plays no
  // part.
  if (SameUid(uid1, MUIDOOP)) {
    OneOff a, b;
    if (FAILED(ParseOneOffEntryId(cb1, id1, &a)) || FAILED(ParseOneOffEntryId(cb2, id2, &b)))
      return MAPI_E_INVALID_ENTRYID;
    *result = CompareIgnoreCase(a.addressType.c_str(), b.addressType.c_str()) == 0 &&
              CompareIgnoreCase(a.address.c_str(), b.address.c_str()) == 0;
    return S_OK;
  }
  if (host == nullptr) return MAPI_E_UNKNOWN_ENTRYID;
  return host->CompareRegisteredEntries(cb1, id1, cb2, id2, flags, result);
}

// Opens a one-off directly and passes any other id to the host. For a one-off, the type is written
// only once the requested interface has been obtained, while the object pointer is cleared before
// any work starts.
HRESULT OpenEntryThrough(SupportHost* host, ULONG cb, LPENTRYID id, LPCIID iid, ULONG flags,
                         ULONG* type, LPUNKNOWN* unk) {
  if (unk == nullptr || type == nullptr) return MAPI_E_INVALID_PARAMETER;
  *unk = nullptr;
  MAPIUID uid;
  if (HRESULT hr = EntryIdUid(cb, id, &uid); FAILED(hr)) return hr;
  if (SameUid(uid, MUIDOOP)) {
    LPMAPIPROP user = nullptr;
    if (HRESULT hr = OpenOneOffMailUser(cb, id, &user); FAILED(hr)) return hr;
    // A mail user adds no member to IMAPIProp: the one-off's answers for it.
    const IID& wanted = iid == nullptr || IsEqualIID(*iid, IID_IMailUser) ? IID_IMAPIProp : *iid;
    HRESULT hr = user->QueryInterface(wanted, reinterpret_cast<void**>(unk));
    // A successful query holds its own reference for the caller, so the one from opening is
    // dropped either way; on failure this leaves none behind.
    user->Release();
    if (FAILED(hr)) return hr;
    *type = MAPI_MAILUSER;
    return S_OK;
  }
  if (host == nullptr) return MAPI_E_UNKNOWN_ENTRYID;
  return host->OpenRegisteredEntry(cb, id, iid, flags, type, unk);
}

// One provider's or service's view of MAPI. Its scope is fixed at construction and decides which
// profile sections it may open and whether calls that need a provider are allowed; its host may
// vanish during its life, so each member that needs it fetches it through Host() and tests for
// null.
class __attribute__((visibility("hidden"))) SupportObject final
    : public zt::com::ComObject<SupportObject, IMAPISupport> {
 public:
  SupportObject(SupportScope scope, SupportHost* host) : scope_(std::move(scope)), host_(host) {}

  const SupportScope& Scope() const { return scope_; }
  void Detach() {
    std::lock_guard<std::mutex> hold(mutex_);
    host_ = nullptr;
  }

  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* lppMAPIError) override {
    // Success with a null error pointer tells the caller that there are no further details.
    if (lppMAPIError == nullptr) return MAPI_E_INVALID_PARAMETER;
    *lppMAPIError = nullptr;
    return S_OK;
  }
  HRESULT GetMemAllocRoutines(LPALLOCATEBUFFER* buffer, LPALLOCATEMORE* more,
                              LPFREEBUFFER* free) override {
    // Each output is optional. These are the global MAPI routines, so a buffer a provider
    // allocates through them can be freed with MAPIFreeBuffer elsewhere.
    if (buffer) *buffer = MAPIAllocateBuffer;
    if (more) *more = MAPIAllocateMore;
    if (free) *free = MAPIFreeBuffer;
    return S_OK;
  }
  HRESULT Subscribe(LPNOTIFKEY key, ULONG mask, ULONG, LPMAPIADVISESINK sink,
                    ULONG* connection) override {
    if (key == nullptr || sink == nullptr || connection == nullptr) return MAPI_E_INVALID_PARAMETER;
    SupportHost* host = Host();
    return host ? host->Hub().Subscribe(key, mask, sink, connection) : MAPI_E_NO_SUPPORT;
  }
  HRESULT Unsubscribe(ULONG connection) override {
    SupportHost* host = Host();
    return host ? host->Hub().Unsubscribe(connection) : MAPI_E_NO_SUPPORT;
  }
  HRESULT Notify(LPNOTIFKEY key, ULONG count, LPNOTIFICATION notes, ULONG* flags) override {
    // A null array is accepted only with a count of 0.
    if (key == nullptr || (count && notes == nullptr)) return MAPI_E_INVALID_PARAMETER;
    SupportHost* host = Host();
    return host ? host->Hub().Notify(key, count, notes, flags) : MAPI_E_NO_SUPPORT;
  }
  HRESULT ModifyStatusRow(ULONG count, LPSPropValue values, ULONG flags) override {
    if (count == 0 || values == nullptr || (flags & ~STATUS_ROW_UPDATE))
      return MAPI_E_INVALID_PARAMETER;
    SupportHost* host = Host();
    // A status row belongs to a provider, so an object made for a ServiceEntry call is turned away
    // even when it has a host.
    return host && scope_.hasProvider ? host->ModifyStatusRow(this, count, values, flags)
                                      : MAPI_E_NO_SUPPORT;
  }
  HRESULT OpenProfileSection(LPMAPIUID uid, ULONG flags, LPPROFSECT* section) override {
    if (section == nullptr) return MAPI_E_INVALID_PARAMETER;
    *section = nullptr;
    if (flags & ~(MAPI_MODIFY | MAPI_DEFERRED_ERRORS)) return MAPI_E_UNKNOWN_FLAGS;
    // A null uid means the caller's own section: the provider's if there is one, else the
    // service's.
    MAPIUID wanted = uid ? *uid : (scope_.hasProvider ? scope_.provider : scope_.service);
    // The provider uid counts only when hasProvider is set, as it is otherwise just a zero filler.
    // Own sections skip the foreign test, so they open whatever service uid they store.
    bool own = SameUid(wanted, scope_.service) || (scope_.hasProvider && SameUid(wanted, scope_.provider));
    if (!own && ForeignSection(scope_, wanted)) return MAPI_E_NO_ACCESS;
    return OpenStoredSection(scope_.profile, wanted, flags, section);
  }
  HRESULT CreateOneOff(LPSTR name, LPSTR type, LPSTR address, ULONG flags, ULONG* cb,
                       LPENTRYID* id) override {
    return CreateOneOffEntryId(name, type, address, flags, cb, id);
  }
  HRESULT SetProviderUID(LPMAPIUID uid, ULONG flags) override {
    if (uid == nullptr || flags != 0) return MAPI_E_INVALID_PARAMETER;
    SupportHost* host = Host();
    // Registering a uid routes later entry ids to a provider's logon, so an object without a
    // provider cannot do it.
    return host && scope_.hasProvider ? host->SetProviderUid(this, *uid) : MAPI_E_NO_SUPPORT;
  }
  HRESULT CompareEntryIDs(ULONG cb1, LPENTRYID id1, ULONG cb2, LPENTRYID id2, ULONG flags,
                          ULONG* result) override {
    return CompareEntryIdsThrough(Host(), cb1, id1, cb2, id2, flags, result);
  }
  HRESULT OpenEntry(ULONG cb, LPENTRYID id, LPCIID iid, ULONG flags, ULONG* type,
                    LPUNKNOWN* unk) override {
    return OpenEntryThrough(Host(), cb, id, iid, flags, type, unk);
  }
  HRESULT StatusRecips(LPMESSAGE message, LPADRLIST list) override {
    if (message == nullptr || list == nullptr) return MAPI_E_INVALID_PARAMETER;
    SupportHost* host = Host();
    return host ? host->StatusRecips(this, message, list) : MAPI_E_NO_SUPPORT;
  }
  // Not a slot of IMAPISupport: the free function OpenAddressBookRoot reaches it after finding the
  // concrete object.
  HRESULT OpenRoot(ULONG cb, LPENTRYID id, ULONG* type, LPUNKNOWN* unk) {
    SupportHost* host = Host();
    return host ? host->OpenAddressBookRoot(this, cb, id, type, unk) : No();
  }
  HRESULT DoConfigPropsheet(ULONG ui, ULONG flags, LPSTR title, LPMAPITABLE table, LPMAPIPROP props,
                            ULONG top) override {
    // Needs no host, so a sheet can also be shown for a ServiceEntry object or after the session
    // has been detached.
    ConfigSheetRunner runner = gConfigSheet.load();
    return runner ? runner(ui, flags, title, table, props, top) : No();
  }
  HRESULT NewUID(LPMAPIUID uid) override {
    if (uid == nullptr) return MAPI_E_INVALID_PARAMETER;
    *uid = zt::mapi::NewUid();
    return S_OK;
  }

  // Not built here: the address book comes with its own subsystem, the
  // rest no provider of ours calls.
  HRESULT RegisterPreprocessor(LPMAPIUID, LPSTR, LPSTR, LPSTR, LPSTR, ULONG) override { return No(); }
  HRESULT MakeInvalid(ULONG, LPVOID, ULONG, ULONG) override { return No(); }
  HRESULT SpoolerYield(ULONG) override { return No(); }
  HRESULT SpoolerNotify(ULONG, LPVOID) override { return No(); }
  HRESULT OpenTemplateID(ULONG, LPENTRYID, ULONG, LPMAPIPROP, LPCIID, LPMAPIPROP*,
                         LPMAPIPROP) override { return No(); }
  HRESULT GetOneOffTable(ULONG, LPMAPITABLE*) override { return No(); }
  HRESULT Address(ULONG* ui, LPADRPARM parms, LPADRLIST* list) override {
    if (ui == nullptr || parms == nullptr || list == nullptr) return MAPI_E_INVALID_PARAMETER;
    // Unlike its neighbours, this member works once a dialog is registered. The dialog is given
    // this object so that it can pass it to OpenAddressBookRoot.
    AddressDialogRunner runner = gAddressDialog.load();
    return runner ? runner(this, ui, parms, list) : No();
  }
  HRESULT Details(ULONG*, LPFNDISMISS, LPVOID, ULONG, LPENTRYID, LPFNBUTTON, LPVOID, LPSTR,
                  ULONG) override { return No(); }
  HRESULT NewEntry(ULONG, ULONG, ULONG, LPENTRYID, ULONG, LPENTRYID, ULONG*,
                   LPENTRYID*) override { return No(); }
  HRESULT CopyMessages(LPCIID, LPVOID, LPENTRYLIST, LPCIID, LPVOID, ULONG, LPMAPIPROGRESS,
                       ULONG) override { return No(); }
  HRESULT CopyFolder(LPCIID, LPVOID, ULONG, LPENTRYID, LPCIID, LPVOID, LPSTR, ULONG,
                     LPMAPIPROGRESS, ULONG) override { return No(); }
  HRESULT DoCopyTo(LPCIID, LPVOID, ULONG, LPCIID, LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID,
                   LPVOID, ULONG, LPSPropProblemArray*) override { return No(); }
  HRESULT DoCopyProps(LPCIID, LPVOID, LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID,
                      ULONG, LPSPropProblemArray*) override { return No(); }
  HRESULT DoProgressDialog(ULONG, ULONG, LPMAPIPROGRESS*) override { return No(); }
  HRESULT ReadReceipt(ULONG, LPMESSAGE, LPMESSAGE*) override { return No(); }
  HRESULT PrepareSubmit(LPMESSAGE, ULONG*) override { return No(); }
  HRESULT ExpandRecips(LPMESSAGE, ULONG*) override { return No(); }
  HRESULT UpdatePAB(ULONG, LPMESSAGE) override { return No(); }
  HRESULT DoSentMail(ULONG, LPMESSAGE) override { return No(); }
  HRESULT OpenAddressBook(LPCIID, ULONG, LPADRBOOK*) override { return No(); }
  HRESULT Preprocess(ULONG, ULONG, LPENTRYID) override { return No(); }
  HRESULT CompleteMsg(ULONG, ULONG, LPENTRYID) override { return No(); }
  HRESULT StoreLogoffTransport(ULONG*) override { return No(); }
  HRESULT WrapStoreEntryID(ULONG, LPENTRYID, ULONG*, LPENTRYID*) override { return No(); }
  HRESULT ModifyProfile(ULONG) override { return No(); }
  HRESULT IStorageFromStream(LPUNKNOWN, LPCIID, ULONG, LPSTORAGE*) override { return No(); }
  HRESULT GetSvcConfigSupportObj(ULONG, IMAPISupport**) override { return No(); }

 private:
  static HRESULT No() { return MAPI_E_NO_SUPPORT; }
  // Reads the pointer under the lock that Detach takes to clear it. Call it once per operation and
  // keep the result, since a second call may return null.
  SupportHost* Host() {
    std::lock_guard<std::mutex> hold(mutex_);
    return host_;
  }

  SupportScope scope_;
  // Guards host_ only; scope_ does not change after construction and is read without it.
  std::mutex mutex_;
  // Borrowed, not owned: whoever ends the session must call DetachSupport before the host goes
  // away.
  SupportHost* host_;
};

HRESULT CreateSupportObject(const SupportScope& scope, SupportHost* host, SupportObject** out) {
  *out = SupportObject::New(scope, host);
  return *out ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}
// Other files see SupportObject only as a forward declaration, so the conversion to its base has
// to be done here.
IMAPISupport* AsSupport(SupportObject* support) { return support; }
void SetConfigSheetRunner(ConfigSheetRunner runner) { gConfigSheet = runner; }
void SetSheetCanceller(SheetCanceller canceller) { gSheetCanceller = canceller; }
void SetAddressDialogRunner(AddressDialogRunner runner) { gAddressDialog = runner; }
void CancelSheetOf(ULONG ulUIParam) {
  if (SheetCanceller canceller = gSheetCanceller.load()) canceller(ulUIParam);
}
HRESULT OpenAddressBookRoot(IMAPISupport* lpSupport, ULONG cbEntryID, LPENTRYID lpEntryID, ULONG* lpulObjType,
                            LPUNKNOWN* lppUnk) {
  if (lpulObjType == nullptr || lppUnk == nullptr || (cbEntryID != 0 && lpEntryID == nullptr))
    return MAPI_E_INVALID_PARAMETER;
  *lppUnk = nullptr;
  // The caller holds only the public interface, so the cast checks that the object was made here;
  // null or another implementation yields null and MAPI_E_NO_SUPPORT.
  auto* support = dynamic_cast<SupportObject*>(lpSupport);
  return support ? support->OpenRoot(cbEntryID, lpEntryID, lpulObjType, lppUnk) : MAPI_E_NO_SUPPORT;
}
void DetachSupport(SupportObject* support) { support->Detach(); }
// The reference points into the object, so it is valid only while the caller keeps the object
// alive.
const SupportScope& ScopeOf(SupportObject* support) { return support->Scope(); }

}  // namespace zt::mapi
