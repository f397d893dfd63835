/*
 * Serves groups by name and builds a view of the master's group list. The collection passes
 * lookups, saves and deletes on to Group objects. The view asks for the whole list once, in
 * Create, and from then on holds loaded objects, so groups added on the master later do not show
 * in it.
 */
#include "admin/model/groups/groups.h"

#include <string_view>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "platform/com/ansi.h"

namespace zt::admin {

HRESULT Groups::Create(IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  // A counted reference back to the root would form a cycle and keep both alive.
  adm_.HoldUncounted(pAdm);  // the root caches this collection
  return hr;
}

HRESULT Groups::get_Item(BSTR Key, IGroup** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  // An unknown name still succeeds and gives a new group, ready for Add.
  return hr = ItemByKey(Key, "GroupKeyShort", CoClassId::Group,
                        [this](IGroup* group, BSTR key) { return group->Load(key, adm_.Get()); },
                        pVal);
}

HRESULT Groups::Add(IGroup* Group) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  return hr = WithItem(Group, "Add", [this](IGroup* group) { return group->Save(adm_.Get()); });
}

HRESULT Groups::Remove(IGroup* Group) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  return hr = WithItem(Group, "Remove", [this](IGroup* group) { return group->Delete(adm_.Get()); });
}

HRESULT Groups::get_CreateView(IGroupsView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::GroupsView,
                      [this](IGroupsView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

HRESULT Groups::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&Groups::get_CreateView, pVal);
}

HRESULT GroupsView::Create(IAdministrator* pAdm, IGroups* pGroups) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (FAILED(hr = Attach(pAdm, pGroups))) return hr;
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) return hr;
  a_get_groups_o* list = o_get_group_ll_1(nullptr, client);
  if (!list) return hr = FailRpcCall(Class(), client, "o_get_group_ll_1");
  for (o_group_node* node = list->list; node && SUCCEEDED(hr); node = node->next) {
    BSTR key = zt::com::AnsiToBstr(std::string_view(node->group.name, strnlen(node->group.name, sizeof node->group.name)));
    if (!key) {
      hr = FailOutOfMemory();
      // Leaves the loop rather than the method, so the list is still freed.
      break;
    }
    // Load makes its own call per group, so 50 groups cost 51 calls with the list. A group deleted
    // in between is loaded as a new one and is not left out.
    hr = AppendItem(CoClassOf(CoClassId::Group), [&](IGroup* group) { return group->Load(key, pAdm); });
    SysFreeString(key);
  }
  cursor_.cursor = 0;
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_groups_o), reinterpret_cast<char*>(list));
  return hr;
}

}  // namespace zt::admin
