/*
 * Presents one stored profile section as a MAPI property object backed by an in-memory bag.
 * OpenStoredSection creates the object and calls Load, which fills the bag from the store; reads
 * are then answered from the bag, while writes change the bag first and then go through Persist.
 * Two filters run through the code: secure tags are dropped wherever the caller did not name them
 * to GetProps, and the profile name is kept out of what is stored.
 */
#include "platform/mapi/profile_section.h"

#include "platform/mapi/profile_secret.h"
#include "platform/mapi/profile_store.h"
#include "platform/mapi/prop_object.h"

namespace zt::mapi {
namespace {

class ProfileSection final : public PropObject<ProfileSection, IProfSect> {
 public:
  ProfileSection(std::string profile, const MAPIUID& uid, bool writable)
      : profile_(std::move(profile)), uid_(uid), writable_(writable) {}

  HRESULT Load() {
    PropList stored;
    if (HRESULT hr = ReadSection(profile_, uid_, &stored); FAILED(hr)) return hr;
    for (ULONG i = 0; i < stored.Count(); ++i) {
      // A stored name is ignored in favour of the profile's own, put in below. The comparison is
      // by identifier, so a name stored under another string type is skipped too.
      if (PROP_ID(stored.Values()[i].ulPropTag) == PROP_ID(PR_PROFILE_NAME)) continue;
      if (HRESULT hr = bag_.Put(stored.Values()[i]); FAILED(hr)) return hr;
    }
    SPropValue name{};
    name.ulPropTag = PR_PROFILE_NAME;
    name.Value.lpszA = const_cast<LPSTR>(profile_.c_str());
    if (HRESULT hr = bag_.Put(name); FAILED(hr)) return hr;
    SizedSPropTagArray(1, readOnly) = {1, {PR_PROFILE_NAME}};
    ULONG access = IPROP_READONLY | IPROP_CLEAN;
    // Comes after the Put of the name, which has to be in the bag before it is marked read-only.
    return bag_.SetPropAccess(reinterpret_cast<LPSPropTagArray>(&readOnly), &access);
  }

  HRESULT SaveChanges(ULONG) override { return writable_ ? S_OK : MAPI_E_NO_ACCESS; }

  HRESULT GetProps(LPSPropTagArray tags, ULONG flags, ULONG* count, LPSPropValue* values) override {
    // Naming a tag is the one way to read a secure value here. Without tags the call is turned
    // into one for an explicit list of the open tags, so the bag never picks the set itself.
    if (tags != nullptr) return bag_.GetProps(tags, flags, count, values);
    if (count == nullptr || values == nullptr) return MAPI_E_INVALID_PARAMETER;
    LPSPropTagArray open = nullptr;
    if (HRESULT hr = OpenTags(flags, &open); FAILED(hr)) return hr;
    HRESULT hr = bag_.GetProps(open, flags, count, values);
    MAPIFreeBuffer(open);
    return hr;
  }
  HRESULT GetPropList(ULONG flags, LPSPropTagArray* tags) override {
    if (tags == nullptr) return MAPI_E_INVALID_PARAMETER;
    return OpenTags(flags, tags);
  }
  HRESULT SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) override {
    if (!writable_) return MAPI_E_NO_ACCESS;
    HRESULT hr = bag_.SetProps(count, values, problems);
    // Writes the section even when some values were refused and reported in problems, because the
    // accepted ones must still reach the store.
    return FAILED(hr) ? hr : Persist();
  }
  HRESULT DeleteProps(LPSPropTagArray tags, LPSPropProblemArray* problems) override {
    if (!writable_) return MAPI_E_NO_ACCESS;
    HRESULT hr = bag_.DeleteProps(tags, problems);
    return FAILED(hr) ? hr : Persist();
  }
  HRESULT CopyTo(ULONG, LPCIID, LPSPropTagArray exclude, ULONG, LPMAPIPROGRESS, LPCIID,
                 LPVOID dest, ULONG flags, LPSPropProblemArray* problems) override {
    std::vector<ULONG> left = TagsOf(exclude);
    // The secure tags join the caller's own exclusions: with PR_DISPLAY_NAME excluded and a value
    // at 0x67F0 in the bag, both stay behind.
    for (ULONG tag : SecureTags()) left.push_back(tag);
    LPSPropTagArray all = nullptr;
    if (HRESULT hr = MakeTagArray(left, &all); FAILED(hr)) return hr;
    HRESULT hr = CopyPropsTo(all, nullptr, dest, flags, problems);
    MAPIFreeBuffer(all);
    return hr;
  }
  HRESULT CopyProps(LPSPropTagArray include, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID dest,
                    ULONG flags, LPSPropProblemArray* problems) override {
    if (include == nullptr) return MAPI_E_INVALID_PARAMETER;
    std::vector<ULONG> chosen;
    // Unlike GetProps, a copy drops a secure tag even when the caller names it.
    for (ULONG tag : TagsOf(include))
      if (!IsSecureProperty(tag)) chosen.push_back(tag);
    LPSPropTagArray open = nullptr;
    if (HRESULT hr = MakeTagArray(chosen, &open); FAILED(hr)) return hr;
    HRESULT hr = CopyPropsTo(nullptr, open, dest, flags, problems);
    MAPIFreeBuffer(open);
    return hr;
  }

 private:
  PropertyBag& Bag() override { return bag_; }

  std::vector<ULONG> AllTags(ULONG flags) {
    LPSPropTagArray list = nullptr;
    std::vector<ULONG> tags;
    if (SUCCEEDED(bag_.GetPropList(flags, &list))) tags = TagsOf(list);
    MAPIFreeBuffer(list);
    return tags;
  }
  std::vector<ULONG> SecureTags() {
    std::vector<ULONG> secure;
    for (ULONG tag : AllTags(0))
      if (IsSecureProperty(tag)) secure.push_back(tag);
    return secure;
  }
  HRESULT OpenTags(ULONG flags, LPSPropTagArray* out) {
    std::vector<ULONG> open;
    for (ULONG tag : AllTags(flags))
      if (!IsSecureProperty(tag)) open.push_back(tag);
    return MakeTagArray(open, out);
  }

  HRESULT Persist() {
    ULONG count = 0;
    LPSPropValue values = nullptr;
    if (HRESULT hr = bag_.Snapshot(&count, &values); FAILED(hr)) return hr;
    // These are shallow copies whose strings and binaries still belong to the snapshot, so values
    // may be freed only after WriteSection returns.
    std::vector<SPropValue> kept;
    for (ULONG i = 0; i < count; ++i)
      if (PROP_ID(values[i].ulPropTag) != PROP_ID(PR_PROFILE_NAME)) kept.push_back(values[i]);
    HRESULT hr = WriteSection(profile_, uid_, static_cast<ULONG>(kept.size()), kept.data());
    MAPIFreeBuffer(values);
    return hr;
  }

  std::string profile_;
  MAPIUID uid_;
  bool writable_;
  PropertyBag bag_;
};

}  // namespace

HRESULT OpenStoredSection(const std::string& profile, const MAPIUID& uid, ULONG ulFlags,
                          LPPROFSECT* lppProfSect) {
  if (lppProfSect == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppProfSect = nullptr;
  if (!ProfileExists(profile)) return MAPI_E_NOT_FOUND;
  ProfileSection* section = ProfileSection::New(profile, uid, (ulFlags & MAPI_MODIFY) != 0);
  if (section == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  // On failure Release gives up the only reference, and the caller's pointer stays null.
  if (HRESULT hr = section->Load(); FAILED(hr)) {
    section->Release();
    return hr;
  }
  *lppProfSect = section;
  return S_OK;
}

}  // namespace zt::mapi
