/*
 * Reads, edits, stores and deletes one route through RPC calls to the master. Load takes the
 * database level from the administrator, chooses the old or the versioned procedure by it and
 * fills record_. The property setters then change record_ in memory, and no change reaches the
 * master until Save or Delete. The layout in layout_ must match the kind in record_.version, or
 * Field would point at the wrong bytes; both are therefore set together. is_new_ says whether the
 * master has the route, and it moves in Load and after a successful Save or Delete.
 */
#include "admin/model/routes/route.h"

#include <cstring>

#include "admin/model/errors/labels.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/owned_bstr.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "admin/model/users/find_user.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"

namespace zt::admin {
namespace {

// The text field of the old record at place.
char* OldField(o_route& r, const RouteFieldPlace& place) { return reinterpret_cast<char*>(&r) + place.offset; }

// Copies a text into a fixed field, cut to its width and zero-padded.
void CopyText(char* to, std::size_t to_size, const char* from, std::size_t from_size) {
  // The source array may be full with no NUL in it, so the search for the end stops at from_size.
  const std::size_t n = strnlen(from, from_size);
  std::memset(to, 0, to_size);
  // The last byte stays zero from the memset, so to_size must be at least 1. With to_size 11, a
  // text of 20 is cut to 10 characters and a text of 4 is copied whole.
  std::memcpy(to, from, n < to_size ? n : to_size - 1);
}

// Frees what the XDR routine allocated while decoding, not the record itself. The shared Record
// parameter lets the compiler check that routine and answer belong together, which the casts below
// would hide.
template <class Record>
void FreeAnswer(bool_t (*routine)(XDR*, Record*), Record* answer) {
  xdr_free(reinterpret_cast<xdrproc_t>(routine), reinterpret_cast<char*>(answer));
}

}  // namespace

// ------------------------------------------------------------ the fields

char* Route::Field(RouteText field) {
  // Offsets count from the start of the union arm, and the arms of a union share one address, so
  // one base serves both kinds.
  return reinterpret_cast<char*>(&record_.u) + layout_->text[static_cast<int>(field)].offset;
}

std::size_t Route::Size(RouteText field) const { return layout_->text[static_cast<int>(field)].size; }

// Not const, since it puts a NUL into the last byte in case the array came full. The result points
// into record_, so a later Clear, PutField or Load changes the text behind it.
const char* Route::Text(RouteText field) {
  Field(field)[Size(field) - 1] = '\0';
  return Field(field);
}

void Route::Clear(RouteText field) { std::memset(Field(field), 0, Size(field)); }

// Clearing first keeps the tail of a longer old text from staying behind a shorter new one.
void Route::PutField(RouteText field, BSTR value) {
  Clear(field);
  zt::com::BstrToAnsiField(value, Field(field), Size(field));
}

// Sets the version and the layout in one place, so that fields are not read at the offsets of the
// other kind.
void Route::Empty(int32_t kind) {
  record_ = a_route_new{};
  record_.version = kind;
  layout_ = &RouteLayoutOf(kind);
}

// Returns a reference so that the getter and the setter share one place. It binds only while LONG
// and int32_t are the same type.
LONG& Route::PollDocumentValue() {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(&record_.u) + layout_->poll_document);
}

HRESULT Route::GetField(const char* member, RouteText field, BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(member, hr);
  return hr = GetText(Field(field), Size(field), pVal);
}

// Check comes before the record is touched, so a failure there leaves the field as it was.
HRESULT Route::PutField(const char* member, RouteText field, BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(member, hr);
  if (FAILED(hr = Check())) return hr;
  PutField(field, newVal);
  return hr;
}

// The name has no setter: it comes from Load, and Save and Delete identify the route by it.
HRESULT Route::get_RouteName(BSTR* pVal) { return GetField("get_RouteName", RouteText::Name, pVal); }
HRESULT Route::get_Comment(BSTR* pVal) { return GetField("get_Comment", RouteText::Comment, pVal); }
HRESULT Route::put_Comment(BSTR newVal) { return PutField("put_Comment", RouteText::Comment, newVal); }
HRESULT Route::get_MatchExtension(BSTR* pVal) { return GetField("get_MatchExtension", RouteText::Extension, pVal); }
HRESULT Route::put_MatchExtension(BSTR newVal) {
  return PutField("put_MatchExtension", RouteText::Extension, newVal);
}
HRESULT Route::get_MatchTSI(BSTR* pVal) { return GetField("get_MatchTSI", RouteText::Tsi, pVal); }
HRESULT Route::put_MatchTSI(BSTR newVal) { return PutField("put_MatchTSI", RouteText::Tsi, newVal); }

HRESULT Route::get_IsNew(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsNew", hr);
  return hr = GetIsNew(pVal);
}

// ------------------------------------------------------------------ Load

HRESULT Route::LoadOld(RpcClient* master, const a_userid& key) {
  a_userid name;
  std::memcpy(name, key, sizeof name);
  o_route* old = o_get_route_1(&name, master);
  if (!old) return FailRpcCall(Class(), master, "o_get_route_1");
  // The old record is spread into a kind 0 record, so the properties need no second way to reach
  // their fields. The places follow the order of RouteText, so index i means the same field on
  // both sides.
  Empty(0);
  const RouteFieldPlace* places = OldRoutePlaces();
  for (int i = 0; i < kOldRouteTextCount; ++i) {
    const auto field = static_cast<RouteText>(i);
    CopyText(Field(field), Size(field), OldField(*old, places[i]), places[i].size);
  }
  // The texts have been copied out by now; nothing in record_ points into the answer.
  FreeAnswer(xdr_o_route, old);
  return S_OK;
}

// Levels 5 and 6 send a kind 0 request, 7 and above a kind 1 request. A non-zero status is an
// error; a missing route is instead seen by Load as an empty name after success.
HRESULT Route::LoadNew(RpcClient* master, const a_userid& key) {
  a_get_route_new_i request{};
  request.version = RouteKindOf(level_);
  if (request.version == 1) {
    std::memcpy(request.u.v1.route_name, key, sizeof key);
    request.u.v1.number = 1;
  } else {
    std::memcpy(request.u.v0, key, sizeof key);
  }
  a_get_route_new_o* answer = o_get_route_new_1(&request, master);
  if (!answer) return FailRpcCall(Class(), master, "o_get_route_new_1");
  // Kept apart because the answer is freed before the failure is reported.
  const short status = answer->status;
  if (status == 0) {
    // The answer's own kind says where its fields lie, whatever the level
    // led us to expect.
    record_ = answer->route;
    layout_ = &RouteLayoutOf(record_.version);
  }
  FreeAnswer(xdr_a_get_route_new_o, answer);
  if (status != 0)
    return FailLabel(Class(), E_FAIL, "RouteCantLoad", "Can not read the route %s.\r\n%s", key,
                     ServerErrorText(status));
  return S_OK;
}

HRESULT Route::Load(BSTR Key, IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  adm_.Hold(pAdm);
  if (!pAdm) return hr = FailNotConnected(Class());
  // The level is kept in level_, since Save, Delete and the poll properties choose by it later
  // without asking again.
  if (FAILED(hr = pAdm->get_Version(&level_))) return hr;
  is_new_ = FALSE;
  Empty(RouteKindOf(level_));
  a_userid key;
  SetKeyField(key, Key);
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), pAdm, &master))) return hr;
  // Level 4 takes the old procedure; 6 takes the new one with kind 0, and 7 the new one with kind
  // 1.
  hr = level_ < kFirstNewRouteLevel ? LoadOld(master, key) : LoadNew(master, key);
  if (FAILED(hr)) return hr;
  if (Text(RouteText::Name)[0] == '\0') {
    // The master has no such route: a new, unsaved one under the key.
    is_new_ = TRUE;
    // LoadNew may have taken over the kind of the answer, so the record goes back to the kind of
    // the level, the one Save will send. At level 7 an empty answer of kind 0 thus becomes a kind
    // 1 record.
    Empty(RouteKindOf(level_));
    CopyText(Field(RouteText::Name), Size(RouteText::Name), key, sizeof key);
  }
  return hr;
}

// ------------------------------------------------------------ Save, Delete

HRESULT Route::Save(IAdministrator*) {
  // The argument is ignored: the route is stored through the administrator held since Load.
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  if (FAILED(hr = CheckConnected())) return hr;
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;
  if (level_ < kFirstNewRouteLevel) {
    // The reverse of LoadOld: seven texts go back into the old record. It has no room for the poll
    // fields, which CheckPollLevel refuses at these levels.
    o_route old{};
    const RouteFieldPlace* places = OldRoutePlaces();
    for (int i = 0; i < kOldRouteTextCount; ++i) {
      const auto field = static_cast<RouteText>(i);
      CopyText(OldField(old, places[i]), places[i].size, Field(field), Size(field));
    }
    bool_t* stored = o_put_route_1(&old, master);
    // A null result means the call itself failed; a false one below means the master answered and
    // refused.
    if (!stored) return hr = FailRpcCall(Class(), master, "o_put_route_1");
    if (!*stored)
      return hr = FailLabel(Class(), E_INVALIDARG, "RouteCantStore",
                            "Can not store the route.\r\nThere may be a conflict with a existing route");
  } else {
    // The record goes out under its own version, so a kind taken over from the master's answer is
    // sent back unchanged.
    short* status = o_put_route_new_1(&record_, master);
    if (!status) return hr = FailRpcCall(Class(), master, "o_put_route_new_1");
    if (*status != 0)
      return hr = FailLabel(Class(), E_INVALIDARG, "RouteCantStore5", "Can not store the route.\r\n%s",
                            ServerErrorText(*status));
  }
  is_new_ = FALSE;
  return hr;
}

// The master's answer counts: a route it did not delete stays existing.
HRESULT Route::Delete(IAdministrator*) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Delete", hr);
  // A route the master does not have needs no call, so deleting it succeeds at once.
  if (is_new_) return hr;
  if (FAILED(hr = CheckConnected())) return hr;
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;
  // A terminated copy, which serves both as the key of the call and as the name in the error
  // texts.
  a_userid key;
  CopyText(key, sizeof key, Field(RouteText::Name), Size(RouteText::Name));
  if (level_ < kFirstNewRouteLevel) {
    bool_t* deleted = o_del_route_1(&key, master);
    if (!deleted) return hr = FailRpcCall(Class(), master, "o_del_route_1");
    if (!*deleted)
      return hr = FailLabel(Class(), E_FAIL, "RouteNotDeleted", "The master did not delete the route %s", key);
  } else {
    // Kind 0 is used at each of the new levels here, since the request carries just the name.
    a_del_route_new_i request{};
    request.version = 0;
    std::memcpy(request.u.v0, key, sizeof key);
    short* status = o_del_route_new_1(&request, master);
    if (!status) return hr = FailRpcCall(Class(), master, "o_del_route_new_1");
    if (*status != 0)
      return hr = FailLabel(Class(), E_FAIL, "RouteNotDeleted5", "Can not delete the route %s.\r\n%s", key,
                            ServerErrorText(*status));
  }
  // The fields are kept, so a later Save would store the route again.
  is_new_ = TRUE;
  return hr;
}

// --------------------------------------------------------------- targets

// Only a user that is gone (its server or the user unknown) is forgotten; a
// failure to ask (no logon, an RPC error) is returned and the target kept.
HRESULT Route::get_User(IUser** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_User", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  // No user set is a success with a null result.
  if (Text(RouteText::UserName)[0] == '\0') return hr;
  if (FAILED(hr = FindUser(adm_.Get(), Text(RouteText::UserHost), Text(RouteText::UserName), pVal))) return hr;
  // Success without a user means it is gone. The fields are cleared in memory; the master keeps
  // its values until Save.
  if (!*pVal) {
    Clear(RouteText::UserName);
    Clear(RouteText::UserHost);
  }
  return hr;
}

HRESULT Route::putref_User(IUser* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_User", hr);
  if (FAILED(hr = Check())) return hr;
  if (!newVal) {
    Clear(RouteText::UserName);
    Clear(RouteText::UserHost);
    return hr;
  }
  // Starts as TRUE so that a user that leaves the value unset is refused.
  LONG is_new = TRUE;
  if (FAILED(hr = newVal->get_IsNew(&is_new))) return hr;
  if (is_new) return hr = Fail(Class(), E_INVALIDARG, "You must give a existing user here");
  // Both names are fetched before either field is written, so a failing getter cannot leave the
  // name of one user with the host of another.
  BSTR name = nullptr, host = nullptr;
  if (FAILED(hr = newVal->get_UserName(&name))) return hr;
  if (FAILED(hr = newVal->get_HostName(&host))) {
    SysFreeString(name);
    return hr;
  }
  PutField(RouteText::UserName, name);
  PutField(RouteText::UserHost, host);
  SysFreeString(name);
  SysFreeString(host);
  return hr;
}

// As the user: only a group the master no longer knows is forgotten.
HRESULT Route::get_Group(IGroup** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Group", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  if (Text(RouteText::GroupName)[0] == '\0') return hr;
  zt::com::ComPtr<IGroups> groups;
  if (FAILED(hr = adm_.Get()->get_Groups(groups.Put()))) return hr;
  OwnedBstr key(Text(RouteText::GroupName));
  if (!key.get()) return hr = FailOutOfMemory();
  zt::com::ComPtr<IGroup> group;
  if (FAILED(hr = groups->get_Item(key.get(), group.Put()))) return hr;
  // An unknown group is expected as a new item, not as an error, so get_IsNew decides whether it
  // still exists.
  LONG is_new = FALSE;
  if (FAILED(hr = group->get_IsNew(&is_new))) return hr;
  if (is_new) {
    Clear(RouteText::GroupName);
    return hr;
  }
  *pVal = group.Detach();
  return hr;
}

HRESULT Route::putref_Group(IGroup* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_Group", hr);
  if (FAILED(hr = Check())) return hr;
  if (!newVal) {
    Clear(RouteText::GroupName);
    return hr;
  }
  LONG is_new = TRUE;
  if (FAILED(hr = newVal->get_IsNew(&is_new))) return hr;
  if (is_new) return hr = Fail(Class(), E_INVALIDARG, "You must give a existing group here");
  BSTR name = nullptr;
  if (FAILED(hr = newVal->get_GroupName(&name))) return hr;
  // The route keeps the group's name, not a reference to the object; get_Group looks it up afresh.
  PutField(RouteText::GroupName, name);
  SysFreeString(name);
  return hr;
}

// ---------------------------------------------------------- poll document

HRESULT Route::CheckPollLevel() {
  // Poll fields exist from level 5 on. level_ is 0 until Load has read it, which also counts as
  // too old.
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (level_ < kFirstNewRouteLevel)
    return Fail(Class(), E_ACCESSDENIED, "This property is not supported on your server version");
  return S_OK;
}

HRESULT Route::get_PollServer(IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_PollServer", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = CheckPollLevel())) return hr;
  if (Text(RouteText::PollServer)[0] == '\0') return hr;
  zt::com::ComPtr<IServers> servers;
  if (FAILED(hr = adm_.Get()->get_Servers(servers.Put()))) return hr;
  OwnedBstr key(Text(RouteText::PollServer));
  if (!key.get()) return hr = FailOutOfMemory();
  zt::com::ComPtr<IServer> server;
  if (FAILED(hr = servers->get_Item(key.get(), server.Put()))) return hr;
  LONG is_new = FALSE, is_user_server = FALSE;
  if (FAILED(hr = server->get_IsNew(&is_new))) return hr;
  if (FAILED(hr = server->get_IsUserServer(&is_user_server))) return hr;
  // A server that still exists but is no longer a user server is forgotten too, the same test
  // putref_PollServer applies.
  if (is_new || !is_user_server) {
    Clear(RouteText::PollServer);
    return hr;
  }
  *pVal = server.Detach();
  return hr;
}

HRESULT Route::putref_PollServer(IServer* newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("putref_PollServer", hr);
  if (FAILED(hr = CheckPollLevel())) return hr;
  if (!newVal) {
    Clear(RouteText::PollServer);
    return hr;
  }
  LONG is_new = TRUE, is_user_server = FALSE;
  if (FAILED(hr = newVal->get_IsNew(&is_new))) return hr;
  if (FAILED(hr = newVal->get_IsUserServer(&is_user_server))) return hr;
  if (is_new || !is_user_server)
    return hr = Fail(Class(), E_ACCESSDENIED, "You must give a existing user server here");
  BSTR host = nullptr;
  if (FAILED(hr = newVal->get_HostName(&host))) return hr;
  PutField(RouteText::PollServer, host);
  SysFreeString(host);
  return hr;
}

HRESULT Route::get_PollDocument(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_PollDocument", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = CheckPollLevel())) return hr;
  *pVal = PollDocumentValue();
  return hr;
}

HRESULT Route::put_PollDocument(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_PollDocument", hr);
  if (FAILED(hr = CheckPollLevel())) return hr;
  // Writes through the reference into record_, at the offset of its kind.
  PollDocumentValue() = newVal;
  return hr;
}

}  // namespace zt::admin
