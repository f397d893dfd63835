/*
 * Provides the administration objects for stored profiles, in three levels: the profile admin
 * opens a service admin for one profile, which opens a provider admin for one service. The objects
 * keep only a profile name and, at the lowest level, a service uid; the stored data is read afresh
 * for each table, so changes show in the next table and not in one already handed out. Supported
 * methods check their arguments first, mostly through CheckCall, and then call the profile store
 * functions. Tables are built by collecting rows that point into local data and passing them to
 * MakeSnapshotTable before that data goes away.
 */
#include "platform/mapi/profile_admin.h"

#include "platform/com/com_object.h"
#include "platform/mapi/param_check.h"
#include "platform/mapi/profile_section.h"
#include "platform/mapi/profile_services.h"
#include "platform/mapi/profile_store.h"
#include "platform/mapi/property_bag.h"

namespace zt::mapi {
namespace {

// Shared by the three admin classes: the call succeeds with a null error, so a caller has to
// expect success without any details.
HRESULT NoError(LPMAPIERROR* error) {
  if (error == nullptr) return MAPI_E_INVALID_PARAMETER;
  *error = nullptr;
  return S_OK;
}

// The value points at uid's bytes and does not copy them, so uid must outlive it; a temporary must
// not be passed. The const_cast only satisfies the field's type.
SPropValue Bin(ULONG tag, const MAPIUID& uid) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.bin.cb = sizeof uid;
  v.Value.bin.lpb = const_cast<BYTE*>(uid.ab);
  return v;
}

// The row of a stored section: the columns it has, the index first.
std::vector<SPropValue> RowOf(const PropList& props, const MAPIUID& uid,
                              const std::vector<ULONG>& columns) {
  // The index value is made from the uid and not looked up in the stored properties, so every row
  // has one. The loop then skips that tag to avoid a second copy of it. A column the section lacks
  // is simply left out, so rows may differ in length.
  std::vector<SPropValue> row{Bin(PR_INSTANCE_KEY, uid)};
  for (ULONG tag : columns)
    if (tag != PR_INSTANCE_KEY)
      if (const SPropValue* v = props.Find(tag)) row.push_back(*v);
  return row;
}

// Used for the provider tables of both a whole profile and a single service, so the two show the
// same columns in the same order.
const std::vector<ULONG> kProviderColumns = {PR_INSTANCE_KEY,      PR_PROVIDER_UID,
                                             PR_SERVICE_UID,       PR_RESOURCE_TYPE,
                                             PR_PROVIDER_DISPLAY,  PR_DISPLAY_NAME,
                                             PR_PROVIDER_DLL_NAME, PR_PROVIDER_ORDINAL,
                                             PR_RESOURCE_FLAGS};

// A null onlyService means the providers of all the profile's services; otherwise only those of
// the service with that uid.
HRESULT ProviderTable(const std::string& profile, const MAPIUID* onlyService, LPMAPITABLE* out) {
  // The rows collected below hold pointers into this list, so it must live until MakeSnapshotTable
  // has returned.
  std::vector<StoredService> services;
  if (HRESULT hr = ReadProfileServices(profile, &services); FAILED(hr)) return hr;
  std::vector<std::vector<SPropValue>> rows;
  for (const StoredService& s : services) {
    if (onlyService && !SameUid(s.uid, *onlyService)) continue;
    for (const StoredProvider& p : s.providers) rows.push_back(RowOf(p.props, p.uid, kProviderColumns));
  }
  return MakeSnapshotTable(PR_INSTANCE_KEY, kProviderColumns, rows, out);
}

// Administers the providers of one service. Name and uid are copied in, so the object does not
// depend on the caller's memory or on the service admin that created it.
class ProviderAdmin final : public zt::com::ComObject<ProviderAdmin, IProviderAdmin> {
 public:
  ProviderAdmin(std::string profile, const MAPIUID& service)
      : profile_(std::move(profile)), service_(service) {}

  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* error) override { return NoError(error); }
  HRESULT GetProviderTable(ULONG flags, LPMAPITABLE* table) override {
    if (HRESULT hr = CheckCall(Method::IProviderAdmin_GetProviderTable, flags, table); FAILED(hr))
      return hr;
    return ProviderTable(profile_, &service_, table);
  }
  HRESULT CreateProvider(LPSTR, ULONG, LPSPropValue, ULONG, ULONG, MAPIUID*) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT DeleteProvider(LPMAPIUID) override { return MAPI_E_NO_SUPPORT; }
  // No uid: the service's own section.
  HRESULT OpenProfileSection(LPMAPIUID uid, LPCIID iid, ULONG flags, LPPROFSECT* section) override {
    if (HRESULT hr = CheckCall(Method::IProviderAdmin_OpenProfileSection, flags, section); FAILED(hr))
      return hr;
    // A null iid is accepted. Otherwise only the profile section interface or its IMAPIProp base
    // can be asked for, since the result is handed out as a LPPROFSECT.
    if (iid && !IsEqualIID(*iid, IID_IProfSect) && !IsEqualIID(*iid, IID_IMAPIProp))
      return MAPI_E_INTERFACE_NOT_SUPPORTED;
    return OpenStoredSection(profile_, uid ? *uid : service_, flags, section);
  }

 private:
  std::string profile_;
  MAPIUID service_;
};

// Administers the services of one profile. The profile is known only by name, which is passed to
// the store with each operation.
class ServiceAdmin final : public zt::com::ComObject<ServiceAdmin, IMsgServiceAdmin> {
 public:
  explicit ServiceAdmin(std::string profile) : profile_(std::move(profile)) {}

  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* error) override { return NoError(error); }
  HRESULT GetMsgServiceTable(ULONG flags, LPMAPITABLE* table) override {
    if (HRESULT hr = CheckCall(Method::IMsgServiceAdmin_GetMsgServiceTable, flags, table); FAILED(hr))
      return hr;
    // Built once and shared by all calls. PR_INSTANCE_KEY is listed because it is the table's
    // index, although RowOf fills it separately.
    static const std::vector<ULONG> columns = {PR_INSTANCE_KEY, PR_SERVICE_UID, PR_SERVICE_NAME,
                                               PR_DISPLAY_NAME, PR_RESOURCE_FLAGS};
    std::vector<StoredService> services;
    if (HRESULT hr = ReadProfileServices(profile_, &services); FAILED(hr)) return hr;
    std::vector<std::vector<SPropValue>> rows;
    for (const StoredService& s : services) rows.push_back(RowOf(s.props, s.uid, columns));
    return MakeSnapshotTable(PR_INSTANCE_KEY, columns, rows, table);
  }
  HRESULT CreateMsgService(LPSTR service, LPSTR display, ULONG ui, ULONG flags) override {
    // The interface method has no room for properties or a resulting uid, so it passes none;
    // CreateMsgServiceWithProps reaches the same Create with both.
    return Create(service, display, ui, flags, 0, nullptr, nullptr);
  }
  // Not part of IMsgServiceAdmin, so it can be called only on the concrete class. The service name
  // is required; display, props and uid are passed on unchecked.
  HRESULT Create(LPCSTR service, LPCSTR display, ULONG ui, ULONG flags, ULONG count,
                 LPSPropValue props, MAPIUID* uid) {
    if (HRESULT hr = CheckCall(Method::IMsgServiceAdmin_CreateMsgService, flags, service); FAILED(hr))
      return hr;
    return CreateProfileService(profile_, service, display, ui, flags, count, props, uid);
  }
  HRESULT DeleteMsgService(LPMAPIUID uid) override {
    // There are no flags to check here, so the pointer is tested directly and not through
    // CheckCall.
    if (uid == nullptr) return MAPI_E_INVALID_PARAMETER;
    return DeleteProfileService(profile_, *uid);
  }
  HRESULT CopyMsgService(LPMAPIUID, LPSTR, LPCIID, LPCIID, LPVOID, ULONG, ULONG) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT RenameMsgService(LPMAPIUID, ULONG, LPSTR) override { return MAPI_E_NO_SUPPORT; }
  HRESULT ConfigureMsgService(LPMAPIUID uid, ULONG ui, ULONG flags, ULONG count,
                              LPSPropValue props) override {
    // uid is among the required pointers, so it can be dereferenced below.
    if (HRESULT hr = CheckCall(Method::IMsgServiceAdmin_ConfigureMsgService, flags, uid); FAILED(hr))
      return hr;
    return ConfigureProfileService(profile_, *uid, ui, flags, count, props);
  }
  HRESULT OpenProfileSection(LPMAPIUID uid, LPCIID iid, ULONG flags, LPPROFSECT* section) override {
    if (HRESULT hr = CheckCall(Method::IMsgServiceAdmin_OpenProfileSection, flags, section); FAILED(hr))
      return hr;
    // A uid is required here, while ProviderAdmin can fall back on the section of its own service.
    if (uid == nullptr) return MAPI_E_INVALID_PARAMETER;
    if (iid && !IsEqualIID(*iid, IID_IProfSect) && !IsEqualIID(*iid, IID_IMAPIProp))
      return MAPI_E_INTERFACE_NOT_SUPPORTED;
    return OpenStoredSection(profile_, *uid, flags, section);
  }
  HRESULT MsgServiceTransportOrder(ULONG, LPMAPIUID, ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT AdminProviders(LPMAPIUID uid, ULONG flags, LPPROVIDERADMIN* admin) override {
    if (HRESULT hr = CheckCall(Method::IMsgServiceAdmin_AdminProviders, flags, admin); FAILED(hr))
      return hr;
    if (uid == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::vector<StoredService> services;
    // The service is looked up first, so a uid the profile does not have gives MAPI_E_NOT_FOUND
    // and not an admin object whose table would be empty.
    if (HRESULT hr = ReadProfileServices(profile_, &services); FAILED(hr)) return hr;
    for (const StoredService& s : services)
      if (SameUid(s.uid, *uid)) return CreateProviderAdmin(profile_, *uid, admin);
    return MAPI_E_NOT_FOUND;
  }
  HRESULT SetPrimaryIdentity(LPMAPIUID, ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT GetProviderTable(ULONG flags, LPMAPITABLE* table) override {
    if (HRESULT hr = CheckCall(Method::IMsgServiceAdmin_GetProviderTable, flags, table); FAILED(hr))
      return hr;
    // The null service turns the filter off, so the table covers every provider in the profile.
    return ProviderTable(profile_, nullptr, table);
  }

 private:
  std::string profile_;
};

// The top level. It has no state of its own; each method names the profile it works on.
class ProfAdmin final : public zt::com::ComObject<ProfAdmin, IProfAdmin> {
 public:
  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* error) override { return NoError(error); }
  HRESULT GetProfileTable(ULONG flags, LPMAPITABLE* table) override {
    if (HRESULT hr = CheckCall(Method::IProfAdmin_GetProfileTable, flags, table); FAILED(hr))
      return hr;
    std::string def = DefaultProfileName();
    std::vector<std::string> names = ProfileNames();
    std::vector<std::vector<SPropValue>> rows;
    // name must be a reference into names: the display value keeps its c_str pointer until the
    // table is made, and a copy made for each pass would be gone by then.
    for (const std::string& name : names) {
      SPropValue display{}, isDefault{};
      display.ulPropTag = PR_DISPLAY_NAME;
      display.Value.lpszA = const_cast<LPSTR>(name.c_str());
      isDefault.ulPropTag = PR_DEFAULT_PROFILE;
      isDefault.Value.b = name == def;
      rows.push_back({display, isDefault});
    }
    // Indexed by display name, as a profile has no uid in this table.
    return MakeSnapshotTable(PR_DISPLAY_NAME, {PR_DISPLAY_NAME, PR_DEFAULT_PROFILE}, rows, table);
  }
  HRESULT CreateProfile(LPSTR name, LPSTR, ULONG, ULONG flags) override {
    if (HRESULT hr = CheckCall(Method::IProfAdmin_CreateProfile, flags, name); FAILED(hr)) return hr;
    return CreateProfileKey(name);
  }
  // Each service hears of its deletion before the profile goes.
  HRESULT DeleteProfile(LPSTR name, ULONG flags) override {
    if (HRESULT hr = CheckCall(Method::IProfAdmin_DeleteProfile, flags, name); FAILED(hr)) return hr;
    std::vector<StoredService> services;
    // A failed read ends the call before anything has been deleted.
    if (HRESULT hr = ReadProfileServices(name, &services); FAILED(hr)) return hr;
    // The loop runs over the list read beforehand, so removing services from the store does not
    // disturb it. The results are not looked at: a service that fails to delete does not keep the
    // profile from being removed.
    for (const StoredService& s : services) DeleteProfileService(name, s.uid);
    return DeleteProfileKey(name);
  }
  HRESULT ChangeProfilePassword(LPSTR, LPSTR, LPSTR, ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT CopyProfile(LPSTR, LPSTR, LPSTR, ULONG, ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT RenameProfile(LPSTR, LPSTR, LPSTR, ULONG, ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT SetDefaultProfile(LPSTR name, ULONG flags) override {
    // The method has no entry in the rule table, so its flags are tested here; none are accepted.
    if (flags != 0) return MAPI_E_UNKNOWN_FLAGS;
    // A null name is allowed and passed on as an empty one, whereas CreateProfile and
    // DeleteProfile refuse it.
    return SetDefaultProfileName(name ? name : "");
  }
  HRESULT AdminServices(LPSTR name, LPSTR, ULONG, ULONG flags, LPSERVICEADMIN* admin) override {
    if (HRESULT hr = CheckCall(Method::IProfAdmin_AdminServices, flags, name, admin); FAILED(hr))
      return hr;
    // The form of the name is checked before its existence, so a malformed name gets its own error
    // and not MAPI_E_NOT_FOUND.
    if (HRESULT hr = CheckProfileName(name); FAILED(hr)) return hr;
    if (!ProfileExists(name)) return MAPI_E_NOT_FOUND;
    return CreateServiceAdmin(name, admin);
  }
};

}  // namespace

HRESULT CreateServiceAdmin(const std::string& profile, LPSERVICEADMIN* out) {
  *out = ServiceAdmin::New(profile);
  // When New yields no object, *out is already null. out itself is not tested, so callers must
  // give a valid pointer.
  return *out ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

HRESULT CreateProviderAdmin(const std::string& profile, const MAPIUID& service,
                            LPPROVIDERADMIN* out) {
  *out = ProviderAdmin::New(profile, service);
  return *out ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

HRESULT CreateMsgServiceWithProps(LPSERVICEADMIN admin, LPCSTR service, LPCSTR displayName,
                                  ULONG ulUIParam, ULONG ulFlags, ULONG cValues,
                                  LPSPropValue lpProps, MAPIUID* uid) {
  // Create exists only on ServiceAdmin, so this works only for an admin made by
  // CreateServiceAdmin. For a null pointer or another implementation the cast gives null and the
  // call is refused.
  auto* ours = dynamic_cast<ServiceAdmin*>(admin);
  if (ours == nullptr) return MAPI_E_INVALID_PARAMETER;
  return ours->Create(service, displayName, ulUIParam, ulFlags, cValues, lpProps, uid);
}

// Rows go into a table data object and a view of it is returned. Each row must contain a value for
// indexTag, because rows are told apart by it: of two rows with an equal index value, the later
// replaces the earlier.
HRESULT MakeSnapshotTable(ULONG indexTag, const std::vector<ULONG>& columns,
                          const std::vector<std::vector<SPropValue>>& rows, LPMAPITABLE* out) {
  *out = nullptr;
  LPSPropTagArray tags = nullptr;
  if (HRESULT hr = MakeTagArray(columns, &tags); FAILED(hr)) return hr;
  LPTABLEDATA data = nullptr;
  HRESULT hr = CreateTable(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr,
                           TBLTYPE_SNAPSHOT, indexTag, tags, &data);
  // Freed before hr is examined, so the tag array is released whether or not the table was
  // created.
  MAPIFreeBuffer(tags);
  if (FAILED(hr)) return hr;
  for (const auto& row : rows) {
    // The row borrows the vector's values. The table data makes its own copy, which is why callers
    // may drop their rows and the data behind them afterwards.
    SRow r{0, static_cast<ULONG>(row.size()), const_cast<LPSPropValue>(row.data())};
    // Stops at the first row that fails. hr then keeps that error, no view is made and *out stays
    // null, so a partly filled table is not handed out.
    if (FAILED(hr = data->HrModifyRow(&r))) break;
  }
  if (SUCCEEDED(hr)) hr = data->HrGetView(nullptr, nullptr, 0, out);
  // Drops this function's reference on success and failure alike; on success the view keeps the
  // data it needs.
  data->Release();
  return hr;
}

}  // namespace zt::mapi

HRESULT MAPIAdminProfiles(ULONG ulFlags, LPPROFADMIN* lppProfAdmin) {
  if (lppProfAdmin == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppProfAdmin = nullptr;
  // The out pointer is already null at this point, so refused flags leave the caller without a
  // stale object. Only MAPI_UNICODE is accepted.
  if (ulFlags & ~MAPI_UNICODE) return MAPI_E_UNKNOWN_FLAGS;
  *lppProfAdmin = zt::mapi::ProfAdmin::New();
  return *lppProfAdmin ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}
