// Administration of stored profiles: IProfAdmin over every profile of the
// user, IMsgServiceAdmin over one profile's services, IProviderAdmin over
// one service's providers.
#ifndef ZT_PLATFORM_MAPI_PROFILE_ADMIN_H
#define ZT_PLATFORM_MAPI_PROFILE_ADMIN_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/mapi/mapi_spi.h"

inline constexpr ULONG PR_DEFAULT_PROFILE = 0x3D04000B;

// A profile administration object (one reference) in *lppProfAdmin.
HRESULT MAPIAdminProfiles(ULONG ulFlags, LPPROFADMIN* lppProfAdmin);

namespace zt::mapi {

HRESULT CreateServiceAdmin(const std::string& profile, LPSERVICEADMIN* out);
HRESULT CreateProviderAdmin(const std::string& profile, const MAPIUID& service,
                            LPPROVIDERADMIN* out);

// CreateMsgService with the properties its entry point gets (the published
// member passes none); *uid is the new service's.
HRESULT CreateMsgServiceWithProps(LPSERVICEADMIN admin, LPCSTR service, LPCSTR displayName,
                                  ULONG ulUIParam, ULONG ulFlags, ULONG cValues,
                                  LPSPropValue lpProps, MAPIUID* uid);

// A snapshot table of the rows (each a list of values) keyed by indexTag,
// as a view with columns, in *out.
HRESULT MakeSnapshotTable(ULONG indexTag, const std::vector<ULONG>& columns,
                          const std::vector<std::vector<SPropValue>>& rows, LPMAPITABLE* out);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
