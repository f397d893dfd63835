// The message services of a stored profile: a service's section holds its
// definition from mapisvc.inf with PR_SERVICE_NAME and PR_SERVICE_UID; each
// provider's section its own with PR_SERVICE_UID, PR_PROVIDER_UID and
// PR_PROVIDER_ORDINAL. Creating, configuring and deleting a service runs
// the service's entry point with the matching context.
#ifndef ZT_PLATFORM_MAPI_PROFILE_SERVICES_H
#define ZT_PLATFORM_MAPI_PROFILE_SERVICES_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/mapi/mapi_spi.h"
#include "platform/mapi/mapisvc.h"

namespace zt::mapi {

struct StoredProvider {
  MAPIUID uid{};
  ULONG resourceType = 0;
  ULONG ordinal = 0;
  std::string dllName;
  PropList props;
};

struct StoredService {
  MAPIUID uid{};
  std::string name;
  std::string dllName;
  std::string entryName;
  PropList props;
  std::vector<StoredProvider> providers;  // in their mapisvc.inf order
};

// The services of the profile with their providers, in no set order.
HRESULT ReadProfileServices(const std::string& profile, std::vector<StoredService>* out);

// Adds the service of mapisvc.inf to the profile and runs its entry point
// with MSG_SERVICE_CREATE and the given properties; on failure nothing of it
// stays. *uid (when given) is the new service's uid.
HRESULT CreateProfileService(const std::string& profile, const std::string& service,
                             const char* displayName, ULONG ulUIParam, ULONG ulFlags,
                             ULONG cValues, LPSPropValue lpProps, MAPIUID* uid);
HRESULT ConfigureProfileService(const std::string& profile, const MAPIUID& uid, ULONG ulUIParam,
                                ULONG ulFlags, ULONG cValues, LPSPropValue lpProps);
// Runs the entry point with MSG_SERVICE_DELETE, then removes the service's
// sections whatever it answered (a broken library must not pin a service).
HRESULT DeleteProfileService(const std::string& profile, const MAPIUID& uid);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
