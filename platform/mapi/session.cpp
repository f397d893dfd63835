/*
 * Logs on to a profile and runs its address-book and transport providers for the life of a
 * session. MAPILogonEx checks the request and calls Session::Start, which loads each provider,
 * logs on to it and keeps it in logons_. Providers call back through the SupportHost methods,
 * where their SupportObject identifies them; the uids they register there decide which address
 * book later gets an entry id. Teardown, reached from Logoff or the destructor, logs everything
 * off before the libraries go. MAPIInitialize has to come first, since logon is refused while its
 * count is zero.
 */
#include "platform/mapi/session.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/mapi/address_book.h"
#include "platform/mapi/param_check.h"
#include "platform/mapi/profile_admin.h"
#include "platform/mapi/profile_section.h"
#include "platform/mapi/profile_services.h"
#include "platform/mapi/profile_store.h"
#include "platform/mapi/property_bag.h"
#include "platform/mapi/provider_library.h"
#include "platform/mapi/support.h"
#include "platform/mapi/transport_harness.h"

namespace zt::mapi {
namespace {

// Counts MAPIInitialize calls not yet undone, so nested users each need their own
// MAPIUninitialize.
std::atomic<int> g_initialized{0};

// A mask for refusing unknown bits; of the flags it lets through, MAPILogonEx acts only on
// MAPI_LOGON_UI.
constexpr ULONG kLogonFlags = 0x000FFFFF | MAPI_UNICODE;

// One provider of the profile with its logon.
struct ProviderLogon {
  StoredProvider info;
  // Has to outlive the interface pointers below, because their code lies in this library. Teardown
  // releases them before the struct is destroyed.
  ProviderLibrary library;
  // This pointer and the four after it are plain and hold references that Teardown gives back;
  // destroying the struct alone would not. Only the pair for the provider's own kind is filled,
  // the other stays null.
  SupportObject* support = nullptr;
  IABProvider* abProvider = nullptr;
  IABLogon* abLogon = nullptr;
  IXPProvider* xpProvider = nullptr;
  IXPLogon* xpLogon = nullptr;
  ULONG xpFlags = 0;  // what TransportLogon answered
  // Filled by SetProviderUid and searched by AddressBookFor to route entry ids.
  std::vector<MAPIUID> uids;
};

// The status table's columns; a row may hold more (a provider's own).
const std::vector<ULONG> kStatusColumns = {
    PR_INSTANCE_KEY,     PR_PROVIDER_UID,     PR_RESOURCE_TYPE,    PR_PROVIDER_DLL_NAME,
    PR_PROVIDER_DISPLAY, PR_DISPLAY_NAME,     PR_STATUS_CODE,      PR_STATUS_STRING,
    PR_RESOURCE_METHODS, PR_RESOURCE_FLAGS,   PR_IDENTITY_DISPLAY};

// The value points at uid's own bytes, so uid has to live as long as the value is used; the
// callers pass the one in the logon's info.
SPropValue Bin(ULONG tag, const MAPIUID& uid) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.bin.cb = sizeof uid;
  v.Value.bin.lpb = const_cast<BYTE*>(uid.ab);
  return v;
}

class __attribute__((visibility("hidden"))) Session final
    : public zt::com::ComObject<Session, IMAPISession>,
      public SupportHost {
 public:
  // Covers a session released without Logoff; after a Logoff, Teardown finds nothing left and
  // returns.
  ~Session() override { Teardown(); }

  // The status table is made before any provider starts, because a provider may already report its
  // status while logging on. On failure the providers started so far stay in logons_, and the
  // caller has to undo them with Logoff.
  HRESULT Start(const std::string& profile, ULONG uiParam, bool ui) {
    profile_ = profile;
    LPSPropTagArray columns = nullptr;
    if (HRESULT hr = MakeTagArray(kStatusColumns, &columns); FAILED(hr)) return hr;
    HRESULT hr = CreateTable(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr,
                             TBLTYPE_DYNAMIC, PR_INSTANCE_KEY, columns, &status_);
    MAPIFreeBuffer(columns);
    if (FAILED(hr)) return hr;
    std::vector<StoredService> services;
    if (FAILED(hr = ReadProfileServices(profile, &services))) return hr;
    // Address books first, then transports, as the mail client's subsystem does.
    for (ULONG kind : {MAPI_AB_PROVIDER, MAPI_TRANSPORT_PROVIDER})
      for (StoredService& service : services)
        for (StoredProvider& provider : service.providers) {
          if (provider.resourceType != kind) continue;
          if (FAILED(hr = StartProvider(service, provider, uiParam, ui))) return hr;
        }
    return S_OK;
  }

  // IMAPISession.
  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* error) override {
    if (error == nullptr) return MAPI_E_INVALID_PARAMETER;
    *error = nullptr;
    // Success with a null error tells the caller that there are no details to show.
    return S_OK;
  }
  HRESULT GetStatusTable(ULONG flags, LPMAPITABLE* table) override {
    if (HRESULT hr = CheckCall(Method::IMAPISession_GetStatusTable, flags, table); FAILED(hr))
      return hr;
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    // Teardown leaves status_ null, so a session that was logged off but not yet released ends up
    // here.
    if (status_ == nullptr) return MAPI_E_END_OF_SESSION;
    return status_->HrGetView(nullptr, nullptr, 0, table);
  }
  HRESULT OpenProfileSection(LPMAPIUID uid, LPCIID iid, ULONG flags, LPPROFSECT* section) override {
    if (HRESULT hr = CheckCall(Method::IMAPISession_OpenProfileSection, flags, uid, section);
        FAILED(hr))
      return hr;
    if (iid && !IsEqualIID(*iid, IID_IProfSect) && !IsEqualIID(*iid, IID_IMAPIProp))
      return MAPI_E_INTERFACE_NOT_SUPPORTED;
    return OpenStoredSection(profile_, *uid, flags, section);
  }
  HRESULT OpenEntry(ULONG cb, LPENTRYID id, LPCIID iid, ULONG flags, ULONG* type,
                    LPUNKNOWN* unk) override {
    return OpenEntryThrough(this, cb, id, iid, flags, type, unk);
  }
  HRESULT CompareEntryIDs(ULONG cb1, LPENTRYID id1, ULONG cb2, LPENTRYID id2, ULONG flags,
                          ULONG* result) override {
    return CompareEntryIdsThrough(this, cb1, id1, cb2, id2, flags, result);
  }
  HRESULT Logoff(ULONG, ULONG flags, ULONG) override {
    if (HRESULT hr = CheckCall(Method::IMAPISession_Logoff, flags); FAILED(hr)) return hr;
    // Ends the logons but not the object, which lives until its last Release. A second Logoff
    // succeeds without doing anything.
    Teardown();
    return S_OK;
  }
  HRESULT GetMsgStoresTable(ULONG, LPMAPITABLE*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT OpenMsgStore(ULONG, ULONG, LPENTRYID, LPCIID, ULONG, LPMDB*) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT OpenAddressBook(ULONG, LPCIID iid, ULONG, LPADRBOOK* book) override {
    if (book == nullptr) return MAPI_E_INVALID_PARAMETER;
    *book = nullptr;
    if (iid && !IsEqualIID(*iid, IID_IAddrBook)) return MAPI_E_INTERFACE_NOT_SUPPORTED;
    return CreateAddressBook(this, static_cast<IMAPISession*>(this), book);
  }
  HRESULT Advise(ULONG, LPENTRYID, ULONG, LPMAPIADVISESINK, ULONG*) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT Unadvise(ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT MessageOptions(ULONG, ULONG, LPSTR, LPMESSAGE) override { return MAPI_E_NO_SUPPORT; }
  HRESULT QueryDefaultMessageOpt(LPSTR, ULONG, ULONG*, LPSPropValue*) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT EnumAdrTypes(ULONG, ULONG*, LPSTR**) override { return MAPI_E_NO_SUPPORT; }
  HRESULT QueryIdentity(ULONG*, LPENTRYID*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT SetDefaultStore(ULONG, ULONG, LPENTRYID) override { return MAPI_E_NO_SUPPORT; }
  HRESULT AdminServices(ULONG flags, LPSERVICEADMIN* admin) override {
    if (admin == nullptr) return MAPI_E_INVALID_PARAMETER;
    if (flags & ~MAPI_UNICODE) return MAPI_E_UNKNOWN_FLAGS;
    return CreateServiceAdmin(profile_, admin);
  }
  HRESULT ShowForm(ULONG, LPMDB, LPVOID, LPCIID, ULONG, LPMESSAGE, ULONG, ULONG, ULONG, ULONG,
                   LPSTR) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT PrepareForm(LPCIID, LPMESSAGE, ULONG*) override { return MAPI_E_NO_SUPPORT; }

  // SupportHost.
  NotificationHub& Hub() override { return hub_; }
  // Merges the given values into the provider's own row, whose key is the provider's uid. With
  // STATUS_ROW_UPDATE it starts from the stored row; without the flag, or when no row is stored
  // yet, it starts from the fixed columns. The merged row is then handed to the table as a whole.
  HRESULT ModifyStatusRow(SupportObject* from, ULONG count, LPSPropValue values,
                          ULONG flags) override {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    ProviderLogon* logon = LogonOf(from);
    if (logon == nullptr || status_ == nullptr) return MAPI_E_NO_SUPPORT;
    SPropValue key = Bin(PR_INSTANCE_KEY, logon->info.uid);
    // The row as it stands, when updating; else the provider's fixed columns.
    std::vector<SPropValue> row;
    LPSRow existing = nullptr;
    // Only the SPropValue structures are copied; their strings and binaries still point into
    // existing.
    if ((flags & STATUS_ROW_UPDATE) && SUCCEEDED(status_->HrQueryRow(&key, &existing, nullptr)))
      row.assign(existing->lpProps, existing->lpProps + existing->cValues);
    if (row.empty()) {
      row.push_back(key);
      row.push_back(Bin(PR_PROVIDER_UID, logon->info.uid));
      SPropValue type{};
      type.ulPropTag = PR_RESOURCE_TYPE;
      type.Value.ul = logon->info.resourceType;
      row.push_back(type);
      if (const SPropValue* dll = logon->info.props.Find(PR_PROVIDER_DLL_NAME)) row.push_back(*dll);
    }
    for (ULONG i = 0; i < count; ++i) {
      // Compares identifiers without types, so a value that arrives with a new type replaces the
      // old column instead of adding a second one.
      auto same = [&](const SPropValue& v) { return PROP_ID(v.ulPropTag) == PROP_ID(values[i].ulPropTag); };
      auto it = std::find_if(row.begin(), row.end(), same);
      if (it != row.end()) *it = values[i];
      else row.push_back(values[i]);
    }
    SRow r{0, static_cast<ULONG>(row.size()), row.data()};
    HRESULT hr = status_->HrModifyRow(&r);
    // Freed only after HrModifyRow, as row has pointed into this memory until then. The values and
    // the row are separate blocks.
    if (existing) {
      MAPIFreeBuffer(existing->lpProps);
      MAPIFreeBuffer(existing);
    }
    return hr;
  }
  // Keeps each uid with one logon, so that routing by uid has a single answer. Registering a uid
  // again from the same provider succeeds without a second entry; one held by another provider
  // gives MAPI_E_NO_ACCESS.
  HRESULT SetProviderUid(SupportObject* from, const MAPIUID& uid) override {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    ProviderLogon* logon = LogonOf(from);
    if (logon == nullptr) return MAPI_E_NO_SUPPORT;
    if (SameUid(uid, MUIDOOP)) return MAPI_E_INVALID_PARAMETER;  // one-offs stay ours
    for (auto& other : logons_)
      for (const MAPIUID& held : other->uids)
        if (SameUid(held, uid)) return other.get() == logon ? S_OK : MAPI_E_NO_ACCESS;
    logon->uids.push_back(uid);
    return S_OK;
  }
  HRESULT OpenRegisteredEntry(ULONG cb, LPENTRYID id, LPCIID iid, ULONG flags, ULONG* type,
                              LPUNKNOWN* unk) override {
    IABLogon* logon = AddressBookFor(cb, id);
    if (logon == nullptr) return MAPI_E_UNKNOWN_ENTRYID;
    // AddressBookFor gave up its lock on returning, and the reference it added keeps the logon
    // alive during the call even if another thread logs the session off.
    HRESULT hr = logon->OpenEntry(cb, id, iid, flags, type, unk);
    logon->Release();
    return hr;
  }
  HRESULT CompareRegisteredEntries(ULONG cb1, LPENTRYID id1, ULONG cb2, LPENTRYID id2, ULONG flags,
                                   ULONG* result) override {
    // Only the first id chooses the provider, which is then handed both.
    IABLogon* logon = AddressBookFor(cb1, id1);
    if (logon == nullptr) return MAPI_E_UNKNOWN_ENTRYID;
    HRESULT hr = logon->CompareEntryIDs(cb1, id1, cb2, id2, flags, result);
    logon->Release();
    return hr;
  }
  HRESULT StatusRecips(SupportObject*, LPMESSAGE message, LPADRLIST recipients) override {
    return harness_.StatusRecips(message, recipients);
  }
  HRESULT PrepareRegisteredRecips(ULONG flags, LPSPropTagArray tags, LPADRLIST recipients) override {
    // Each logon once, in the order its recipients come; it skips the others.
    std::vector<IABLogon*> books;
    for (ULONG i = 0; i < recipients->cEntries; ++i) {
      const ADRENTRY& entry = recipients->aEntries[i];
      const SPropValue* id = PpropFindProp(entry.rgPropVals, entry.cValues, PR_ENTRYID);
      // A recipient without an entry id belongs to no address book that could be asked, so it is
      // passed over.
      if (id == nullptr) continue;
      IABLogon* logon = AddressBookFor(id->Value.bin.cb, reinterpret_cast<LPENTRYID>(id->Value.bin.lpb));
      if (logon == nullptr) continue;
      // books holds one reference for each logon in it. For recipients of A, B and A again, the
      // third lookup adds a second reference to A, which is dropped at once.
      if (std::find(books.begin(), books.end(), logon) == books.end()) books.push_back(logon);
      else logon->Release();
    }
    HRESULT hr = S_OK;
    for (IABLogon* logon : books) {
      // After a failure the remaining logons are not asked, but the loop goes on to release their
      // references.
      if (SUCCEEDED(hr)) hr = logon->PrepareRecips(flags, tags, recipients);
      logon->Release();
    }
    return hr;
  }
  HRESULT OpenAddressBookRoot(SupportObject* from, ULONG cb, LPENTRYID id, ULONG* type, LPUNKNOWN* unk) override {
    // An id selects the logon that registered its uid; without one, the calling provider's own
    // logon is meant.
    IABLogon* logon = cb ? AddressBookFor(cb, id) : OwnAddressBook(from);
    if (logon == nullptr) return cb ? MAPI_E_UNKNOWN_ENTRYID : MAPI_E_NO_SUPPORT;
    // The id served only to find the logon: an empty entry id asks the provider for its root
    // container.
    HRESULT hr = logon->OpenEntry(0, nullptr, nullptr, 0, type, unk);
    logon->Release();
    return hr;
  }
  TransportHarness& Harness() { return harness_; }

 private:
  // Loads the library, makes the support object and files the logon before any provider code runs.
  // Calls the provider makes during its init or logon therefore find their ProviderLogon, and
  // Teardown can clean up after a start that fails halfway.
  HRESULT StartProvider(const StoredService& service, StoredProvider& provider, ULONG uiParam,
                        bool ui) {
    auto logon = std::make_unique<ProviderLogon>();
    // A provider that names no DLL of its own lives in that of its service.
    std::string dll = provider.dllName.empty() ? service.dllName : provider.dllName;
    if (HRESULT hr = ProviderLibrary::Load(dll, &logon->library); FAILED(hr)) return hr;
    SupportScope scope{profile_, service.uid, provider.uid, true};
    if (HRESULT hr = CreateSupportObject(scope, this, &logon->support); FAILED(hr)) return hr;
    // Moved only now, as the DLL name and uid were still read from provider above; from here on
    // the data is in raw->info.
    logon->info = std::move(provider);
    // Stays valid after the move into logons_: the vector holds pointers, so its growth does not
    // shift the ProviderLogon itself.
    ProviderLogon* raw = logon.get();
    {
      std::lock_guard<std::recursive_mutex> hold(mutex_);
      logons_.push_back(std::move(logon));
    }
    ULONG version = 0;
    LPSTR name = const_cast<LPSTR>(profile_.c_str());
    LPMAPIERROR error = nullptr;
    HRESULT hr;
    if (raw->info.resourceType == MAPI_AB_PROVIDER) {
      auto* init = reinterpret_cast<ABPROVIDERINIT*>(raw->library.Symbol("ABProviderInit"));
      // Returning here or below leaves the entry in logons_ with some pointers null, which
      // Teardown tests one by one.
      if (init == nullptr) return MAPI_E_NOT_FOUND;
      hr = init(raw->library.Handle(), nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer,
                0, CURRENT_SPI_VERSION, &version, &raw->abProvider);
      if (FAILED(hr)) return hr;
      // An init that reports success without giving an object is caught here, before the pointer
      // is used for Logon.
      if (raw->abProvider == nullptr) return MAPI_E_CALL_FAILED;
      ULONG cbSecurity = 0;
      LPBYTE security = nullptr;
      hr = raw->abProvider->Logon(AsSupport(raw->support), uiParam, name, ui ? 0 : AB_NO_DIALOG,
                                  &cbSecurity, &security, &error, &raw->abLogon);
      // The security data the provider hands back is not kept, only freed.
      MAPIFreeBuffer(security);
    } else {
      auto* init = reinterpret_cast<XPPROVIDERINIT*>(raw->library.Symbol("XPProviderInit"));
      if (init == nullptr) return MAPI_E_NOT_FOUND;
      hr = init(raw->library.Handle(), nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer,
                0, CURRENT_SPI_VERSION, &version, &raw->xpProvider);
      if (FAILED(hr)) return hr;
      if (raw->xpProvider == nullptr) return MAPI_E_CALL_FAILED;
      // Goes in as the wish for no dialogs and comes back as the provider's answer, which is what
      // AddTransport receives.
      raw->xpFlags = ui ? 0 : LOGON_NO_DIALOG;
      hr = raw->xpProvider->TransportLogon(AsSupport(raw->support), uiParam, name, &raw->xpFlags,
                                           &error, &raw->xpLogon);
      if (SUCCEEDED(hr) && raw->xpLogon) {
        // Both directions are announced to the transport before the harness gets hold of it;
        // Teardown sends the matching end notice.
        ULONG begin = NOTIFY_BEGIN_INBOUND | NOTIFY_BEGIN_OUTBOUND;
        raw->xpLogon->TransportNotify(&begin, nullptr);
        harness_.AddTransport(raw->xpLogon, raw->xpFlags, AsSupport(raw->support));
      }
    }
    MAPIFreeBuffer(error);
    // A logon that claims success without a logon object counts as failed. Testing both pointers
    // suits either branch, since only one of them can be set.
    if (SUCCEEDED(hr) && raw->abLogon == nullptr && raw->xpLogon == nullptr) hr = MAPI_E_CALL_FAILED;
    return hr;
  }

  // The callers hold mutex_, which keeps the returned pointer from being taken away by Teardown
  // while they use it.
  ProviderLogon* LogonOf(SupportObject* support) {
    for (auto& logon : logons_)
      if (logon->support == support) return logon.get();
    return nullptr;
  }

  // The address-book logon that registered the id's uid, with a reference.
  IABLogon* AddressBookFor(ULONG cb, LPENTRYID id) {
    MAPIUID uid;
    // An id from which no uid can be read belongs to no provider; the callers report it like an
    // unregistered one.
    if (FAILED(EntryIdUid(cb, id, &uid))) return nullptr;
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    for (auto& logon : logons_)
      for (const MAPIUID& held : logon->uids)
        if (SameUid(held, uid) && logon->abLogon) {
          // Added while the lock is held. Teardown must take the same lock to remove the logons,
          // so it cannot release the last reference between the search and this line.
          logon->abLogon->AddRef();
          return logon->abLogon;
        }
    return nullptr;
  }

  // The address-book logon of the support object, with a reference.
  IABLogon* OwnAddressBook(SupportObject* support) {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    ProviderLogon* logon = LogonOf(support);
    if (logon == nullptr || logon->abLogon == nullptr) return nullptr;
    logon->abLogon->AddRef();
    return logon->abLogon;
  }

  // Moves the logons out under the lock and then calls the providers without it, so that provider
  // code cannot stall other threads waiting for the session. The order runs from users to what
  // they use: transport logons, address-book logons, provider objects, support objects, and the
  // libraries last.
  void Teardown() {
    std::vector<std::unique_ptr<ProviderLogon>> logons;
    {
      std::lock_guard<std::recursive_mutex> hold(mutex_);
      // A provider that calls back while logging off finds no logon of its
      // own and is answered MAPI_E_NO_SUPPORT.
      logons.swap(logons_);
    }
    // True on a repeated call, and also when Start failed before it had a status table.
    if (logons.empty() && status_ == nullptr) return;
    // The harness was given the transport logons and support objects, so it is cleared before they
    // are released.
    harness_.Clear();
    for (auto& l : logons)
      if (l->xpLogon) {
        ULONG end = NOTIFY_END_INBOUND | NOTIFY_END_OUTBOUND;
        l->xpLogon->TransportNotify(&end, nullptr);
        l->xpLogon->TransportLogoff(0);
        l->xpLogon->Release();
        l->xpLogon = nullptr;
      }
    for (auto& l : logons)
      if (l->abLogon) {
        l->abLogon->Logoff(0);
        l->abLogon->Release();
        l->abLogon = nullptr;
      }
    // Providers are shut down in a loop of their own, after all logons of both kinds have ended.
    for (auto& l : logons) {
      ULONG flags = 0;
      if (l->abProvider) {
        l->abProvider->Shutdown(&flags);
        l->abProvider->Release();
      }
      if (l->xpProvider) {
        l->xpProvider->Shutdown(&flags);
        l->xpProvider->Release();
      }
      l->abProvider = nullptr;
      l->xpProvider = nullptr;
    }
    // Flushed while the support objects and provider libraries still exist.
    hub_.Flush();
    for (auto& l : logons) {
      // Detached first, because the Release below need not be the last: a provider may still hold
      // a reference to its support object.
      DetachSupport(l->support);
      AsSupport(l->support)->Release();
    }
    logons.clear();  // the libraries go with their last user
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    if (status_) status_->Release();
    status_ = nullptr;
  }

  std::string profile_;
  // Recursive, so a call that comes back into the session on the same thread while a method holds
  // the lock does not block itself.
  std::recursive_mutex mutex_;
  std::vector<std::unique_ptr<ProviderLogon>> logons_;
  LPTABLEDATA status_ = nullptr;
  NotificationHub hub_;
  TransportHarness harness_;
};

}  // namespace

// Like the functions after it, this reaches Session by dynamic_cast, which gives null for a null
// pointer or another implementation of IMAPISession; the call then does nothing.
void FlushSessionNotifications(LPMAPISESSION session) {
  if (auto* s = dynamic_cast<Session*>(session)) s->Hub().Flush();
}

HRESULT CreateOutgoingMessage(LPMAPISESSION session, LPMESSAGE* message) {
  auto* s = dynamic_cast<Session*>(session);
  return s ? s->Harness().CreateOutgoing(message) : MAPI_E_INVALID_PARAMETER;
}

std::vector<LPMESSAGE> FolderMessages(LPMAPISESSION session, Folder folder) {
  auto* s = dynamic_cast<Session*>(session);
  // A session of another kind gives an empty list, which looks the same as an empty folder.
  return s ? s->Harness().Messages(folder) : std::vector<LPMESSAGE>{};
}

void RunTransportPass(LPMAPISESSION session) {
  if (auto* s = dynamic_cast<Session*>(session)) s->Harness().RunPass();
}

HRESULT OpenRecipientOptions(LPMAPISESSION session, const char* addressType, LPMAPIPROP source,
                             LPMAPIPROP* wrapped) {
  auto* s = dynamic_cast<Session*>(session);
  if (s == nullptr || addressType == nullptr) return MAPI_E_INVALID_PARAMETER;
  return s->Harness().OpenRecipientOptions(addressType, source, wrapped);
}

}  // namespace zt::mapi

HRESULT MAPIInitialize(LPVOID) {
  ++zt::mapi::g_initialized;
  return S_OK;
}

void MAPIUninitialize() {
  // An unmatched call leaves the count at 0; a count of -1 would pass the test for zero in
  // MAPILogonEx.
  if (zt::mapi::g_initialized > 0) --zt::mapi::g_initialized;
}

HRESULT MAPILogonEx(ULONG ulUIParam, LPSTR lpszProfileName, LPSTR, ULONG ulFlags,
                    LPMAPISESSION* lppSession) {
  if (lppSession == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppSession = nullptr;
  if (ulFlags & ~zt::mapi::kLogonFlags) return MAPI_E_UNKNOWN_FLAGS;
  if (zt::mapi::g_initialized == 0) return MAPI_E_NOT_INITIALIZED;
  // A null or empty name both ask for the default profile. If there is no default either, the
  // logon fails just below.
  std::string profile = lpszProfileName && *lpszProfileName ? lpszProfileName
                                                            : zt::mapi::DefaultProfileName();
  if (profile.empty()) return MAPI_E_LOGON_FAILED;
  if (HRESULT hr = zt::mapi::CheckProfileName(profile); FAILED(hr)) return hr;
  if (!zt::mapi::ProfileExists(profile)) return MAPI_E_NOT_FOUND;
  zt::mapi::Session* session = zt::mapi::Session::New();
  if (session == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  HRESULT hr = session->Start(profile, ulUIParam, (ulFlags & MAPI_LOGON_UI) != 0);
  if (FAILED(hr)) {
    // Start may have left some providers logged on. Logging off here ends them while the session
    // is still a whole object, before Release can run its destructor.
    session->Logoff(0, 0, 0);
    session->Release();
    return hr;
  }
  *lppSession = session;
  return S_OK;
}
