// A server's roles and text fields, its guards, and Load, Save and Delete
// of its role records on the master.
#include "admin/model/servers/server.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/reads_in_hand.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "common/trace/trace.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// Keeps three copies of a server's state in step: the role flags the caller sets, the flags last
// known to be on the master, and the role records themselves. Load fills them from one record per
// role, and the property setters then change only the object. Save compares the wanted flags with
// the saved ones to decide for each role whether to write its record, clear it or leave it alone.
// Delete removes the children and records of the saved roles and makes the object new again. Save
// and Delete fetch the child collections and the master connection before their first change, so
// most refusals come while nothing has been touched.
constexpr const char* kMustAdd = "You must use the Servers.Add method\r\nbefore you can use this property";

// The master's procedures and the words of one role.
struct RoleTable {
  // The procedure names serve only the error and trace texts; which stub is called is decided in
  // PutRole and DeleteRoleRecord.
  const char* put;
  const char* del;
  const char* name;  // in step texts: "the <name> role"
};
// Indexed by the Role value, so the rows must keep the order of the enum: kDevice is 1 and finds
// "o_put_theta_1".
constexpr RoleTable kRoleTable[Server::kRoles] = {
    {"o_put_alpha_1", "o_del_alpha_1", "user server"},
    {"o_put_theta_1", "o_del_theta_1", "device server"},
    {"o_put_pi_1", "o_del_pi_1", "printer server"},
};

// N is deduced from the array, so this takes real arrays and not pointers. A field filled to its
// last byte loses that byte to the terminator.
template <size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

}  // namespace

// The child pointers are raw and each holds the one reference ChildCollection left in it, so they
// must be released by hand here.
Server::~Server() {
  auto release = [](auto*& child) {
    // The member is cleared before Release, so code that runs during the release finds no pointer
    // to a child that is going away.
    if (auto* c = child) {
      child = nullptr;
      c->Release();
    }
  };
  release(users_);
  release(printers_);
  release(devices_);
  release(events_);
  release(processes_);
  DropLambdaClient();
}

// ------------------------------------------------------------------ guards

HRESULT Server::UserRoleGuard() {
  // Check comes first, so an object that is not ready reports that and not a missing role.
  HRESULT hr = Check();
  if (FAILED(hr)) return hr;
  if (!role_[kUser]) return Fail(Class(), E_ACCESSDENIED, "Property only valid if user (alpha) server");
  return S_OK;
}

HRESULT Server::OnlineGuard() {
  HRESULT hr = UserRoleGuard();
  if (FAILED(hr)) return hr;
  // The offline flag means something only after the settings were read, so the pending read has to
  // come before the test. The first property that passes here may therefore wait on the network.
  // Load leaves no read pending for a remote server, which gets the remote refusal below.
  ReadPendingSettings();
  if (is_offline_) return Fail(Class(), E_ACCESSDENIED, "Sorry, the server is offline");
  if (Remote()) return Fail(Class(), E_ACCESSDENIED, "Property not valid for a remote user (alpha) server");
  return S_OK;
}

HRESULT Server::OwnerCheck(IAdministrator* adm, IServers* servers) {
  // Compares plain pointers: the caller must pass the same interface pointers that Load was given.
  if (adm != adm_.Get() || servers != servers_.Get())
    return Fail(Class(), E_ACCESSDENIED, "The Server object does not belong to this Servers collection");
  return S_OK;
}

HRESULT Server::NetTypeCheck(const char* value) {
  // Case is ignored here but not in Remote: "RRPC" and "Rpc" pass, "tcp" is refused.
  if (strcasecmp(value, "rpc") != 0 && strcasecmp(value, "rrpc") != 0)
    return Fail(Class(), E_INVALIDARG, "Invalid net property");
  return S_OK;
}

// Only the exact "rpc" is local: a net type accepted in capitals counts as remote.
bool Server::Remote() const { return role_[kUser] && std::strcmp(net_type_, "rpc") != 0; }

// ------------------------------------------------------------- properties

HRESULT Server::GetFlag(const char* name, Role role, LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  *pVal = role_[role];
  return hr;
}

HRESULT Server::PutFlag(const char* name, Role role, LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (FAILED(hr = Check())) return hr;
  // Nothing is sent here; Save finds the change by comparing role_ with saved_. Any value but zero
  // is stored as TRUE, so 5 reads back as TRUE.
  role_[role] = newVal ? TRUE : FALSE;
  return hr;
}

HRESULT Server::get_IsUserServer(LONG* pVal) { return GetFlag("get_IsUserServer", kUser, pVal); }
HRESULT Server::put_IsUserServer(LONG newVal) { return PutFlag("put_IsUserServer", kUser, newVal); }
HRESULT Server::get_IsDeviceServer(LONG* pVal) { return GetFlag("get_IsDeviceServer", kDevice, pVal); }
HRESULT Server::put_IsDeviceServer(LONG newVal) { return PutFlag("put_IsDeviceServer", kDevice, newVal); }
HRESULT Server::get_IsPrinterServer(LONG* pVal) { return GetFlag("get_IsPrinterServer", kPrinter, pVal); }
HRESULT Server::put_IsPrinterServer(LONG newVal) { return PutFlag("put_IsPrinterServer", kPrinter, newVal); }

HRESULT Server::get_HostName(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_HostName", hr);
  return hr = GetText(host_, pVal);
}

HRESULT Server::get_Comment(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Comment", hr);
  return hr = GetText(comment_, pVal);
}

HRESULT Server::put_Comment(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Comment", hr);
  // The comment travels only in the user role's record, so without that role there is nowhere to
  // store it.
  if (FAILED(hr = UserRoleGuard())) return hr;
  zt::com::BstrToAnsiField(newVal, comment_, sizeof comment_);
  return hr;
}

HRESULT Server::get_IsNew(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsNew", hr);
  return hr = GetIsNew(pVal);
}

HRESULT Server::get_NetType(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_NetType", hr);
  return hr = GetText(net_type_, pVal);
}

// The value is kept as written, so "RPC" is accepted and counts as remote.
HRESULT Server::put_NetType(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_NetType", hr);
  if (FAILED(hr = Check())) return hr;
  const std::string value = zt::com::BstrToAnsi(newVal);
  // The check runs on a converted copy, so a refused value leaves the old net type in place.
  if (FAILED(hr = NetTypeCheck(value.c_str()))) return hr;
  zt::com::BstrToAnsiField(newVal, net_type_, sizeof net_type_);
  return hr;
}

HRESULT Server::get_IsRemote(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsRemote", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = FALSE;
  // The result already holds FALSE, so a caller whose check fails still gets a defined value.
  if (FAILED(hr = Check())) return hr;
  *pVal = Remote() ? TRUE : FALSE;
  return hr;
}

// -------------------------------------------------------------------- Load

template <class Record>
HRESULT Server::ReadRole(RpcClient* client, a_str36& key, Record* (*read)(a_str36*, RpcClient*), const char* name,
                         Record* out) {
  typename ReadsInHand<Record>::Answer held;
  if (ReadsInHand<Record>::Take(adm_.Get(), ReadKey(key), &held)) {
    // A failure met while reading ahead is reported here as if the call had been made now; the
    // master is not asked again.
    if (held.failure) return FailRpcCall(Class(), *held.failure);
    *out = held.record;
    return S_OK;
  }
  Record* answer = read(&key, client);
  if (!answer) return FailRpcCall(Class(), client, name);
  *out = *answer;
  return S_OK;
}

HRESULT Server::Load(BSTR Key, IAdministrator* pAdm, IServers* pServs) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Load", hr);
  adm_.Hold(pAdm);
  servers_ = pServs;
  SetKeyField(host_, Key);
  std::memset(comment_, 0, sizeof comment_);
  std::memset(net_type_, 0, sizeof net_type_);
  // A host without a user role record keeps this default, so it counts as local if it is given the
  // user role later.
  std::strcpy(net_type_, "rpc");
  is_offline_ = FALSE;
  // Cleared before the first step that can fail, so a Load that ends early leaves no settings read
  // waiting.
  settings_pending_ = false;
  settings_put_ = false;
  if (!pAdm) return hr = FailNotConnected(Class());
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) return hr;

  a_str36 key;
  std::memcpy(key, host_, sizeof key);
  if (FAILED(hr = ReadRole(client, key, o_get_alpha_1, "o_get_alpha_1", &alpha_))) return hr;
  if (FAILED(hr = ReadRole(client, key, o_get_theta_1, "o_get_theta_1", &theta_))) return hr;
  if (FAILED(hr = ReadRole(client, key, o_get_pi_1, "o_get_pi_1", &pi_))) return hr;
  // The later copies and string compares rely on a terminator within each field, so it is forced
  // here and not left to what the answer held.
  Terminate(alpha_.host);
  Terminate(alpha_.net_type);
  Terminate(alpha_.comment);
  Terminate(theta_.host);
  Terminate(pi_.host);
  Terminate(pi_.name);

  is_new_ = TRUE;
  role_[kUser] = role_[kDevice] = role_[kPrinter] = FALSE;
  // An empty host means that the master holds no such record. With only alpha_ filled, the object
  // is not new and its flags become user TRUE, device FALSE, printer FALSE.
  if (alpha_.host[0]) {
    is_new_ = FALSE;
    role_[kUser] = TRUE;
    std::memcpy(comment_, alpha_.comment, sizeof comment_);
    std::memcpy(net_type_, alpha_.net_type, sizeof net_type_);
  }
  if (theta_.host[0]) {
    is_new_ = FALSE;
    role_[kDevice] = TRUE;
  }
  if (pi_.host[0]) {
    is_new_ = FALSE;
    role_[kPrinter] = TRUE;
  }
  // From here on saved_ is what the master holds and role_ what the caller wants; they stay equal
  // until a flag is put.
  std::memcpy(saved_, role_, sizeof saved_);
  if (FAILED(hr = Check())) return hr;

  // These defaults stand until ReadSettings replaces them with the user server's own values.
  serialize_same_number_ = FALSE;
  dispatch_off_ = FALSE;
  dispatch_count_ = 50;
  debug_level_ = 1;
  // Only a user server already on the master with the exact net type "rpc" has settings to fetch;
  // the read itself waits for the first use.
  settings_pending_ = saved_[kUser] && !Remote();
  return hr;
}

// -------------------------------------------------------------------- Save

// The record of a role goes to the master; a refusal is a failure.
HRESULT Server::PutRole(Role role, RpcClient* master, StepLog* log) {
  bool_t* answer = nullptr;
  switch (role) {
    case kUser:
      // Starts from a zeroed record, so nothing of the one loaded earlier goes out besides the
      // fields copied here.
      alpha_ = o_alpha{};
      std::memcpy(alpha_.host, host_, sizeof alpha_.host);
      std::memcpy(alpha_.net_type, net_type_, sizeof alpha_.net_type);
      std::memcpy(alpha_.comment, comment_, sizeof alpha_.comment);
      answer = o_put_alpha_1(&alpha_, master);
      break;
    case kDevice:
      theta_ = o_theta{};
      std::memcpy(theta_.host, host_, sizeof theta_.host);
      answer = o_put_theta_1(&theta_, master);
      break;
    default:
      pi_ = o_pi{};
      std::memcpy(pi_.host, host_, sizeof pi_.host);
      answer = o_put_pi_1(&pi_, master);
      break;
  }
  const RoleTable& words = kRoleTable[role];
  // No answer at all is a failed call, while an answer of FALSE is the master's own refusal; the
  // two get different errors.
  if (!answer) return log->Ended(FailRpcCall(Class(), master, words.put));
  if (!*answer)
    return log->Ended(FailLabel(Class(), E_FAIL, "ServRoleRefused", "The master refused %s for the host %s",
                                words.put, host_));
  log->Done(std::string("the ") + words.name + " role was written");
  return S_OK;
}

HRESULT Server::DeleteRoleRecord(Role role, RpcClient* master, StepLog* log) {
  a_str36 key;
  std::memcpy(key, host_, sizeof key);
  bool_t* answer = role == kUser     ? o_del_alpha_1(&key, master)
                   : role == kDevice ? o_del_theta_1(&key, master)
                                     : o_del_pi_1(&key, master);
  const RoleTable& words = kRoleTable[role];
  if (!answer) return log->Ended(FailRpcCall(Class(), master, words.del));
  // FALSE: the master held no such record (another administrator removed
  // it); the role is gone either way, so the next step follows.
  if (!*answer)
    TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "%s: the master held no %s record for %s\n", words.del,
                words.name, host_);
  log->Done(std::string("the ") + words.name + " role was deleted");
  return S_OK;
}

// Stops the role's programs, removes its children and deletes its record.
HRESULT Server::ClearRole(Role role, RpcClient* master, RoleChildren* children, StepLog* log) {
  // Failed stops only go to the log, so a host that is down does not block the removal. The
  // collections must have been filled by ChildrenOf beforehand.
  ControlRole(role, false, children, log);
  HRESULT hr = RemoveChildren(role, children, log);
  // The record is kept when a child could not be removed, so the role is still on the master and
  // can be cleared again.
  if (FAILED(hr)) return hr;
  return DeleteRoleRecord(role, master, log);
}

// Everything that can refuse is asked before the first write: the owner,
// the connection, the net type and the child collections of the roles to
// clear. The master then receives the roles one by one, printer first.
HRESULT Server::Save(IAdministrator* pAdm, IServers* pServs) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Save", hr);
  if (FAILED(hr = OwnerCheck(pAdm, pServs))) return hr;
  if (FAILED(hr = CheckConnected())) return hr;
  // Only the user role's record carries the net type, so it is not checked for the other roles.
  if (role_[kUser] && FAILED(hr = NetTypeCheck(net_type_))) return hr;
  RoleChildren children;
  for (Role role : {kUser, kDevice, kPrinter}) {
    if (!role_[role] && saved_[role] && FAILED(hr = ChildrenOf(role, &children))) return hr;
  }
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;

  ReadPendingSettings();  // unread settings would be written as their defaults
  StepLog log;
  bool remote = false;
  // Example: with user and device wanted, and user and printer saved, the printer role is cleared,
  // the device and user records are written, and only the device programs are started below.
  for (Role role : {kPrinter, kDevice, kUser}) {
    if (role_[role]) {
      // A failure returns with saved_ unchanged, so the next Save goes through all the roles
      // again, including those already written.
      if (FAILED(hr = PutRole(role, master, &log))) return hr;
      if (role != kUser) continue;
      remote = Remote();
      if (saved_[kUser] && !remote && !is_offline_ && FAILED(hr = WriteSettings(&log))) return hr = log.Ended(hr);
    } else if (saved_[role]) {
      if (FAILED(hr = ClearRole(role, master, &children, &log))) return hr;
    }
  }
  if (!remote) {
    // Only roles that are new with this Save are started, and only after all records are written;
    // failed starts go to the log.
    for (Role role : {kUser, kDevice, kPrinter})
      if (role_[role] && !saved_[role]) ControlRole(role, true, &children, &log);
    // Settings put on a server given the user role now go to its user
    // programs once they run; without any, the server keeps its own.
    if (role_[kUser] && !saved_[kUser] && settings_put_ && !is_offline_ && FAILED(hr = WriteSettings(&log)))
      return hr = log.Ended(hr);
  }
  // The roles are on the master: what the process control met is in the
  // trace, and the object is saved.
  std::memcpy(saved_, role_, sizeof saved_);
  is_new_ = FALSE;
  settings_put_ = false;
  return hr;
}

// ------------------------------------------------------------------ Delete

HRESULT Server::Delete(IAdministrator* pAdm, IServers* pServs) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Delete", hr);
  if (FAILED(hr = OwnerCheck(pAdm, pServs))) return hr;
  // A new object has nothing on the master, so this succeeds without a call.
  if (is_new_) return hr;
  if (FAILED(hr = CheckConnected())) return hr;
  RoleChildren children;
  for (Role role : {kUser, kDevice, kPrinter}) {
    if ((role_[role] || saved_[role]) && FAILED(hr = ChildrenOf(role, &children))) return hr;
  }
  RpcClient* master;
  if (FAILED(hr = MasterClient(Class(), adm_.Get(), &master))) return hr;

  StepLog log;
  for (Role role : {kUser, kDevice, kPrinter}) {
    // A failure here returns before any record is deleted, and saved_ and is_new_ still describe a
    // saved server.
    if ((role_[role] || saved_[role]) && FAILED(hr = RemoveChildren(role, &children, &log))) return hr;
  }
  for (Role role : {kPrinter, kDevice, kUser}) {
    if (!saved_[role]) continue;
    // A remote user server's programs are not this host's to stop.
    if (role != kUser || std::strcmp(net_type_, "rpc") == 0) ControlRole(role, false, &children, &log);
    if (FAILED(hr = DeleteRoleRecord(role, master, &log))) return hr;
  }
  // role_ and the texts keep their values, so a later Save would write the same roles as new ones,
  // while a second Delete returns at once.
  saved_[kUser] = saved_[kDevice] = saved_[kPrinter] = FALSE;
  is_new_ = TRUE;
  return hr;
}

}  // namespace zt::admin
