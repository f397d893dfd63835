// The properties of a device that hand out live objects by the names its
// record holds: its device server, user server, type and scanner user.
#include <cstring>
#include <string>

#include "admin/model/devices/device.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/users/find_user.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

// The server of the installation named host, when it exists with the role
// that get_role answers; E_INVALIDARG without a report when it does not.
HRESULT NamedServer(IAdministrator* adm, const char* host, HRESULT (IServer::*get_role)(LONG*), IServer** out) {
  // get_role is a member pointer, so get_Server and get_UserServer share this lookup and differ
  // only in the role they pass. *out is written on success alone; both callers have set it to null
  // beforehand.
  zt::com::ComPtr<IServers> servers;
  HRESULT hr = adm->get_Servers(servers.Put());
  if (FAILED(hr)) return hr;
  BSTR key = zt::com::AnsiToBstr(host);
  if (!key) return FailOutOfMemory();
  zt::com::ComPtr<IServer> server;
  hr = servers->get_Item(key, server.Put());
  // Freed before hr is tested, so the failure exit below cannot leak the key.
  SysFreeString(key);
  if (FAILED(hr)) return hr;
  // The defaults are the refusing values: a server counts as usable only after both getters have
  // succeeded.
  LONG is_new = TRUE, role = FALSE;
  if (FAILED(hr = server->get_IsNew(&is_new)) || FAILED(hr = (server.Get()->*get_role)(&role))) return hr;
  if (is_new || !role) return E_INVALIDARG;
  *out = server.Detach();
  return S_OK;
}

// Access refused or nothing usable named: the name is emptied and the
// getter gives null; any other failure is the caller's.
template <size_t N>
HRESULT NullWhenUnusable(HRESULT hr, char (&field)[N]) {
  // S_OK takes this exit too, so a getter can pass any result through here. A failure such as
  // E_OUTOFMEMORY leaves the name in the record for a later try.
  if (hr != E_ACCESSDENIED && hr != E_INVALIDARG) return hr;
  std::memset(field, 0, N);
  // The failure becomes S_OK, so the thread's error object is cleared; otherwise a caller could
  // find a report that belongs to no failed call.
  SetErrorInfo(0, nullptr);
  return S_OK;
}

}  // namespace

HRESULT Device::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  hr = Check();
  if (SUCCEEDED(hr)) hr = NamedServer(adm_.Get(), record_.theta_id, &IServer::get_IsDeviceServer, pVal);
  return hr = NullWhenUnusable(hr, record_.theta_id);
}

HRESULT Device::get_UserServer(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_UserServer", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  hr = Check();
  if (SUCCEEDED(hr)) hr = NamedServer(adm_.Get(), record_.alpha_id, &IServer::get_IsUserServer, pVal);
  return hr = NullWhenUnusable(hr, record_.alpha_id);
}

HRESULT Device::putref_UserServer(IServer* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_UserServer", hr);
  if (FAILED(hr = Check())) return hr;
  // Null is refused, so this property can be replaced but not cleared; putref_ScannerUser, in
  // contrast, takes null as clearing.
  if (!newVal) return hr = Fail(Class(), E_INVALIDARG, "You must specify a server as UserServer");
  LONG is_new = TRUE, user = FALSE;
  if (FAILED(hr = newVal->get_IsNew(&is_new)) || FAILED(hr = newVal->get_IsUserServer(&user))) return hr;
  if (is_new || !user) return hr = Fail(Class(), E_INVALIDARG, "You must specify a existing server as UserServer");
  BSTR host = nullptr;
  if (FAILED(hr = newVal->get_HostName(&host))) return hr;
  zt::com::BstrToAnsiField(host, record_.alpha_id, sizeof record_.alpha_id);
  SysFreeString(host);
  return hr;
}

HRESULT Device::get_DeviceType(IDeviceType** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_DeviceType", hr);
  if (!pVal) return hr = E_POINTER;
  return hr = LookupType(true, pVal);
}

HRESULT Device::putref_DeviceType(IDeviceType* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_DeviceType", hr);
  // A type change ends in LoadLines, so it is allowed only on a primary with no secondary devices.
  if (FAILED(hr = CheckPrimaryAlone())) return hr;
  if (!newVal) return hr = Fail(Class(), E_INVALIDARG, "You must specify a device type as DeviceType");
  LONG is_new = TRUE;
  if (FAILED(hr = newVal->get_IsNew(&is_new))) return hr;
  if (is_new) return hr = Fail(Class(), E_INVALIDARG, "You must specify a existing device type as DeviceType");
  BSTR name = nullptr;
  if (FAILED(hr = newVal->get_TypeName(&name))) return hr;
  zt::com::BstrToAnsiField(name, record_.typ_id, sizeof record_.typ_id);
  SysFreeString(name);
  // Goes with typ_id: the record carries the name, while the capability checks ask type_, so the
  // two must change together.
  type_ = newVal;
  return hr = LoadLines();
}

// The scanner user is named by host and user name; a user that is gone
// (its server or the user unknown to the master) empties both.
HRESULT Device::get_ScannerUser(IUser** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_ScannerUser", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  hr = Check();
  if (SUCCEEDED(hr)) {
    // No user name means no scanner user: S_OK with null, without a lookup.
    if (record_.scanner_user_name[0] == '\0') return hr;
    const std::string host = ztxdr::FieldText(record_.scanner_user_host);
    const std::string name = ztxdr::FieldText(record_.scanner_user_name);
    hr = FindUser(adm_.Get(), host.c_str(), name.c_str(), pVal);
    // A success that gives null is turned into E_INVALIDARG, so that it empties the names like a
    // refused lookup.
    if (SUCCEEDED(hr) && !*pVal) hr = E_INVALIDARG;
  }
  // Must come before NullWhenUnusable, which clears one field and turns these two codes into S_OK;
  // after it, nothing would show that the host has to go too.
  if (hr == E_ACCESSDENIED || hr == E_INVALIDARG)
    std::memset(record_.scanner_user_host, 0, sizeof record_.scanner_user_host);
  return hr = NullWhenUnusable(hr, record_.scanner_user_name);
}

HRESULT Device::putref_ScannerUser(IUser* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_ScannerUser", hr);
  if (FAILED(hr = Check())) return hr;
  if (!newVal) {
    std::memset(record_.scanner_user_host, 0, sizeof record_.scanner_user_host);
    std::memset(record_.scanner_user_name, 0, sizeof record_.scanner_user_name);
    return hr;
  }
  LONG is_new = TRUE;
  if (FAILED(hr = newVal->get_IsNew(&is_new))) return hr;
  if (is_new) return hr = Fail(Class(), E_INVALIDARG, "You must specify a existing user as ScannerUser");
  // Both start as null because get_HostName is skipped when get_UserName fails, and both are freed
  // below on either path.
  BSTR name = nullptr, host = nullptr;
  hr = newVal->get_UserName(&name);
  if (SUCCEEDED(hr)) hr = newVal->get_HostName(&host);
  // Both texts are in hand before either field is written, so a failure leaves the old host and
  // name as a matching pair.
  if (SUCCEEDED(hr)) {
    zt::com::BstrToAnsiField(name, record_.scanner_user_name, sizeof record_.scanner_user_name);
    zt::com::BstrToAnsiField(host, record_.scanner_user_host, sizeof record_.scanner_user_host);
  }
  SysFreeString(name);
  SysFreeString(host);
  return hr;
}

}  // namespace zt::admin
