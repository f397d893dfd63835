/*
 * Walks from the root through its servers to the users of one server, asking the server and then
 * the user whether it is new. New here means unknown to the master, which ends the walk with S_OK
 * and a null user, while a failed call ends it with its own code.
 */
#include "admin/model/users/find_user.h"

#include "admin/model/pattern/owned_bstr.h"
#include "admin/model/pattern/report.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"

namespace zt::admin {

HRESULT FindUser(IAdministrator* root, const char* host, const char* name, IUser** user) {
  *user = nullptr;
  if (!root) return E_POINTER;
  OwnedBstr host_key(host), user_key(name);
  if (!host_key.get() || !user_key.get()) return FailOutOfMemory();
  zt::com::ComPtr<IServers> servers;
  HRESULT hr = root->get_Servers(servers.Put());
  if (FAILED(hr)) return hr;
  zt::com::ComPtr<IServer> server;
  if (FAILED(hr = servers->get_Item(host_key.get(), server.Put()))) return hr;
  LONG is_new = FALSE, is_user_server = FALSE;
  if (FAILED(hr = server->get_IsNew(&is_new))) return hr;
  if (FAILED(hr = server->get_IsUserServer(&is_user_server))) return hr;
  if (is_new || !is_user_server) return S_OK;  // the server is gone
  zt::com::ComPtr<IUsers> users;
  if (FAILED(hr = server->get_Users(users.Put()))) return hr;
  zt::com::ComPtr<IUser> found;
  if (FAILED(hr = users->get_Item(user_key.get(), found.Put()))) return hr;
  if (FAILED(hr = found->get_IsNew(&is_new))) return hr;
  // Detach passes the reference to the caller; a new user stays in found and is released with it.
  if (!is_new) *user = found.Detach();
  return S_OK;
}

}  // namespace zt::admin
