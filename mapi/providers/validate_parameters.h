// MAPI's parameter validation of a provider method, as the providers
// answer a failure: "<Interface>_<Method>:bad parameter!" at level 0 and
// E_INVALIDARG.
#ifndef ZT_MAPI_PROVIDERS_VALIDATE_PARAMETERS_H
#define ZT_MAPI_PROVIDERS_VALIDATE_PARAMETERS_H

#include "common/trace/trace.h"
#include "platform/mapi/param_check.h"

template <class... Pointers>
HRESULT ValidateParameters(zt::mapi::Method method, ULONG ulFlags, Pointers... required) {
  if (SUCCEEDED(zt::mapi::CheckCall(method, ulFlags, required...))) return S_OK;
  TracePrintf(__FILE__, __LINE__, 0, "%s:bad parameter!\n", zt::mapi::MethodName(method));
  return E_INVALIDARG;
}

#endif
