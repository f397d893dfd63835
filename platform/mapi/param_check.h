// The parameter checks MAPI makes before a method runs: the pointers the
// method writes through or reads must be given, and its flags must lie in
// the method's set. One table names each checked method with its flags.
#ifndef ZT_PLATFORM_MAPI_PARAM_CHECK_H
#define ZT_PLATFORM_MAPI_PARAM_CHECK_H
#pragma GCC visibility push(default)

#include <initializer_list>

#include "platform/mapi/mapi_errors.h"

namespace zt::mapi {

enum class Method {
  IABContainer_CreateEntry,
  IABContainer_DeleteEntries,
  IABContainer_ResolveNames,
  IABLogon_CompareEntryIDs,
  IABLogon_Logoff,
  IABLogon_OpenEntry,
  IABLogon_PrepareRecips,
  IABProvider_Logon,
  IMAPIContainer_GetContentsTable,
  IMAPIContainer_GetHierarchyTable,
  IMAPIControl_GetState,
  IMAPIProp_OpenProperty,
  IMAPIProp_SaveChanges,
  IMAPITable_Restrict,
  IXPLogon_AddressTypes,
  IXPLogon_EndMessage,
  IXPLogon_Poll,
  IXPLogon_RegisterOptions,
  IXPLogon_StartMessage,
  IXPLogon_SubmitMessage,
  IXPLogon_TransportLogoff,
  IXPLogon_TransportNotify,
  IXPLogon_ValidateState,
  IXPProvider_TransportLogon,
  IProfAdmin_GetProfileTable,
  IProfAdmin_CreateProfile,
  IProfAdmin_DeleteProfile,
  IProfAdmin_AdminServices,
  IMsgServiceAdmin_GetMsgServiceTable,
  IMsgServiceAdmin_CreateMsgService,
  IMsgServiceAdmin_ConfigureMsgService,
  IMsgServiceAdmin_OpenProfileSection,
  IMsgServiceAdmin_AdminProviders,
  IMsgServiceAdmin_GetProviderTable,
  IProviderAdmin_GetProviderTable,
  IProviderAdmin_OpenProfileSection,
  IMAPISession_GetStatusTable,
  IMAPISession_OpenProfileSection,
  IMAPISession_Logoff,
};

// "Interface_Method", as traces name it.
const char* MethodName(Method method);

// MAPI_E_INVALID_PARAMETER when one of the required pointers is null,
// MAPI_E_UNKNOWN_FLAGS when flags hold a bit outside the method's set.
HRESULT ValidateCall(Method method, ULONG flags, std::initializer_list<const void*> required);

template <class... Pointers>
HRESULT CheckCall(Method method, ULONG flags, Pointers... required) {
  return ValidateCall(method, flags, {static_cast<const void*>(required)...});
}

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
