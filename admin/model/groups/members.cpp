#include "admin/model/groups/members.h"

#include <cstring>
#include <string>

#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "admin/model/users/find_user.h"
#include "common/xdr/xdr_conventions.h"
#include "platform/com/ansi.h"

namespace zt::admin {

HRESULT Members::Create(IAdministrator* pAdm, IGroup* pGroup) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.Hold(pAdm);
  group_ = pGroup;
  HoldParent(pGroup);
  return hr;
}

HRESULT Members::Record(IUser* user, o_groupl* record) {
  HRESULT hr = Check(group_ != nullptr);
  if (FAILED(hr)) return hr;
  if (!user) return Fail(Class(), E_INVALIDARG, "You must give a user here");
  LONG is_new = TRUE;
  if (FAILED(hr = user->get_IsNew(&is_new))) return hr;
  if (is_new) return Fail(Class(), E_INVALIDARG, "You must give a existing user here");
  BSTR group = nullptr, name = nullptr, host = nullptr;
  if (SUCCEEDED(hr = group_->get_GroupName(&group)) && SUCCEEDED(hr = user->get_UserName(&name)) &&
      SUCCEEDED(hr = user->get_HostName(&host))) {
    *record = o_groupl{};
    zt::com::BstrToAnsiField(group, record->group, sizeof record->group);
    zt::com::BstrToAnsiField(host, record->host, sizeof record->host);
    zt::com::BstrToAnsiField(name, record->user, sizeof record->user);
  }
  SysFreeString(group);
  SysFreeString(name);
  SysFreeString(host);
  if (FAILED(hr)) return hr;
  if (!adm_.Get()) return FailNotConnected(Class());
  return S_OK;
}

// The master's boolean answer says only whether the member list changed: a
// re-added member (the master may refuse a duplicate) and the removal of a
// user who is no member leave the group as the caller asked, so only a call
// that gets no answer fails.
HRESULT Members::Add(IUser* User) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  o_groupl record;
  if (FAILED(hr = Record(User, &record))) return hr;
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &client))) return hr;
  if (!o_put_groupl_1(&record, client)) return hr = FailRpcCall(Class(), client, "o_put_groupl_1");
  return hr;
}

HRESULT Members::Remove(IUser* User) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  o_groupl record;
  if (FAILED(hr = Record(User, &record))) return hr;
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &client))) return hr;
  if (!o_del_groupl_1(&record, client)) return hr = FailRpcCall(Class(), client, "o_del_groupl_1");
  return hr;
}

HRESULT Members::get_CreateView(IMembersView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  if (FAILED(hr = Check(group_ != nullptr))) return hr;
  return hr = NewView(CoClassId::MembersView,
                      [this](IMembersView* view) { return view->Create(adm_.Get(), group_); }, pVal);
}

HRESULT Members::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&Members::get_CreateView, pVal);
}

// ------------------------------------------------------------------- view

// Members whose server the master no longer knows (or that is no user
// server any more), or whose user is gone, are left out.
HRESULT MembersView::Create(IAdministrator* pAdm, IGroup* pGroup) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (FAILED(hr = Attach(pAdm, pGroup))) return hr;
  if (!pGroup) return hr = E_POINTER;
  BSTR group = nullptr;
  if (FAILED(hr = pGroup->get_GroupName(&group))) return hr;
  a_userid key{};
  zt::com::BstrToAnsiField(group, key, sizeof key);
  SysFreeString(group);
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) return hr;
  o_get_groupl_ll_o* list = o_get_groupl_ll_1(&key, client);
  if (!list) return hr = FailRpcCall(Class(), client, "o_get_groupl_ll_1");
  for (o_groupl_node* node = list->list; node && SUCCEEDED(hr); node = node->next) {
    const std::string host(node->member.host, strnlen(node->member.host, sizeof node->member.host));
    const std::string name(node->member.user, strnlen(node->member.user, sizeof node->member.user));
    IUser* user = nullptr;
    if (FAILED(hr = FindUser(pAdm, host.c_str(), name.c_str(), &user)) || !user) continue;
    hr = items_.Append(user);  // takes the reference, also when it fails
    if (FAILED(hr)) hr = FailOutOfMemory();
  }
  cursor_.count = items_.count();
  cursor_.cursor = 0;
  xdr_free(ztxdr::Proc(xdr_o_get_groupl_ll_o), reinterpret_cast<char*>(list));
  return hr;
}

}  // namespace zt::admin
