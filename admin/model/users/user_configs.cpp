/*
 * Reads, writes, deletes and lists the named configuration values that a user server keeps for one
 * user. The collection takes its client and user name from the user in Create, which has to run
 * first; after that, each lookup, addition or removal is a request to the server. Listing goes
 * through a view, which fetches pages of up to sixteen entries starting from a key and turns to an
 * older call when the server lacks the newer one. The PIN's value is left out of both lookups and
 * listings.
 */
#include "admin/model/users/user_configs.h"

#include <rpc/rpc.h>
#include <strings.h>

#include <cstring>
#include <string>

#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/report.h"
#include "admin/model/support/config_values.h"
#include "admin/model/support/rpc_error.h"
#include "common/stubs/alpha_stubs.h"
#include "common/xdr/xdr_conventions.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

constexpr const char* kRemoteRefusal = "Property/Method not allowed for remote users";
// The longest start name FetchOld accepts.
constexpr size_t kOldNameChars = 10;

const CoClassInfo& ItemClass() { return CoClassOf(CoClassId::UserConfig); }
const CoClassInfo& CollectionClass() { return CoClassOf(CoClassId::UserConfigs); }

// The view ends at the first NUL or at the field's end, whichever comes first. It copies nothing,
// so it must not outlive the field.
template <size_t N>
std::string_view FieldView(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

template <size_t N>
BSTR FieldBstr(const char (&field)[N]) {
  return zt::com::AnsiToBstr(FieldView(field));
}

// The text of a page entry's field.
template <size_t N>
std::string_view EntryView(const std::array<char, N>& field) {
  return std::string_view(field.data(), strnlen(field.data(), N));
}

// Copies one byte less than the smaller of the two sizes into a zeroed field, so the result ends
// in NUL even when the source is full. With N 31 and M 11, 10 bytes are copied and 21 stay zero.
template <size_t N, size_t M>
void CopyField(std::array<char, N>& to, const char (&from)[M]) {
  to.fill('\0');
  std::memcpy(to.data(), from, (N < M ? N : M) - 1);
}

}  // namespace

// Case does not matter, so "PinCode" is caught as well. get_Item and FillPage both rely on this
// test to hold the value back.
bool IsSecretValue(const char* name) { return strcasecmp(name, "PINCODE") == 0; }

// -------------------------------------------------------------- UserConfig

HRESULT UserConfig::Create(char* Name, char* Value) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  ztxdr::SetFieldText(name_, Name);
  ztxdr::SetFieldText(value_, Value);
  return hr;
}

HRESULT UserConfig::get_Name(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Name", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = FieldBstr(name_);
  return hr = *pVal ? S_OK : FailOutOfMemory();
}

HRESULT UserConfig::get_Value(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Value", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = FieldBstr(value_);
  return hr = *pVal ? S_OK : FailOutOfMemory();
}

// Changes only this item; the server gets the new value when the item is passed to
// UserConfigs::Add.
HRESULT UserConfig::put_Value(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Value", hr);
  zt::com::BstrToAnsiField(newVal, value_, sizeof value_);
  return hr;
}

// ------------------------------------------------------------- UserConfigs

HRESULT UserConfigs::Check() {
  // user_ is set by Create, so a null here means the collection has not been handed a user.
  if (!user_) return Fail(CollectionClass(), E_ACCESSDENIED, "%s", RefusalMessage(CollectionClass()).c_str());
  return S_OK;
}

// Kept apart from Check because a collection can have a user and still no client. Members that
// call the server need both tests; get_UserName needs only Check.
HRESULT UserConfigs::Server(RpcClient** client) {
  *client = client_;
  if (!client_) return Fail(CollectionClass(), E_ACCESSDENIED, "%s", kRemoteRefusal);
  return S_OK;
}

HRESULT UserConfigs::Create(IUser* pUser) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  // Set before the null test, so that after a Create with a null user Check refuses the members
  // that use it.
  user_ = pUser;
  HoldParent(pUser);
  if (!pUser) return hr = E_POINTER;
  LONG key = 0;
  if (FAILED(hr = pUser->GetClient(&key))) return hr;
  // The key is a handle number. If it resolves to no client, Create still goes on, and Server
  // refuses later on when a member needs the connection.
  client_ = ClientHandles::Resolve(key);
  BSTR name = nullptr;
  if (FAILED(hr = pUser->get_UserName(&name))) return hr;
  // The name is kept in a fixed field, because the requests to the server carry it on each lookup,
  // addition and removal.
  zt::com::BstrToAnsiField(name, user_name_, sizeof user_name_);
  SysFreeString(name);
  return hr;
}

HRESULT UserConfigs::get_Item(BSTR Key, IUserConfig** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  // SysStringLen gives 0 for a null string, so a null key is refused just like an empty one.
  if (SysStringLen(Key) == 0)
    return hr = FailLabel(CollectionClass(), E_INVALIDARG, "UserConfigKeyShort", "The Key is too short");
  RpcClient* client;
  if (FAILED(hr = Server(&client))) return hr;
  std::string name = zt::com::BstrToAnsi(Key);
  BSTR value = nullptr;
  if (FAILED(hr = GetUserConfig(client, user_name_, name.c_str(), &value))) return hr;
  // The item for the PIN is still handed out, with its name but an empty value.
  std::string text = IsSecretValue(name.c_str()) ? std::string() : zt::com::BstrToAnsi(value);
  SysFreeString(value);
  zt::com::ComPtr<IUserConfig> item;
  if (FAILED(hr = CreateObject(ItemClass(), &item))) return hr;
  // Create takes writable char pointers, hence data() on local strings and not c_str().
  if (FAILED(hr = item->Create(name.data(), text.data()))) return hr;
  *pVal = item.Detach();
  return hr;
}

HRESULT UserConfigs::Add(IUserConfig* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  if (FAILED(hr = Check())) return hr;
  if (!pVal) return hr = Fail(CollectionClass(), E_INVALIDARG, "Add needs an item");
  RpcClient* client;
  if (FAILED(hr = Server(&client))) return hr;
  BSTR name = nullptr, value = nullptr;
  if (FAILED(hr = pVal->get_Name(&name))) return hr;
  // name is already allocated at this point, so this path has to free it before leaving.
  if (FAILED(hr = pVal->get_Value(&value))) {
    SysFreeString(name);
    return hr;
  }
  std::string name_text = zt::com::BstrToAnsi(name), value_text = zt::com::BstrToAnsi(value);
  SysFreeString(name);
  SysFreeString(value);
  // The result is held and not returned at once, so that the text below is wiped whether or not
  // the call succeeded.
  hr = PutUserConfig(client, user_name_, name_text.c_str(), value_text.c_str());
  explicit_bzero(value_text.data(), value_text.size());  // it may be the PIN
  return hr;
}

HRESULT UserConfigs::Remove(IUserConfig* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  if (FAILED(hr = Check())) return hr;
  if (!pVal) return hr = Fail(CollectionClass(), E_INVALIDARG, "Remove needs an item");
  RpcClient* client;
  if (FAILED(hr = Server(&client))) return hr;
  BSTR name = nullptr;
  // Only the item's name counts; its value is neither read nor compared with what the server
  // holds.
  if (FAILED(hr = pVal->get_Name(&name))) return hr;
  const std::string text = zt::com::BstrToAnsi(name);
  SysFreeString(name);
  return hr = DeleteUserConfig(client, user_name_, text.c_str());
}

HRESULT UserConfigs::get_CreateView(IUserConfigsView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  zt::com::ComPtr<IUserConfigsView> view;
  if (FAILED(hr = CreateObject(CoClassOf(CoClassId::UserConfigsView), &view))) return hr;
  // The view reaches the caller only once its Create has succeeded; until then the ComPtr releases
  // it on failure.
  if (FAILED(hr = view->Create(this))) return hr;
  *pVal = view.Detach();
  return hr;
}

HRESULT UserConfigs::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  zt::com::ComPtr<IUserConfigsView> view;
  // Each enumeration gets a view of its own, so two running at once do not move each other's
  // position. The hand-over check is made inside get_CreateView.
  if (FAILED(hr = get_CreateView(view.Put()))) return hr;
  return hr = view->get__NewEnum(pVal);
}

// Without a user there is no client to hand out: 0.
HRESULT UserConfigs::GetClient(LONG* pClnt) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("GetClient", hr);
  if (!pClnt) return hr = E_POINTER;
  *pClnt = 0;
  if (!user_) return hr;
  // Asks the user again and does not use client_, because callers expect the key and only the
  // resolved pointer is stored here.
  return hr = user_->GetClient(pClnt);
}

HRESULT UserConfigs::get_UserName(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_UserName", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  *pVal = FieldBstr(user_name_);
  return hr = *pVal ? S_OK : FailOutOfMemory();
}

// -------------------------------------------------------- UserConfigsView

HRESULT UserConfigsView::Create(IUserConfigs* pConfs) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  configs_ = pConfs;
  // Position and client are reset before anything can fail, so nothing from an earlier collection
  // is left behind.
  cursor_ = Cursor{};
  client_ = nullptr;
  if (!pConfs) return hr = E_POINTER;
  LONG key = 0;
  hr = pConfs->GetClient(&key);
  // A key without a client is not refused here; FetchBlock refuses when a page is asked for.
  client_ = ClientHandles::Resolve(key);
  return hr;
}

HRESULT UserConfigsView::Check() {
  if (!configs_) return Fail(Class(), E_ACCESSDENIED, "%s", RefusalMessage(Class()).c_str());
  return S_OK;
}

ConfigEntry UserConfigsView::FirstKey() { return ConfigEntry{}; }

// Thirty bytes 0xFF sort after every name.
ConfigEntry UserConfigsView::LastKey() {
  ConfigEntry key{};
  // The name's last byte stays zero, so the key is still a terminated string.
  std::memset(key.name.data(), 0xFF, key.name.size() - 1);
  return key;
}

namespace {

// Appends the entries of one user to the page: the key's own entry first is
// skipped, an entry of another user ends the page, a full page drops the rest.
template <class Node, class Fields>
void FillPage(Node* node, Fields fields, const char* user, std::string_view key,
              PagingCursor<ConfigEntry, 16>::Page* page) {
  auto is_user = [&](Node* n) { return FieldView(fields(n).user) == user; };
  // With key CPI, a list of CPI and TSI gives TSI alone. A list that starts with another name is
  // taken from its first entry.
  if (node && is_user(node) && FieldView(fields(node).name) == key) node = node->next;
  for (; node && is_user(node); node = node->next) {
    ConfigEntry entry;
    CopyField(entry.name, fields(node).name);
    // The name has to be copied first, since it decides whether the value may follow.
    if (!IsSecretValue(entry.name.data())) CopyField(entry.value, fields(node).value);
    if (!page->Append(entry)) break;
  }
}

}  // namespace

HRESULT UserConfigsView::FetchBlock(const ConfigEntry& from, bool forward, Page* page) {
  BSTR name = nullptr;
  HRESULT hr = configs_->get_UserName(&name);
  if (FAILED(hr)) return hr;
  // A fixed, zeroed field, as the request below copies it by its full size.
  a_userid user{};
  zt::com::BstrToAnsiField(name, user, sizeof user);
  SysFreeString(name);
  if (!client_) return Fail(Class(), E_ACCESSDENIED, "%s", kRemoteRefusal);

  a_get_usrconf_llb_i request{};
  request.version = 1;
  std::memcpy(request.u.v1.user, user, sizeof user);
  std::memcpy(request.u.v1.start_name, from.name.data(), sizeof request.u.v1.start_name);
  // The start name was copied by size, so its last byte is forced to NUL to keep it a terminated
  // string.
  request.u.v1.start_name[sizeof request.u.v1.start_name - 1] = '\0';
  // The sign gives the direction, and 16 is the number of entries a page holds.
  request.u.v1.count = forward ? 16 : -16;
  request.u.v1.flag = FALSE;
  a_get_usrconf_llb_o* answer = a_get_usrconf_llb_1(&request, client_);
  if (!answer) {
    // PROC_UNAVAIL means the server has the program but not this procedure, so the older call is
    // tried; any other status is reported. The status belongs to the client's last call and must
    // be read before the next one.
    if (GetRpcError(client_) == RPC_PROCUNAVAIL) return FetchOld(user, from, forward, page);
    return FailRpcCall(Class(), client_, "a_get_usrconf_llb_1");
  }
  // The function argument hides where each answer keeps its fields, so FillPage can serve both
  // node types.
  FillPage(answer->list, [](a_usrconf_new_node* n) -> a_put_usrconf_new_i_v1& { return n->value.u.v1; }, user,
           EntryView(from.name), page);
  // Freed only after FillPage has copied the entries, since the nodes belong to the answer.
  xdr_free(ztxdr::Proc(xdr_a_get_usrconf_llb_o), reinterpret_cast<char*>(answer));
  return S_OK;
}

// The old database keys its values by at most 10 characters.
HRESULT UserConfigsView::FetchOld(const char* user, const ConfigEntry& from, bool forward, Page* page) {
  const std::string_view key = EntryView(from.name);
  // Refused and not cut, because a shortened start name could resume the listing at a different
  // entry.
  if (key.size() > kOldNameChars)
    return Fail(Class(), RpcFailure(), "a_get_usrconf_ll_1 : %s too long (old db)", std::string(key).c_str());
  a_get_usrconf_ll_i request{};
  ztxdr::SetFieldText(request.user, user);
  ztxdr::SetFieldText(request.start_name, key);
  request.count = forward ? 16 : -16;
  request.flag = FALSE;
  a_get_usrconf_ll_o* answer = a_get_usrconf_ll_1(&request, client_);
  // No further call is left to fall back on, so a missing answer is reported whatever its status.
  if (!answer) return FailRpcCall(Class(), client_, "a_get_usrconf_ll_1");
  FillPage(answer->list, [](a_usrconf_node* n) -> a_put_usrconf_i& { return n->value; }, user, key, page);
  xdr_free(ztxdr::Proc(xdr_a_get_usrconf_ll_o), reinterpret_cast<char*>(answer));
  return S_OK;
}

HRESULT UserConfigsView::ItemOf(const ConfigEntry& entry, IUserConfig** item) {
  zt::com::ComPtr<IUserConfig> config;
  HRESULT hr = CreateObject(ItemClass(), &config);
  if (FAILED(hr)) return hr;
  // Create takes writable pointers and entry is const, so a copy is passed.
  ConfigEntry copy = entry;
  if (FAILED(hr = config->Create(copy.name.data(), copy.value.data()))) return hr;
  *item = config.Detach();
  return S_OK;
}

// Gives the copy the same collection and client; the cursor is not carried over here.
void UserConfigsView::ShareReferences(UserConfigsView* copy) {
  copy->configs_ = configs_;
  copy->client_ = client_;
}

}  // namespace zt::admin
