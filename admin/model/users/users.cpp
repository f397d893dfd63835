/*
 * Serves the users of one server as a collection and lets a caller page through their names.
 * Users::Create comes first: it keeps the administrator and the server and, unless the server is
 * remote or offline, opens a client to its user server and registers it under a number. Each item
 * gets that number through GetClient when it loads, and resolves it to the shared client. Add and
 * Remove hand the work to the item's own Save and Delete. UsersView does not use this client: it
 * asks the master for blocks of names and loads a full user for an entry when one is wanted.
 */
#include "admin/model/users/users.h"

#include <cstring>
#include <string>

#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/records/vovor_records.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "common/xdr/xdr_conventions.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// Every client the object model creates goes over TCP.
constexpr const char* kTransport = "tcp";

}  // namespace

// The number is withdrawn before the client is destroyed, so that it can no longer be resolved to
// a client that is gone.
Users::~Users() {
  ClientHandles::Withdraw(client_key_);
  if (client_) RpcClntDestroy(client_);
}

HRESULT Users::Create(IAdministrator* pAdm, IServer* pServer) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.Hold(pAdm);
  server_ = pServer;
  HoldParent(pServer);
  if (!pAdm || !pServer) return hr = FailNotConnected(Class());
  LONG remote = FALSE, offline = FALSE;
  if (FAILED(hr = pServer->get_IsRemote(&remote))) return hr;
  if (FAILED(hr = pServer->get_IsOffline(&offline))) return hr;
  // Success without a client. User::Load then resolves none and fills only the master's part of
  // each user.
  if (remote || offline) return hr;  // every user of it is a remote user
  BSTR host = nullptr;
  if (FAILED(hr = pServer->get_HostName(&host))) return hr;
  // The text is copied because the name is needed after host has been freed, for the client and
  // for the error message.
  const std::string name = zt::com::BstrToAnsi(host);
  // A host that fails this check ends Create here, before a client is opened.
  hr = pAdm->CheckOnline(host, RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION);
  SysFreeString(host);
  if (FAILED(hr)) return hr;
  client_ = RpcClntCreate(name.c_str(), RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION, kTransport);
  // The error text goes through "%s" so that a percent sign in it is not read as a format.
  if (!client_) return hr = Fail(Class(), RpcFailure(), "%s", RpcCreateErrorText(name.c_str()).c_str());
  client_key_ = ClientHandles::Register(client_);
  return hr;
}

// A key the master does not know still yields an object: Load marks it as new, and the caller
// fills it and passes it to Add.
HRESULT Users::get_Item(BSTR Key, IUser** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  return hr = ItemByKey(Key, "UserKeyShort", CoClassId::User,
                        [this](IUser* user, BSTR key) { return user->Load(key, adm_.Get(), this); }, pVal);
}

// Serves new and changed users alike, since Save writes the whole record in both cases.
HRESULT Users::Add(IUser* User) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  return hr = WithItem(User, "Add", [this](IUser* user) { return user->Save(adm_.Get(), this); });
}

// For a user that was never stored, Delete returns success without calling a server.
HRESULT Users::Remove(IUser* User) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  return hr = WithItem(User, "Remove", [this](IUser* user) { return user->Delete(adm_.Get(), this); });
}

HRESULT Users::get_CreateView(IUsersView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::UsersView, [this](IUsersView* view) { return view->Create(adm_.Get(), this); },
                      pVal);
}

// Enumerates through a view from get_CreateView, so the users come in the view's blocks.
HRESULT Users::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&Users::get_CreateView, pVal);
}

HRESULT Users::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check(server_ != nullptr))) return hr;
  server_->AddRef();
  *pVal = server_;
  return hr;
}

// Gives out the registered number, not the pointer; User::Load is the one to resolve it.
HRESULT Users::GetClient(LONG* pClnt) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("GetClient", hr);
  if (!pClnt) return hr = E_POINTER;
  *pClnt = 0;
  if (FAILED(hr = Check(server_ != nullptr))) return hr;
  *pClnt = client_key_;
  return hr;
}

// ------------------------------------------------------------------- view

HRESULT UsersView::Create(IAdministrator* pAdm, IUsers* pUsers) {
  // Only stores the references and resets the cursor. Missing ones are reported later by Check,
  // not here.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.Hold(pAdm);
  users_ = pUsers;
  cursor_ = Cursor{};
  return hr;
}

HRESULT UsersView::Check() { return CheckHandOver(Class(), adm_, users_.Get() != nullptr); }

HRESULT UsersView::get_Server(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Server", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  return hr = users_->get_Server(pVal);
}

UserKey UsersView::FirstKey() { return UserKey{}; }

// Ten bytes 0xFF sort after every name.
UserKey UsersView::LastKey() {
  // The last byte stays zero, so the key is still a terminated string when FetchBlock sends it.
  UserKey key{};
  std::memset(key.data(), 0xFF, key.size() - 1);
  return key;
}

// Asks the master for the names next to a key and appends those of this view's server to the page.
HRESULT UsersView::FetchBlock(const UserKey& from, bool forward, Page* page) {
  zt::com::ComPtr<IServer> server;
  HRESULT hr = users_->get_Server(server.Put());
  if (FAILED(hr)) return hr;
  BSTR host_name = nullptr;
  if (FAILED(hr = server->get_HostName(&host_name))) return hr;
  a_get_system_userlist_llb_i request{};
  std::memcpy(request.start_user, from.data(), sizeof request.start_user);
  // Terminated by force because the comparison below applies strlen to it.
  request.start_user[sizeof request.start_user - 1] = '\0';
  zt::com::BstrToAnsiField(host_name, request.host, sizeof request.host);
  SysFreeString(host_name);
  // The sign gives the direction: 16 asks for entries after the key, -16 for those before it.
  request.count = forward ? 16 : -16;
  if (!adm_.Get()) return FailNotConnected(Class());
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &client))) return hr;
  a_get_system_userlist_o* answer = o_get_user_llb_1(&request, client);
  if (!answer) return FailRpcCall(Class(), client, "o_get_user_llb_1");
  // Compares a fixed-width field, which may lack a terminator, with a string. The lengths must
  // agree first, so "ANNA" does not match "ANN" (4 against 3).
  auto same = [](const char* field, size_t width, const char* text) {
    return strnlen(field, width) == std::strlen(text) && std::strncmp(field, text, width) == 0;
  };
  o_user_node* node = answer->list;
  // With the key ANN and the answer ANN, BEN, CARL, the page gets BEN and CARL. If ANN has been
  // deleted meanwhile, the first entry differs and none is skipped.
  if (node && same(node->user.HostName, sizeof node->user.HostName, request.host) &&
      same(node->user.UserName, sizeof node->user.UserName, request.start_user))
    node = node->next;  // the key's own entry
  // Entries of another host end the page; a full page drops the surplus.
  for (; node && same(node->user.HostName, sizeof node->user.HostName, request.host); node = node->next) {
    UserKey key{};
    std::memcpy(key.data(), node->user.UserName, key.size() - 1);
    if (!page->Append(key)) break;
  }
  // Releases the decoded list. This must follow the loop, as node points into the list; the keys
  // on the page are copies.
  xdr_free(ztxdr::Proc(xdr_a_get_system_userlist_o), reinterpret_cast<char*>(answer));
  return S_OK;
}

// Loads the user completely, so each item costs at least one call to the master. The item is
// handed out only after Load succeeded.
HRESULT UsersView::ItemOf(const UserKey& entry, IUser** item) {
  zt::com::ComPtr<IUser> user;
  HRESULT hr = CreateObject(CoClassOf(CoClassId::User), &user);
  if (FAILED(hr)) return hr;
  BSTR key = zt::com::AnsiToBstr(std::string_view(entry.data(), strnlen(entry.data(), entry.size())));
  if (!key) return FailOutOfMemory();
  hr = user->Load(key, adm_.Get(), users_.Get());
  SysFreeString(key);
  if (FAILED(hr)) return hr;
  *item = user.Detach();
  return S_OK;
}

// A copied view needs both references before use, or its Check would refuse it.
void UsersView::ShareReferences(UsersView* copy) {
  copy->adm_.CopyFrom(adm_);
  copy->users_ = users_;
}

}  // namespace zt::admin
