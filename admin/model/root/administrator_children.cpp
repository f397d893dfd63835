// The collections the root hands out and caches until LogOff.
#include "admin/model/interfaces/device_type_interfaces.h"
#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/root/administrator.h"
#include "platform/com/com_ptr.h"

namespace zt::admin {

// Serves the root's collections, each made on first request and kept in a field of the root until
// the connection is dropped. The getters only name a class and a cache field; one template does
// the work. It has CheckValid confirm the logon first, and since that may reconnect and release
// the cached children, the cache is looked at only afterwards. The cache holds one reference and
// the caller receives another, so a collection still held by a client outlives its removal from
// the cache.
template <class I>
HRESULT Administrator::CachedChild(CoClassId id, const char* name, I** cache, I** out) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (!out) return hr = E_POINTER;
  *out = nullptr;
  if (FAILED(hr = CheckValid())) return hr;
  if (!*cache) {
    // The smart pointer releases the new child if creation or hand-over fails, leaving the cache
    // null so that the next call tries again. Detach then gives its reference to the cache.
    zt::com::ComPtr<I> child;
    if (FAILED(hr = CreateObject(CoClassOf(id), &child))) return hr;
    // The child keeps the root without a count: the root owns it.
    if (FAILED(hr = HandOverChild(child.Get(), static_cast<IAdministrator*>(this)))) return hr;
    *cache = child.Detach();
  }
  (*cache)->AddRef();
  *out = *cache;
  return hr;
}

HRESULT Administrator::get_Servers(IServers** pVal) {
  return CachedChild(CoClassId::Servers, "get_Servers", &servers_, pVal);
}

HRESULT Administrator::get_DeviceTypes(IDeviceTypes** pVal) {
  return CachedChild(CoClassId::DeviceTypes, "get_DeviceTypes", &device_types_, pVal);
}

HRESULT Administrator::get_Groups(IGroups** pVal) {
  return CachedChild(CoClassId::Groups, "get_Groups", &groups_, pVal);
}

HRESULT Administrator::get_Routes(IRoutes** pVal) {
  return CachedChild(CoClassId::Routes, "get_Routes", &routes_, pVal);
}

HRESULT Administrator::get_NumberMappings(INumberMappings** pVal) {
  return CachedChild(CoClassId::NumberMappings, "get_NumberMappings", &number_mappings_, pVal);
}

HRESULT Administrator::get_GatewayAddresses(IGatewayAddresses** pVal) {
  return CachedChild(CoClassId::GatewayAddresses, "get_GatewayAddresses", &gateway_addresses_, pVal);
}

HRESULT Administrator::get_LCR(ILCR** pVal) {
  return CachedChild(CoClassId::LCR, "get_LCR", &lcr_, pVal);
}

}  // namespace zt::admin
