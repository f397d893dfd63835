// The shared steps of every object below the root: the hand-over check that
// begins each public member, the master's RPC client reached through the
// root, and the creation of a child object through COM.
#ifndef ZT_ADMIN_MODEL_PATTERN_HAND_OVER_H
#define ZT_ADMIN_MODEL_PATTERN_HAND_OVER_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/pattern/handle_table.h"
#include "admin/model/pattern/report.h"
#include "admin/model/pattern/root_link.h"
#include "common/rpc/rpc_client.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"

namespace zt::admin {

// Keys of the RPC clients that hidden GetClient members hand out.
using ClientHandles = HandleTable<RpcClient>;

// Not handed over (no root, or parent_present false): E_ACCESSDENIED with
// the class's refusal message. Handed over but the root is gone:
// E_ACCESSDENIED, "You are not logged on". Otherwise the root's CheckValid.
HRESULT CheckHandOver(const CoClassInfo& cls, const AdminRef& adm, bool parent_present = true);

// The master's client through the root's GetClient; on failure null and
// GetClient's HRESULT (already reported).
HRESULT MasterClient(const CoClassInfo& cls, IAdministrator* adm, RpcClient** client);

// A new object of class `child` as interface I through CoCreateInstance;
// "alloc of object of class %s failed" on failure.
template <class I>
HRESULT CreateObject(const CoClassInfo& child, zt::com::ComPtr<I>* out) {
  HRESULT hr = CoCreateInstance(child.clsid, nullptr, CLSCTX_INPROC_SERVER, zt::com::IidOf<I>(),
                                out->PutVoid());
  if (FAILED(hr)) return FailAlloc(child.name, hr);
  return hr;
}

// The hidden Create that hands a new child collection over. A child whose
// interface has no Create yet (its class is not served) answers E_NOTIMPL;
// its creation has failed before this is reached.
template <class Child, class... Args>
HRESULT HandOverChild(Child* child, Args... args) {
  if constexpr (requires { child->Create(args...); })
    return child->Create(args...);
  else
    return E_NOTIMPL;
}

}  // namespace zt::admin

#endif
