/*
 * Binds an object to one entry of the shared routing table and reads and writes that entry in
 * place, so objects on the same zone see each other's changes at once. Create turns a handle into
 * the entry, a table reference and a holder count, and Unbind gives them back. Servers and the
 * daemon user are kept as names only and are looked up through the administrator object on each
 * read. The destination and rate lists are created on first use and kept until the zone object
 * goes.
 */
#include <cstring>
#include <string>

#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "admin/model/lcr/lcr.h"
#include "admin/model/lcr/lcr_pattern.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/owned_bstr.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

// A BSTR property read as ANSI text.
template <class I>
HRESULT ReadText(I* object, HRESULT (I::*get)(BSTR*), std::string* text) {
  BSTR value = nullptr;
  HRESULT hr = (object->*get)(&value);
  if (SUCCEEDED(hr)) *text = zt::com::BstrToAnsi(value);
  // Freed on failure too; SysFreeString accepts null.
  SysFreeString(value);
  return hr;
}

}  // namespace

Zone::~Zone() {
  if (destinations_) destinations_->Release();
  if (rates_) rates_->Release();
  Unbind();
}

// The entry lies inside the table, so it must be finished with before table_.Reset, which may drop
// the last reference. A second call finds entry_ null and changes nothing.
void Zone::Unbind() {
  if (entry_) {
    // The last object of a zone that was never added (or was removed)
    // leaves no trace in the table.
    if (--entry_->holders == 0 && !entry_->in_use) entry_->Clear();
    entry_ = nullptr;
  }
  table_.Reset();
}

// Create can't store -99 as index_, since it accepts only the entry's own zone number, -5 to 99.
HRESULT Zone::Check() { return CheckLcrHandOver(CoClassOf(kClassId), index_ != -99 && entry_); }

HRESULT Zone::Create(IAdministrator* pAdm, LONG* plZone, SHORT Index) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  ZoneEntry* entry = plZone ? LcrTable::EntryFromHandle(*plZone) : nullptr;
  TableRef table;
  // EntryFromHandle added a table reference for us; holding it in a local TableRef releases it on
  // the refusal below.
  if (entry) table.Adopt(entry->table);
  if (!entry || LcrTable::ZoneOf(*entry, *entry->table) != Index) return hr = E_INVALIDARG;
  // The new reference is already held here, so binding again to the same table can't free it in
  // between. A refused call has returned by now and leaves the old binding as it was.
  Unbind();
  adm_.Hold(pAdm);
  index_ = Index;
  entry_ = entry;
  table_.Adopt(table.Detach());
  // A new zone starts empty, unless another object already edits it.
  if (!entry_->in_use && entry_->holders == 0) entry_->Clear();
  // Counted only after the test above, which must not see this object as a holder.
  ++entry_->holders;
  // A secondary server counts only beside a primary one; without a primary, a leftover secondary
  // name is wiped, also in a zone in use.
  if (!entry_->primary[0]) std::memset(entry_->secondary, 0, sizeof entry_->secondary);
  return hr;
}

// An unbound object gives handle 0 and S_OK instead of failing.
HRESULT Zone::GetZone(LONG* plZone) {
  if (!plZone) return E_POINTER;
  *plZone = entry_ ? entry_->handle : 0;
  return S_OK;
}

HRESULT Zone::get_Index(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Index", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = index_;
  return hr;
}

// Local means that neither a daemon nor a primary server is stored; the secondary is not looked
// at.
HRESULT Zone::get_IsLocal(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsLocal", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = entry_->daemon[0] ? FALSE : (entry_->primary[0] ? FALSE : TRUE);
  return hr;
}

HRESULT Zone::put_IsLocal(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_IsLocal", hr);
  if (FAILED(hr = Check())) return hr;
  // Zero changes nothing: a zone stops being local by being given a server or a daemon.
  if (newVal) {
    std::memset(entry_->primary, 0, sizeof entry_->primary);
    std::memset(entry_->secondary, 0, sizeof entry_->secondary);
  }
  return hr;
}

// Looks the stored host name up among the administrator's servers. An empty field gives null with
// S_OK, while a failed lookup is passed on as a failure.
template <size_t N>
HRESULT Zone::GetServer(const char (&field)[N], IServer** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (!field[0]) return S_OK;
  IAdministrator* root = adm_.Get();
  if (!root) return FailNotLoggedOn(CoClassOf(kClassId));
  zt::com::ComPtr<IServers> servers;
  if (FAILED(hr = root->get_Servers(servers.Put()))) return hr;
  zt::com::ComPtr<IServer> server;
  // The length is bounded by N, so a name that fills the field without a closing zero is not read
  // past its end.
  OwnedBstr host(std::string(field, strnlen(field, N)).c_str());
  if (FAILED(hr = servers->get_Item(host.get(), server.Put()))) return hr;
  LONG is_new = TRUE, remote = FALSE, user_server = FALSE;
  if (FAILED(hr = server->get_IsNew(&is_new))) return hr;
  if (FAILED(hr = server->get_IsRemote(&remote))) return hr;
  if (FAILED(hr = server->get_IsUserServer(&user_server))) return hr;
  // A server that is new, or no longer both remote and a user server, is left out: the caller gets
  // null with S_OK.
  if (!is_new && remote && user_server) *out = server.Detach();
  return S_OK;
}

// Null clears the field. Otherwise the server's host name is stored, and the field stays unchanged
// when a check or the reading of the name fails.
template <size_t N>
HRESULT Zone::PutServer(char (&field)[N], IServer* server) {
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (!server) {
    std::memset(field, 0, N);
    return S_OK;
  }
  LONG remote = FALSE, user_server = FALSE;
  if (FAILED(hr = server->get_IsRemote(&remote))) return hr;
  if (FAILED(hr = server->get_IsUserServer(&user_server))) return hr;
  if (!remote || !user_server)
    return Fail(CoClassOf(kClassId), E_INVALIDARG, "Server must be IsRemote and IsUserServer.");
  std::string host;
  if (FAILED(hr = ReadText(server, &IServer::get_HostName, &host))) return hr;
  ztxdr::SetFieldText(field, host.c_str());
  return S_OK;
}

HRESULT Zone::get_PrimaryServer(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_PrimaryServer", hr);
  // Tested here because entry_->primary is formed before GetServer can run its own Check. The
  // other three server properties do the same.
  if (!entry_) return hr = Check();
  return hr = GetServer(entry_->primary, pVal);
}
HRESULT Zone::putref_PrimaryServer(IServer* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_PrimaryServer", hr);
  if (!entry_) return hr = Check();
  return hr = PutServer(entry_->primary, newVal);
}
HRESULT Zone::get_SecondaryServer(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_SecondaryServer", hr);
  if (!entry_) return hr = Check();
  return hr = GetServer(entry_->secondary, pVal);
}
HRESULT Zone::putref_SecondaryServer(IServer* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_SecondaryServer", hr);
  if (!entry_) return hr = Check();
  return hr = PutServer(entry_->secondary, newVal);
}

HRESULT Zone::get_Comment(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Comment", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  *pVal = zt::com::AnsiToBstr(std::string_view(entry_->comment, strnlen(entry_->comment, sizeof entry_->comment)));
  return hr = *pVal ? S_OK : FailOutOfMemory();
}

HRESULT Zone::put_Comment(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Comment", hr);
  if (FAILED(hr = Check())) return hr;
  // Cleared first, so that no tail of a longer old comment stays behind a shorter one.
  std::memset(entry_->comment, 0, sizeof entry_->comment);
  zt::com::BstrToAnsiField(newVal, entry_->comment, sizeof entry_->comment);
  return hr;
}

HRESULT Zone::get_Destinations(IDestinations** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Destinations", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  // The child is kept only once its Create succeeded, so a failure is tried afresh on the next
  // call. Detach moves the creation reference into destinations_, which the destructor releases;
  // the caller gets one of its own.
  if (!destinations_) {
    zt::com::ComPtr<IDestinations> child;
    if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Destinations), &child))) return hr;
    if (FAILED(hr = child->Create(this))) return hr;
    destinations_ = child.Detach();
  }
  destinations_->AddRef();
  *pVal = destinations_;
  return hr;
}

HRESULT Zone::get_Rates(IRates** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Rates", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  // Zones -5 to -2 give S_OK with a null list, so callers must test the pointer as well as the
  // result.
  if (index_ < -1) return hr;  // the special zones have no rates
  if (!rates_) {
    zt::com::ComPtr<IRates> child;
    if (FAILED(hr = CreateObject(CoClassOf(CoClassId::Rates), &child))) return hr;
    if (FAILED(hr = child->Create(this))) return hr;
    rates_ = child.Detach();
  }
  rates_->AddRef();
  *pVal = rates_;
  return hr;
}

// Answers without Check: an unbound object reports TRUE instead of an error.
HRESULT Zone::get_IsNew(LONG* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = entry_ && entry_->in_use ? FALSE : TRUE;
  return S_OK;
}

// Looks only at the stored text; get_Daemon may still give null when that user can't be found.
HRESULT Zone::get_IsDaemon(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsDaemon", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = entry_->daemon[0] ? TRUE : FALSE;
  return hr;
}

HRESULT Zone::put_IsDaemon(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_IsDaemon", hr);
  if (FAILED(hr = Check())) return hr;
  if (newVal) std::memset(entry_->daemon, 0, sizeof entry_->daemon);
  return hr;
}

HRESULT Zone::get_Daemon(IUser** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Daemon", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  const std::string daemon(entry_->daemon, strnlen(entry_->daemon, sizeof entry_->daemon));
  // The text is split at the first "@": "fax@host1" is user "fax" on server "host1". Text without
  // "@" gives null with S_OK.
  const size_t at = daemon.find('@');
  if (at == std::string::npos) return hr;
  IAdministrator* root = adm_.Get();
  if (!root) return hr = FailNotLoggedOn(CoClassOf(kClassId));
  // The lookups run in a lambda so that their failures all meet in the test below it. The missing
  // logon returned above stays outside and is reported.
  hr = [&]() -> HRESULT {
    zt::com::ComPtr<IServers> servers;
    HRESULT r = root->get_Servers(servers.Put());
    if (FAILED(r)) return r;
    zt::com::ComPtr<IServer> server;
    OwnedBstr host(daemon.substr(at + 1).c_str());
    if (FAILED(r = servers->get_Item(host.get(), server.Put()))) return r;
    zt::com::ComPtr<IUsers> users;
    if (FAILED(r = server->get_Users(users.Put()))) return r;
    zt::com::ComPtr<IUser> user;
    OwnedBstr name(daemon.substr(0, at).c_str());
    if (FAILED(r = users->get_Item(name.get(), user.Put()))) return r;
    LONG is_new = TRUE;
    if (FAILED(r = user->get_IsNew(&is_new))) return r;
    // A user that is still new is treated like one that was not found.
    if (is_new) return E_INVALIDARG;
    *pVal = user.Detach();
    return S_OK;
  }();
  // Only these two codes become a null daemon; other failures reach the caller. The error object
  // is cleared too, so that no stale message accompanies the S_OK.
  if (hr == E_ACCESSDENIED || hr == E_INVALIDARG) {
    // The stored server or user is gone: no daemon, no failure.
    SetErrorInfo(0, nullptr);
    hr = S_OK;
  }
  return hr;
}

HRESULT Zone::putref_Daemon(IUser* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_Daemon", hr);
  if (FAILED(hr = Check())) return hr;
  if (!newVal) {
    std::memset(entry_->daemon, 0, sizeof entry_->daemon);
    return hr;
  }
  LONG is_new = TRUE;
  if (FAILED(hr = newVal->get_IsNew(&is_new))) return hr;
  if (is_new)
    return hr = Fail(CoClassOf(kClassId), E_ACCESSDENIED, "You must give a existing user as daemon user");
  // Both names are read before the field is written, so a failure keeps the old daemon.
  std::string name, host;
  if (FAILED(hr = ReadText(newVal, &IUser::get_UserName, &name))) return hr;
  if (FAILED(hr = ReadText(newVal, &IUser::get_HostName, &host))) return hr;
  ztxdr::SetFieldText(entry_->daemon, (name + "@" + host).c_str());
  return hr;
}

}  // namespace zt::admin
