// Routes: the collection of all inbound routes, cached by the root (which it
// holds without a count), and RoutesView, its object-array view.
#ifndef ZT_ADMIN_MODEL_ROUTES_ROUTES_H
#define ZT_ADMIN_MODEL_ROUTES_ROUTES_H

#include "admin/model/interfaces/route_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/object_array_view.h"
#include "common/rpc/rpc_client.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Routes final : public CollectionBase<Routes, IRoutes> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Routes;

  HRESULT get__NewEnum(IUnknown** pVal) override;
  HRESULT Create(IAdministrator* pAdm) override;
  HRESULT Add(IRoute* Route) override;
  HRESULT Remove(IRoute* Route) override;
  HRESULT get_Item(BSTR Key, IRoute** pVal) override;
  HRESULT get_CreateView(IRoutesView** pVal) override;
};

class RoutesView final : public ObjectArrayView<RoutesView, IRoutesView, IRoute, IRoutes> {
 public:
  static constexpr CoClassId kClassId = CoClassId::RoutesView;

  HRESULT Create(IAdministrator* pAdm, IRoutes* pRoutes) override;

 private:
  HRESULT AppendRoute(IAdministrator* adm, const char* name, std::size_t size);
  HRESULT AppendOld(IAdministrator* adm, RpcClient* master);
  HRESULT AppendNew(IAdministrator* adm, RpcClient* master, LONG level);
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
