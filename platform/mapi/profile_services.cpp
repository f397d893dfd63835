/*
 * Keeps message services as groups of profile sections tied together by PR_SERVICE_UID, and runs
 * their entry points. ReadProfileServices rebuilds the groups from the flat list of sections, and
 * FindService picks one out of its result. Creation writes the sections first, reads the service
 * back and then runs the entry point, so the library finds its service already in the profile.
 * Configuring and deleting start from the same lookup, and all three hand over to RunServiceEntry.
 */
#include "platform/mapi/profile_services.h"

#include <algorithm>
#include <cstring>

#include "platform/mapi/profile_admin.h"
#include "platform/mapi/profile_store.h"
#include "platform/mapi/provider_library.h"
#include "platform/mapi/support.h"

namespace zt::mapi {
namespace {

// The value points into uid instead of holding a copy, so uid must outlive it; pass a named
// variable, not a temporary.
SPropValue BinaryValue(ULONG tag, const MAPIUID& uid) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.bin.cb = sizeof uid;
  v.Value.bin.lpb = const_cast<BYTE*>(uid.ab);
  return v;
}

std::string Text(const PropList& props, ULONG tag) {
  const SPropValue* v = props.Find(tag);
  return v && v->Value.lpszA ? v->Value.lpszA : "";
}

// Answers false and leaves *uid alone when the value is missing or is not exactly the size of a
// MAPIUID.
bool UidOf(const PropList& props, ULONG tag, MAPIUID* uid) {
  const SPropValue* v = props.Find(tag);
  if (!v || v->Value.bin.cb != sizeof(MAPIUID)) return false;
  std::memcpy(uid->ab, v->Value.bin.lpb, sizeof(MAPIUID));
  return true;
}

// The definition's values with the given ones in place of their tags.
std::vector<SPropValue> WithValues(const PropList& definition, std::vector<SPropValue> added) {
  std::vector<SPropValue> out = added;
  for (ULONG i = 0; i < definition.Count(); ++i) {
    const SPropValue& v = definition.Values()[i];
    // Matching by identifier and not by whole tag keeps a value of another type from standing
    // beside its replacement. If the definition and the added values both carry PR_SERVICE_NAME,
    // only the added one is in the result. The values still point into their sources, which must
    // live until they are written.
    bool replaced = std::any_of(added.begin(), added.end(), [&](const SPropValue& a) {
      return PROP_ID(a.ulPropTag) == PROP_ID(v.ulPropTag);
    });
    if (!replaced) out.push_back(v);
  }
  return out;
}

HRESULT FindService(const std::string& profile, const MAPIUID& uid, StoredService* out) {
  std::vector<StoredService> services;
  if (HRESULT hr = ReadProfileServices(profile, &services); FAILED(hr)) return hr;
  for (StoredService& s : services)
    if (SameUid(s.uid, uid)) {
      *out = std::move(s);
      return S_OK;
    }
  return MAPI_E_NOT_FOUND;
}

// Runs the service's entry point in context with a support object and a
// provider administration object of the service.
HRESULT RunServiceEntry(const std::string& profile, const StoredService& service, ULONG context,
                        ULONG ulUIParam, ULONG ulFlags, ULONG cValues, LPSPropValue lpProps) {
  if (service.dllName.empty()) return S_OK;  // a service without a library has nothing to run
  // Declared ahead of the support and administration objects, and both are released before it goes
  // out of scope, so the library object outlives the entry call and everything passed to it.
  ProviderLibrary library;
  if (HRESULT hr = ProviderLibrary::Load(service.dllName, &library); FAILED(hr)) return hr;
  std::string entryName = service.entryName.empty() ? "ServiceEntry" : service.entryName;
  auto* entry = reinterpret_cast<SERVICEENTRY*>(library.Symbol(entryName.c_str()));
  if (entry == nullptr) return MAPI_E_NOT_FOUND;
  SupportScope scope{profile, service.uid, {}, false};
  SupportObject* support = nullptr;
  if (HRESULT hr = CreateSupportObject(scope, nullptr, &support); FAILED(hr)) return hr;
  LPPROVIDERADMIN admin = nullptr;
  HRESULT hr = CreateProviderAdmin(profile, service.uid, &admin);
  if (SUCCEEDED(hr)) {
    LPMAPIERROR error = nullptr;
    hr = entry(library.Handle(), nullptr, AsSupport(support), ulUIParam, ulFlags, context, cValues,
               lpProps, admin, &error);
    // The error details are dropped; callers get only the entry point's HRESULT.
    MAPIFreeBuffer(error);
    admin->Release();
  }
  AsSupport(support)->Release();
  return hr;
}

}  // namespace

HRESULT ReadProfileServices(const std::string& profile, std::vector<StoredService>* out) {
  out->clear();
  if (!ProfileExists(profile)) return MAPI_E_NOT_FOUND;
  std::vector<StoredProvider> providers;
  std::vector<MAPIUID> owners;
  for (const MAPIUID& uid : SectionUids(profile)) {
    PropList props;
    // An unreadable section is passed over, so one bad section does not hide the other services.
    if (FAILED(ReadSection(profile, uid, &props))) continue;
    MAPIUID service;
    if (!UidOf(props, PR_SERVICE_UID, &service)) continue;
    // Both kinds of section carry PR_SERVICE_UID. One with PR_PROVIDER_UID is a provider;
    // otherwise it is a service only if PR_SERVICE_UID is its own uid. Sections that fit neither
    // are ignored.
    if (props.Find(PR_PROVIDER_UID) != nullptr) {
      StoredProvider p;
      p.uid = uid;
      const SPropValue* type = props.Find(PR_RESOURCE_TYPE);
      const SPropValue* ordinal = props.Find(PR_PROVIDER_ORDINAL);
      p.resourceType = type ? type->Value.ul : 0;
      p.ordinal = ordinal ? ordinal->Value.ul : 0;
      p.dllName = Text(props, PR_PROVIDER_DLL_NAME);
      // Moved last, since type, ordinal and the text above are read out of props.
      p.props = std::move(props);
      providers.push_back(std::move(p));
      owners.push_back(service);
    } else if (SameUid(service, uid)) {
      StoredService s;
      s.uid = uid;
      s.name = Text(props, PR_SERVICE_NAME);
      s.dllName = Text(props, PR_SERVICE_DLL_NAME);
      s.entryName = Text(props, PR_SERVICE_ENTRY_NAME);
      s.props = std::move(props);
      out->push_back(std::move(s));
    }
  }
  // Providers are attached in a second pass because a provider's section may be listed before its
  // service's. Sections P1 (ordinal 1), S, P0 (ordinal 0) end as S with P0, P1. A provider whose
  // service was not found is left out of the result.
  for (size_t i = 0; i < providers.size(); ++i)
    for (StoredService& s : *out)
      if (SameUid(s.uid, owners[i])) s.providers.push_back(std::move(providers[i]));
  for (StoredService& s : *out)
    std::sort(s.providers.begin(), s.providers.end(),
              [](const StoredProvider& a, const StoredProvider& b) { return a.ordinal < b.ordinal; });
  return S_OK;
}

HRESULT CreateProfileService(const std::string& profile, const std::string& service,
                             const char* displayName, ULONG ulUIParam, ULONG ulFlags,
                             ULONG cValues, LPSPropValue lpProps, MAPIUID* uid) {
  if (!ProfileExists(profile)) return MAPI_E_NOT_FOUND;
  if (cValues && lpProps == nullptr) return MAPI_E_INVALID_PARAMETER;
  ServiceDefinition definition;
  if (HRESULT hr = ReadServiceDefinition(service, &definition); FAILED(hr)) return hr;
  MAPIUID serviceUid = NewUid();
  std::vector<SPropValue> own;
  SPropValue name{};
  name.ulPropTag = PR_SERVICE_NAME;
  name.Value.lpszA = const_cast<LPSTR>(service.c_str());
  own.push_back(name);
  own.push_back(BinaryValue(PR_SERVICE_UID, serviceUid));
  // A null or empty name adds nothing, so a display name in the definition stays in force.
  if (displayName && *displayName) {
    SPropValue display{};
    display.ulPropTag = PR_DISPLAY_NAME;
    display.Value.lpszA = const_cast<LPSTR>(displayName);
    own.push_back(display);
  }
  std::vector<SPropValue> values = WithValues(definition.props, own);
  // Each uid is listed before the outcome of its write is known, so that the cleanup below also
  // covers a section whose write failed.
  std::vector<MAPIUID> written{serviceUid};
  HRESULT hr = WriteSection(profile, serviceUid, static_cast<ULONG>(values.size()), values.data());
  for (size_t i = 0; SUCCEEDED(hr) && i < definition.providers.size(); ++i) {
    MAPIUID providerUid = NewUid();
    SPropValue ordinal{};
    ordinal.ulPropTag = PR_PROVIDER_ORDINAL;
    // The position in the definition becomes the ordinal by which ReadProfileServices later
    // restores the order.
    ordinal.Value.ul = static_cast<ULONG>(i);
    std::vector<SPropValue> p = WithValues(
        definition.providers[i].props,
        {BinaryValue(PR_SERVICE_UID, serviceUid), BinaryValue(PR_PROVIDER_UID, providerUid), ordinal});
    written.push_back(providerUid);
    hr = WriteSection(profile, providerUid, static_cast<ULONG>(p.size()), p.data());
  }
  if (SUCCEEDED(hr)) {
    StoredService stored;
    hr = FindService(profile, serviceUid, &stored);
    if (SUCCEEDED(hr))
      hr = RunServiceEntry(profile, stored, MSG_SERVICE_CREATE, ulUIParam, ulFlags, cValues, lpProps);
  }
  if (FAILED(hr)) {
    for (const MAPIUID& u : written) DeleteSection(profile, u);
    return hr;
  }
  // Set only on success, so a failed call leaves the caller's uid as it was.
  if (uid) *uid = serviceUid;
  return S_OK;
}

HRESULT ConfigureProfileService(const std::string& profile, const MAPIUID& uid, ULONG ulUIParam,
                                ULONG ulFlags, ULONG cValues, LPSPropValue lpProps) {
  if (cValues && lpProps == nullptr) return MAPI_E_INVALID_PARAMETER;
  StoredService stored;
  if (HRESULT hr = FindService(profile, uid, &stored); FAILED(hr)) return hr;
  // The entry point's answer is the result, and a service without a library answers S_OK with
  // nothing run.
  return RunServiceEntry(profile, stored, MSG_SERVICE_CONFIGURE, ulUIParam, ulFlags, cValues, lpProps);
}

HRESULT DeleteProfileService(const std::string& profile, const MAPIUID& uid) {
  StoredService stored;
  if (HRESULT hr = FindService(profile, uid, &stored); FAILED(hr)) return hr;
  RunServiceEntry(profile, stored, MSG_SERVICE_DELETE, 0, 0, 0, nullptr);
  for (const StoredProvider& p : stored.providers) DeleteSection(profile, p.uid);
  // The service's own section goes last: without it FindService no longer finds the service, nor
  // the providers through it. Only this deletion decides the result.
  return DeleteSection(profile, uid);
}

}  // namespace zt::mapi
