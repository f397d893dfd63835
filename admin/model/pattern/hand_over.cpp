/*
 * Guards the objects below the root: one function checks that an object may be used, the other
 * turns the root's client key into an RPC client.
 */
#include "admin/model/pattern/hand_over.h"

namespace zt::admin {

HRESULT CheckHandOver(const CoClassInfo& cls, const AdminRef& adm, bool parent_present) {
  if (!adm.HandedOver() || !parent_present)
    return Fail(cls, E_ACCESSDENIED, "%s", RefusalMessage(cls).c_str());
  IAdministrator* root = adm.Get();
  if (!root) return FailNotLoggedOn(cls);
  return root->CheckValid();
}

HRESULT MasterClient(const CoClassInfo& cls, IAdministrator* adm, RpcClient** client) {
  *client = nullptr;
  if (!adm) return FailNotLoggedOn(cls);
  LONG key = 0;
  HRESULT hr = adm->GetClient(&key);
  if (FAILED(hr)) return hr;
  *client = ClientHandles::Resolve(key);
  // A key withdrawn in the meantime resolves to null and counts as not logged on.
  if (!*client) return FailNotLoggedOn(cls);
  return S_OK;
}

}  // namespace zt::admin
