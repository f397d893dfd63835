// Profiles in the registry store, under the current user's
// "Software\MAPI\Profiles": one key per profile, one subkey per profile
// section (named by its MAPIUID in hexadecimal), one binary value per
// property (named by its tag in hexadecimal). Secure properties are
// stored sealed (profile_secret.h). The store's files are owner-only.
#ifndef ZT_PLATFORM_MAPI_PROFILE_STORE_H
#define ZT_PLATFORM_MAPI_PROFILE_STORE_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/mapi/mapisvc.h"
#include "platform/mapi/one_off.h"

namespace zt::mapi {

inline constexpr char kProfilesKey[] = "Software\\MAPI\\Profiles";
inline constexpr size_t kMaxProfileName = 64;

// MAPI_E_INVALID_PARAMETER for an empty name, one longer than
// kMaxProfileName, or one with a key separator or a control character.
HRESULT CheckProfileName(const std::string& name);

std::vector<std::string> ProfileNames();
bool ProfileExists(const std::string& name);
// MAPI_E_NO_ACCESS when the profile exists already.
HRESULT CreateProfileKey(const std::string& name);
// MAPI_E_NOT_FOUND when there is no such profile.
HRESULT DeleteProfileKey(const std::string& name);
// The default profile ("" for none, or when it no longer exists).
std::string DefaultProfileName();
HRESULT SetDefaultProfileName(const std::string& name);

std::string UidText(const MAPIUID& uid);
MAPIUID NewUid();
bool SameUid(const MAPIUID& a, const MAPIUID& b);

// The uids of the profile's sections.
std::vector<MAPIUID> SectionUids(const std::string& profile);
bool SectionExists(const std::string& profile, const MAPIUID& uid);
// The section's properties (none when it does not exist), secure ones
// opened. A stored value that cannot be read is left out (and so reads as
// missing); MAPI_E_NOT_FOUND when the profile does not exist.
HRESULT ReadSection(const std::string& profile, const MAPIUID& uid, PropList* out);
// Replaces the section's properties by the values (PT_ERROR, PT_NULL and
// PT_OBJECT values are not stored), creating the section.
HRESULT WriteSection(const std::string& profile, const MAPIUID& uid, ULONG count,
                     const SPropValue* values);
HRESULT DeleteSection(const std::string& profile, const MAPIUID& uid);

// One value's stored bytes and back; false for a type that is not stored
// or bytes that do not make a value of the tag's type.
bool EncodePropValue(const SPropValue& value, std::vector<BYTE>* out);
bool DecodePropValue(ULONG tag, const std::vector<BYTE>& bytes, PropList* one);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
