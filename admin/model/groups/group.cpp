/*
 * Keeps one group record in memory and moves it to and from the master. Load comes first: it
 * stores the administrator and finds out whether the group is new, on which get_Members depends.
 * Save and Delete ignore their argument and work on the stored record.
 */
#include "admin/model/groups/group.h"

#include <cstring>

#include "admin/model/interfaces/member_interfaces.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "platform/com/com_ptr.h"

namespace zt::admin {

Group::~Group() {
  // Gives back the one reference that get_Members keeps in its cache.
  if (members_) members_->Release();
}

HRESULT Group::get_GroupName(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_GroupName", hr);
  return hr = GetText(record_.name, pVal);
}

HRESULT Group::get_Comment(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Comment", hr);
  return hr = GetText(record_.comment, pVal);
}

HRESULT Group::put_Comment(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Comment", hr);
  return hr = PutText(record_.comment, newVal);
}

HRESULT Group::get_IsNew(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsNew", hr);
  return hr = GetIsNew(pVal);
}

HRESULT Group::Load(BSTR Key, IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  adm_.Hold(pAdm);
  is_new_ = FALSE;
  record_ = o_group{};
  // The key goes in before the call, so a group missing on the master still carries its name.
  SetKeyField(record_.name, Key);
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) return hr;
  a_userid key;
  std::memcpy(key, record_.name, sizeof key);
  o_group* found = o_get_group_1(&key, client);
  if (!found) return hr = FailRpcCall(Class(), client, "o_get_group_1");
  if (found->name[0] == '\0') {
    // The master has no such group: a new, unsaved one under the key.
    is_new_ = TRUE;
    return hr;
  }
  record_ = *found;
  // The last byte of each field is forced to NUL, since a full-width field from the wire may have
  // none.
  record_.name[sizeof record_.name - 1] = '\0';
  record_.comment[sizeof record_.comment - 1] = '\0';
  return hr;
}

HRESULT Group::Save(IAdministrator*) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  return hr = SaveRecord(&record_, o_put_group_1, "o_put_group_1");
}

HRESULT Group::Delete(IAdministrator*) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Delete", hr);
  return hr = DeleteRecord(record_.name, o_del_group_1, "o_del_group_1");
}

HRESULT Group::get_Members(IMembers** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Members", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  if (is_new_)
    return hr = Fail(Class(), E_ACCESSDENIED,
                     "You must use the Groups.Add method before you can get the members");
  // Cached after HandOverChild has succeeded, so a failed attempt leaves nothing behind and the
  // next call tries again. The detached reference is the group's own; each caller gets a further
  // one from the AddRef below.
  if (!members_) {
    zt::com::ComPtr<IMembers> members;
    if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Members), &members))) return hr;
    if (FAILED(hr = HandOverChild(members.Get(), adm_.Get(), static_cast<IGroup*>(this)))) return hr;
    members_ = members.Detach();
  }
  members_->AddRef();
  *pVal = members_;
  return hr;
}

}  // namespace zt::admin
