/*
 * Gives access to the master's routes by key, as a view and as an enumeration. The collection
 * stores no routes itself: get_Item, Add and Remove hand the work to a route's Load, Save and
 * Delete. A view is filled once in its Create, which lists the routes by the procedure for the
 * level and loads them one by one.
 */
#include "admin/model/routes/routes.h"

#include <cstring>
#include <string_view>

#include "admin/model/errors/labels.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/routes/route_layout.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "platform/com/ansi.h"

namespace zt::admin {

HRESULT Routes::Create(IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  // A counted reference would form a cycle with the root, and neither could be freed.
  adm_.HoldUncounted(pAdm);  // the root caches this collection
  return hr;
}

// An unknown key is no error: Load then makes a new, unsaved route under it.
HRESULT Routes::get_Item(BSTR Key, IRoute** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  return hr = ItemByKey(Key, "RouteKeyShort", CoClassId::Route,
                        [this](IRoute* route, BSTR key) { return route->Load(key, adm_.Get()); }, pVal);
}

HRESULT Routes::Add(IRoute* Route) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  return hr = WithItem(Route, "Add", [this](IRoute* route) { return route->Save(adm_.Get()); });
}

// Removing a route that was never saved succeeds without a call to the master.
HRESULT Routes::Remove(IRoute* Route) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  return hr = WithItem(Route, "Remove", [this](IRoute* route) { return route->Delete(adm_.Get()); });
}

HRESULT Routes::get_CreateView(IRoutesView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::RoutesView,
                      [this](IRoutesView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

// Enumerates through get_CreateView, so it walks a view rather than the collection.
HRESULT Routes::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&Routes::get_CreateView, pVal);
}

// Every route of the list is read again by its own Load, so the view holds
// each route as the single-route procedure answers it.
HRESULT RoutesView::AppendRoute(IAdministrator* adm, const char* name, std::size_t size) {
  // The name may fill its array without a NUL, hence the bounded length.
  BSTR key = zt::com::AnsiToBstr(std::string_view(name, strnlen(name, size)));
  if (!key) return FailOutOfMemory();
  HRESULT hr = AppendItem(CoClassOf(CoClassId::Route), [&](IRoute* route) { return route->Load(key, adm); });
  // Load has run inside AppendItem by now, so the key can go, whether it succeeded or not.
  SysFreeString(key);
  return hr;
}

HRESULT RoutesView::AppendOld(IAdministrator* adm, RpcClient* master) {
  o_get_route_ll_o* list = o_get_route_ll_1(nullptr, master);
  if (!list) return FailRpcCall(Class(), master, "o_get_route_ll_1");
  HRESULT hr = S_OK;
  // Stops at the first route that fails. The names point into the list, so it is freed after the
  // loop.
  for (o_route_node* node = list->list; node && SUCCEEDED(hr); node = node->next)
    hr = AppendRoute(adm, node->route.route_name, sizeof node->route.route_name);
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_o_get_route_ll_o), reinterpret_cast<char*>(list));
  return hr;
}

HRESULT RoutesView::AppendNew(IAdministrator* adm, RpcClient* master, LONG level) {
  a_get_route_new_ll_i request{};
  request.version = RouteKindOf(level);
  if (request.version == 1) {
    request.u.v1.count = 0x7FFFFFFF;  // all routes from the first
    request.u.v1.number = 0;
  } else {
    request.u.v0.count = 0x7FFFFFFF;
  }
  a_get_route_new_ll_o* list = o_get_route_new_ll_1(&request, master);
  if (!list) return FailRpcCall(Class(), master, "o_get_route_new_ll_1");
  HRESULT hr = S_OK;
  // No early return here: the failed hr skips the loop, and the list is still freed below.
  if (list->status != 0) {
    hr = FailLabel(Class(), E_FAIL, "RouteCantList", "Can not read the routes.\r\n%s", ServerErrorText(list->status));
  }
  for (a_route_new_node* node = list->list; node && SUCCEEDED(hr); node = node->next) {
    // Each node names its own kind, which decides the arm to read, whatever kind was requested.
    const char* name = node->route.version == 0 ? node->route.u.v0.route_name : node->route.u.v1.route_name;
    // name is a pointer here, so the width comes from the array type.
    hr = AppendRoute(adm, name, sizeof(a_userid));
  }
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_route_new_ll_o), reinterpret_cast<char*>(list));
  return hr;
}

HRESULT RoutesView::Create(IAdministrator* pAdm, IRoutes* pRoutes) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (FAILED(hr = Attach(pAdm, pRoutes))) return hr;
  LONG level = 0;
  if (FAILED(hr = pAdm->get_Version(&level))) return hr;
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), pAdm, &master))) return hr;
  // Level 4 lists by the old procedure, 5 and above by the new one. A failure is returned after
  // the cursor is set.
  hr = level < kFirstNewRouteLevel ? AppendOld(pAdm, master) : AppendNew(pAdm, master, level);
  cursor_.cursor = 0;
  return hr;
}

}  // namespace zt::admin
