/*
 * Reads, writes, deletes and pages through the gateway user records that the master keeps. The
 * collection holds no users itself: it checks its references, then hands each request to a
 * GatewayUser, whose Load must come first because it stores the administrator, the address and the
 * record that Save and Delete later work on. The view keeps just mail addresses in its pages and
 * turns one into a full object by calling Load again. Requests and records come in an older and a
 * newer layout, picked by the master's version.
 */
#include "admin/model/gateways/gateway_users.h"

#include <cstring>
#include <string>

#include "admin/model/errors/labels.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "common/xdr/xdr_conventions.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// For a lookup this status is no failure: Load answers it with a fresh unsaved entry, while other
// non-zero statuses become E_FAIL.
constexpr short kNoSuchEntry = 25;
// From this level on the master knows the newer lookups and the wider extension.
constexpr LONG kNewerLevel = 7;

// The address type of a gateway address, as ANSI text.
HRESULT AddressType(IGatewayAddress* address, std::string* type) {
  // Starts as null so that the free below is harmless if get_Address fails without setting it;
  // type then keeps its old value.
  BSTR text = nullptr;
  HRESULT hr = address->get_Address(&text);
  if (SUCCEEDED(hr)) *type = zt::com::BstrToAnsi(text);
  SysFreeString(text);
  return hr;
}

// The type and mail address of either kind of record.
template <class Fn>
auto WithFields(a_put_gwuser_i& r, Fn fn) {
  // Hands fn the fields as array references, so sizeof inside fn gives the true width of the
  // chosen kind. Any version other than 1 is taken as kind 0, so the version must be set before
  // the fields are touched.
  return r.version == 1 ? fn(r.u.v1.type, r.u.v1.mail, r.u.v1.extension) : fn(r.u.v0.type, r.u.v0.mail, r.u.v0.extension);
}

}  // namespace

// --------------------------------------------------------- GatewayUsers

HRESULT GatewayUsers::Create(IAdministrator* pAdm, IGatewayAddress* pAdr) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.Hold(pAdm);
  address_ = pAdr;
  return hr;
}

HRESULT GatewayUsers::get_Item(BSTR Key, IGatewayUser** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  if (pVal) *pVal = nullptr;
  if (FAILED(hr = CheckBoth())) return hr;
  // A key the master does not know still yields an object: Load succeeds with IsNew set, and
  // passing that object to Add stores the new user.
  return hr = ItemByKey(Key, "GatewayUserKeyShort", CoClassId::GatewayUser,
                        [this](IGatewayUser* user, BSTR key) { return user->Load(adm_.Get(), address_.Get(), key); },
                        pVal);
}

HRESULT GatewayUsers::Add(IGatewayUser* User) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  if (FAILED(hr = CheckBoth())) return hr;
  // The user is stored under the address type in its own record, which Load filled in, not under
  // the type of this collection's address.
  return hr = WithItem(User, "Add", [this](IGatewayUser* user) { return user->Save(adm_.Get()); });
}

HRESULT GatewayUsers::Remove(IGatewayUser* User) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  if (FAILED(hr = CheckBoth())) return hr;
  return hr = WithItem(User, "Remove", [this](IGatewayUser* user) { return user->Delete(adm_.Get()); });
}

HRESULT GatewayUsers::get_CreateView(IGatewayUsersView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  if (pVal) *pVal = nullptr;
  if (FAILED(hr = CheckBoth())) return hr;
  return hr = NewView(CoClassId::GatewayUsersView,
                      [this](IGatewayUsersView* view) { return view->Create(adm_.Get(), address_.Get()); }, pVal);
}

HRESULT GatewayUsers::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  return hr = NewEnum(&GatewayUsers::get_CreateView, pVal);
}

// ---------------------------------------------------------- GatewayUser

HRESULT GatewayUser::Load(IAdministrator* pAdm, IGatewayAddress* pAdr, BSTR MailAdr) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  adm_.Hold(pAdm);
  address_ = pAdr;
  // Tested after both references are stored, so even a failed Load replaces the ones the object
  // held before.
  if (!pAdm || !pAdr) return hr = FailNotConnected(Class());
  if (FAILED(hr = pAdm->get_Version(&version_))) return hr;
  std::string type;
  if (FAILED(hr = AddressType(pAdr, &type))) return hr;
  is_new_ = FALSE;
  a_get_gwuser_i key{};
  // Level 6 asks with request kind 0, level 7 with kind 3. The same test further down gives a new
  // record kind 0 or 1, so request and record numbers do not match.
  if (version_ >= kNewerLevel) {
    key.version = 3;
    ztxdr::SetFieldText(key.u.v3.type, type.c_str());
    zt::com::BstrToAnsiField(MailAdr, key.u.v3.mail, sizeof key.u.v3.mail);
    key.u.v3.flag = FALSE;
    key.u.v3.number = 1;
  } else {
    key.version = 0;
    ztxdr::SetFieldText(key.u.v0.type, type.c_str());
    zt::com::BstrToAnsiField(MailAdr, key.u.v0.mail, sizeof key.u.v0.mail);
    key.u.v0.flag = FALSE;
  }
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) return hr;
  // Once there is an answer it must reach xdr_free below, so later failures set hr and fall
  // through instead of returning.
  a_get_gwuser_o* answer = o_get_gwuser_1(&key, client);
  if (!answer) return hr = FailRpcCall(Class(), client, "o_get_gwuser_1");
  if (answer->status == 0) {
    record_ = answer->user;
    WithFields(record_, [](auto& t, auto& m, auto& e) {
      // A field from the wire may fill its whole width without a NUL; overwriting the last byte
      // makes later text reads stop inside the field.
      t[sizeof t - 1] = m[sizeof m - 1] = e[sizeof e - 1] = '\0';
      return 0;
    });
  } else if (answer->status == kNoSuchEntry) {
    // Not on the master: a new, unsaved entry under the mail address.
    is_new_ = TRUE;
    record_ = a_put_gwuser_i{};
    record_.version = version_ >= kNewerLevel ? 1 : 0;
    const char* mail = key.version == 3 ? key.u.v3.mail : key.u.v0.mail;
    WithFields(record_, [&](auto& t, auto& m, auto&) {
      ztxdr::SetFieldText(t, type.c_str());
      ztxdr::SetFieldText(m, mail);
      return 0;
    });
  } else {
    hr = Fail(Class(), E_FAIL, "o_get_gwuser_1: %s", ServerErrorText(answer->status));
  }
  xdr_free(ztxdr::Proc(xdr_a_get_gwuser_o), reinterpret_cast<char*>(answer));
  return hr;
}

// Common end of Save and Delete. A null status means the call got no answer, a non-zero one that
// the master refused. The new flag changes on status 0 alone, so a failed call leaves the object's
// state as it was.
HRESULT GatewayUser::Answer(const short* status, RpcClient* client, const char* procedure, BOOL is_new_after) {
  if (!status) return FailRpcCall(Class(), client, procedure);
  if (*status != 0) return Fail(Class(), E_FAIL, "%s: %s", procedure, ServerErrorText(*status));
  is_new_ = is_new_after;
  return S_OK;
}

// The argument is ignored: the record goes to the master held since Load. Success clears IsNew.
HRESULT GatewayUser::Save(IAdministrator*) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  if (FAILED(hr = Check())) return hr;
  if (FAILED(hr = CheckConnected())) return hr;
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &client))) return hr;
  return hr = Answer(o_put_gwuser_1(&record_, client), client, "o_put_gwuser_1", FALSE);
}

HRESULT GatewayUser::Delete(IAdministrator*) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Delete", hr);
  a_del_gwuser_i key{};
  // The delete request has kind 0 even for a kind 1 record, so type and mail are copied across one
  // by one; the extension is no part of the key.
  key.version = 0;
  WithFields(record_, [&](auto& t, auto& m, auto&) {
    ztxdr::SetFieldText(key.u.v0.type, ztxdr::FieldText(t));
    ztxdr::SetFieldText(key.u.v0.mail, ztxdr::FieldText(m));
    return 0;
  });
  if (FAILED(hr = CheckConnected())) return hr;
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &client))) return hr;
  // A new entry is asked about too: the master says whether it had one.
  return hr = Answer(o_del_gwuser_1(&key, client), client, "o_del_gwuser_1", TRUE);
}

HRESULT GatewayUser::get_MailAddress(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_MailAddress", hr);
  return hr = WithFields(record_, [&](auto&, auto& m, auto&) { return GetText(m, pVal); });
}

HRESULT GatewayUser::get_MatchExtension(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_MatchExtension", hr);
  return hr = WithFields(record_, [&](auto&, auto&, auto& e) { return GetText(e, pVal); });
}

HRESULT GatewayUser::put_MatchExtension(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_MatchExtension", hr);
  // The record's kind decides the width: 20 characters in kind 1, else 10.
  return hr = WithFields(record_, [&](auto&, auto&, auto& e) { return PutText(e, newVal); });
}

HRESULT GatewayUser::get_IsNew(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsNew", hr);
  return hr = GetIsNew(pVal);
}

// ----------------------------------------------------- GatewayUsersView

HRESULT GatewayUsersView::Create(IAdministrator* pAdm, IGatewayAddress* pAdr) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  adm_.Hold(pAdm);
  address_ = pAdr;
  return hr;
}

HRESULT GatewayUsersView::Check() { return CheckHandOver(Class(), adm_, address_.Get() != nullptr); }

MailKey GatewayUsersView::FirstKey() { return MailKey{}; }

MailKey GatewayUsersView::LastKey() {
  MailKey key{};
  // Fills 80 of the 81 bytes with 0xFF and leaves the last as NUL, so the key stays a terminated
  // string. Compared as unsigned bytes it sorts behind ordinary addresses, which makes it a start
  // for paging backwards from the end.
  std::memset(key.data(), 0xFF, key.size() - 1);
  return key;
}

HRESULT GatewayUsersView::FetchBlock(const MailKey& from, bool forward, Page* page) {
  std::string type;
  // Type and version are read again for each block, so the view keeps no copy that could go stale.
  HRESULT hr = AddressType(address_.Get(), &type);
  if (FAILED(hr)) return hr;
  IAdministrator* root = adm_.Get();
  if (!root) return FailNotConnected(Class());
  LONG version = 0;
  if (FAILED(hr = root->get_Version(&version))) return hr;
  // The sign carries the direction: 16 pages forward from the start key, -16 backward. The size
  // matches the 16 given to PagingView.
  const int32_t count = forward ? 16 : -16;
  a_get_gwuser_ll_i request{};
  if (version >= kNewerLevel) {
    request.version = 3;
    ztxdr::SetFieldText(request.u.v3.type, type.c_str());
    // Copies one byte less than the field holds; the zeroed request supplies the closing NUL.
    std::memcpy(request.u.v3.start_mail, from.data(), sizeof request.u.v3.start_mail - 1);
    request.u.v3.count = count;
    request.u.v3.number = 1;
  } else {
    request.version = 0;
    ztxdr::SetFieldText(request.u.v0.type, type.c_str());
    std::memcpy(request.u.v0.start_mail, from.data(), sizeof request.u.v0.start_mail - 1);
    request.u.v0.count = count;
    request.u.v0.flag = FALSE;
  }
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), root, &client))) return hr;
  a_get_gwuser_ll_o* answer = o_get_gwuser_ll_1(&request, client);
  if (!answer) return FailRpcCall(Class(), client, "o_get_gwuser_ll_1");
  // Only the list counts; a block the master could not make reads as empty.
  // The start key's own entry belongs to the page it was taken from, in
  // either direction.
  const std::string start(from.data(), strnlen(from.data(), from.size()));
  bool first = true;
  for (a_gwuser_node* node = answer->list; node; node = node->next) {
    MailKey key{};
    WithFields(node->user, [&](auto&, auto& m, auto&) {
      std::memcpy(key.data(), m, strnlen(m, sizeof m) < key.size() - 1 ? strnlen(m, sizeof m) : key.size() - 1);
      return 0;
    });
    const bool is_start = std::string(key.data()) == start;
    const bool was_first = first;
    first = false;
    // With start key b, a forward answer b, c, d gives c, d, and a backward answer b, a gives a.
    // Going forward a match is dropped just in first place, going backward wherever it stands.
    if (is_start && (was_first || !forward)) continue;
    if (!page->Append(key)) break;
  }
  xdr_free(ztxdr::Proc(xdr_a_get_gwuser_ll_o), reinterpret_cast<char*>(answer));
  return S_OK;
}

// Costs one more lookup per entry. If the entry was deleted since its block was read, Load still
// succeeds and the caller gets an object with IsNew set. The out pointer is written on success
// alone and carries the reference to the caller.
HRESULT GatewayUsersView::ItemOf(const MailKey& entry, IGatewayUser** item) {
  zt::com::ComPtr<IGatewayUser> user;
  HRESULT hr = CreateObject(CoClassOf(CoClassId::GatewayUser), &user);
  if (FAILED(hr)) return hr;
  BSTR key = zt::com::AnsiToBstr(std::string_view(entry.data(), strnlen(entry.data(), entry.size())));
  if (!key) return FailOutOfMemory();
  hr = user->Load(adm_.Get(), address_.Get(), key);
  SysFreeString(key);
  if (FAILED(hr)) return hr;
  *item = user.Detach();
  return S_OK;
}

void GatewayUsersView::ShareReferences(GatewayUsersView* copy) {
  copy->adm_.CopyFrom(adm_);
  copy->address_ = address_;
}

}  // namespace zt::admin
