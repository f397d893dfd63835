// The root's life, logon, reconnection and credentials.
#include "admin/model/root/administrator.h"

#include <strings.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "admin/model/errors/report_com_error.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/report.h"
#include "admin/model/stubs/lambda_stubs.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "admin/model/support/reachability.h"
#include "admin/model/support/rpc_error.h"
#include "admin/model/root/secret.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/nue_stubs.h"
#include "common/stubs/program_numbers.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

const CoClassInfo& Root() { return CoClassOf(CoClassId::Administrator); }

// The socket layer's "host not found" (WSAHOST_NOT_FOUND).
constexpr ULONG kHostNotFound = 11001;

// Every client the object model creates goes over TCP.
constexpr const char* kTransport = "tcp";

// Live roots; the first starts the RPC runtime, the last ends it.
std::atomic<long> g_live_roots{0};

// Refuses a password the wire cannot carry whole.
HRESULT CheckPasswordLength(BSTR password) {
  SecretText text(password);
  if (text.text().size() <= Administrator::kPasswordChars) return S_OK;
  return FailLabel(Root(), E_INVALIDARG, "AdmPasswordTooLong",
                   "The password must not be longer than 20 characters");
}

// A call the master answered, if only with an error (no such procedure, a
// system error), or one that timed out, leaves the connection usable; only
// a call that could not be sent or whose reply could not be read broke it.
// Reconnecting drops the children, with the unsaved least-cost-routing
// table among them, so nothing less than a broken connection may do so.
bool ConnectionBroken(clnt_stat status) {
  switch (status) {
    case RPC_SUCCESS:
    case RPC_TIMEDOUT:
    case RPC_VERSMISMATCH:
    case RPC_AUTHERROR:
    case RPC_PROGUNAVAIL:
    case RPC_PROGVERSMISMATCH:
    case RPC_PROCUNAVAIL:
    case RPC_CANTDECODEARGS:
    case RPC_SYSTEMERROR:
      return false;
    default:
      return true;
  }
}

}  // namespace

long Administrator::LiveRoots() { return g_live_roots.load(); }

Administrator::Administrator() {
  if (g_live_roots++ == 0) RpcInit();
  link_ = RootLink::Create(this);
}

HRESULT Administrator::FinalConstruct() { return link_ ? S_OK : E_OUTOFMEMORY; }

Administrator::~Administrator() {
  DropConnection();
  RpcClntDestroy(reached_);
  WipeBstr(&password_);
  SysFreeString(host_);
  if (link_) {
    link_->Detach();
    link_->Release();
  }
  if (--g_live_roots == 0) RpcCleanup();
}

std::string Administrator::HostAnsi() const { return zt::com::BstrToAnsi(host_); }

// ------------------------------------------------------------ credentials

HRESULT Administrator::get_HostName(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_HostName", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = SysAllocStringLen(host_, SysStringLen(host_));
  if (!*pVal) hr = FailOutOfMemory();
  return hr;
}

HRESULT Administrator::put_HostName(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_HostName", hr);
  BSTR copy = SysAllocStringLen(newVal, SysStringLen(newVal));
  if (!copy) return hr = FailOutOfMemory();
  SysFreeString(host_);
  host_ = copy;
  return hr;
}

// The secret is never handed back: the getter answers the empty text.
HRESULT Administrator::get_Password(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Password", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = SysAllocString(u"");
  if (!*pVal) hr = FailOutOfMemory();
  return hr;
}

HRESULT Administrator::put_Password(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Password", hr);
  if (FAILED(hr = CheckPasswordLength(newVal))) return hr;
  BSTR copy = SysAllocStringLen(newVal, SysStringLen(newVal));
  if (!copy) return hr = FailOutOfMemory();
  WipeBstr(&password_);
  password_ = copy;
  return hr;
}

// Only for the library's own calls that present the password to a server.
HRESULT Administrator::CopyPassword(char* field, size_t width) {
  if (!field || width == 0) return E_POINTER;
  zt::com::BstrToAnsiField(password_, field, width);
  return S_OK;
}

// ------------------------------------------------------------------ logon

void Administrator::ReleaseChildren() {
  auto release = [](auto*& child) {
    if (auto* c = child) {
      child = nullptr;
      c->Release();
    }
  };
  release(servers_);
  release(device_types_);
  release(groups_);
  release(routes_);
  release(number_mappings_);
  release(gateway_addresses_);
  release(lcr_);
}

void Administrator::DropConnection() {
  if (master_) {
    ClientHandles::Withdraw(master_key_);
    master_key_ = 0;
    RpcClntDestroy(master_);
    master_ = nullptr;
  }
  ReleaseChildren();
}

HRESULT Administrator::ReachMaster() {
  const std::string host = HostAnsi();
  const u_long vovor = RpcProgramNumber(VOVOR_PROGRAM);
  RpcClntDestroy(reached_);
  reached_ = nullptr;
  RpcClient* probe = nullptr;
  if (ReachServer(host.c_str(), server_timeout_, vovor, SERVER_PROGRAM_VERSION, &probe)) {
    // The test connects to the name cut to its field: only the whole name's
    // connection is the one Connect would make.
    if (host.size() < 36) {
      reached_ = probe;
    } else {
      RpcClntDestroy(probe);
    }
    return S_OK;
  }
  // Lambda starts and stops the server programs of its host.
  if (!IsServerReachable(host.c_str(), server_timeout_, RpcProgramNumber(LAMBDA_PROGRAM),
                         SERVER_PROGRAM_VERSION)) {
    // A name nobody knows is told as the socket layer tells it, so the user
    // mends the host name rather than waits for a server.
    if (!HostNameResolves(host.c_str()))
      return FailLabel(Root(), static_cast<HRESULT>(kRpcFailureBits | kHostNotFound), "AdmHostNotFound",
                       "The host %s can not be found", host.c_str());
    HRESULT hr = RpcFailure();
    return FailLabel(Root(), hr, "AdmServerOffline", "The server (lambda) is not online");
  }
  RpcClient* lambda =
      RpcClntCreate(host.c_str(), RpcProgramNumber(LAMBDA_PROGRAM), SERVER_PROGRAM_VERSION, kTransport);
  if (!lambda) {
    HRESULT hr = RpcFailure();
    return FailLabel(Root(), hr, "AdmCantContactHost", "The server (lambda) can not be contacted.\r\n%s",
                     RpcCreateErrorText(host.c_str()).c_str());
  }
  char name[11] = "vovor";
  l_start_proc_1(&name, lambda);  // its answer tells nothing more
  RpcClntDestroy(lambda);
  // Give the master the server time-out to come up; the client creation
  // that follows decides.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(server_timeout_);
  while (std::chrono::steady_clock::now() < deadline) {
    if (IsServerReachable(host.c_str(), 1, vovor, SERVER_PROGRAM_VERSION)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return S_OK;
}

HRESULT Administrator::Connect() {
  const std::string host = HostAnsi();
  master_ = reached_ ? reached_
                     : RpcClntCreate(host.c_str(), RpcProgramNumber(VOVOR_PROGRAM), SERVER_PROGRAM_VERSION,
                                     kTransport);
  reached_ = nullptr;
  if (!master_) {
    HRESULT hr = RpcFailure();
    return FailLabel(Root(), hr, "AdmCantContactHost", "Host can not be contacted.\r\n%s",
                     RpcCreateErrorText(host.c_str()).c_str());
  }
  master_key_ = ClientHandles::Register(master_);

  HRESULT hr = CheckPasswordLength(password_);
  if (FAILED(hr)) return hr;
  {
    Wiped<a_zeitstring_o> field;
    SecretText password(password_);
    password.text().copy(field.value, kPasswordChars);
    int32_t* answer = o_check_admpw_1(&field.value, master_);
    if (!answer) return FailRpcCall(Root(), master_, "o_check_admpw_1");
    if (*answer != 0)
      return FailLabel(Root(), E_ACCESSDENIED, "AdmWrongPassword", "The password is wrong");
  }

  a_get_compat_o* compat = o_get_compat_1(nullptr, master_);
  if (!compat) return FailRpcCall(Root(), master_, "o_get_compat_1");
  if (compat->highest < 4)
    return FailLabel(Root(), E_FAIL, "AdmOldVovor", "This server installation is too old");
  compat_low_ = compat->lowest;
  compat_high_ = compat->highest;
  return S_OK;
}

HRESULT Administrator::LogOn() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("LogOn", hr);
  DropConnection();
  if (FAILED(hr = ReachMaster())) return hr;
  if (FAILED(hr = Connect())) DropConnection();  // a failed LogOn leaves the root logged off
  return hr;
}

HRESULT Administrator::LogOff() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("LogOff", hr);
  // The password stays (wiped when replaced or when the root goes), so a
  // later LogOn works without putting it again.
  DropConnection();
  return hr;
}

HRESULT Administrator::HealthCheck() {
  clnt_stat status = GetRpcError(master_);
  if (!ConnectionBroken(status)) return S_OK;
  // The connection broke: reconnect with the stored credentials, or end
  // logged off. Either way the children start afresh.
  TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "master connection broken (status %d), reconnecting\n",
              static_cast<int>(status));
  ReleaseChildren();
  HRESULT hr = ReachMaster();
  if (FAILED(hr)) {
    DropConnection();
    return hr;
  }
  DropConnection();
  if (FAILED(hr = Connect())) DropConnection();
  return hr;
}

HRESULT Administrator::CheckValid() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("CheckValid", hr);
  if (!master_) return hr = FailNotLoggedOn(Root());
  hr = HealthCheck();
  if (!master_) hr = FailNotLoggedOn(Root());
  return hr;
}

HRESULT Administrator::GetClient(LONG* pClient) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("GetClient", hr);
  if (!pClient) return hr = E_POINTER;
  *pClient = 0;
  if (!master_) return hr = FailNotLoggedOn(Root());
  hr = HealthCheck();
  *pClient = master_ ? master_key_ : 0;
  return hr;
}

HRESULT Administrator::ChangePassword(BSTR NewVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("ChangePassword", hr);
  if (FAILED(hr = CheckPasswordLength(NewVal))) return hr;
  LONG key = 0;
  if (FAILED(hr = GetClient(&key))) return hr;
  RpcClient* client = ClientHandles::Resolve(key);
  if (!client) return hr = FailNotLoggedOn(Root());

  Wiped<o_cha_admpw_i> record;
  o_cha_admpw_i* change = &record.value;
  {
    SecretText old_password(password_);
    SecretText new_password(NewVal);
    old_password.text().copy(change->old_password, kPasswordChars);
    new_password.text().copy(change->new_password, kPasswordChars);
  }
  int32_t* answer = o_cha_admpw_1(change, client);
  if (!answer) return hr = FailRpcCall(Root(), client, "o_cha_admpw_1");
  if (*answer != 0)
    return hr = FailLabel(Root(), E_ACCESSDENIED, "AdmOldPassword", "The old password is wrong.");
  BSTR copy = SysAllocStringLen(NewVal, SysStringLen(NewVal));
  if (!copy) return hr = FailOutOfMemory();
  WipeBstr(&password_);
  password_ = copy;
  return hr;
}

HRESULT Administrator::CheckOnline(BSTR Host, ULONG Program, ULONG Version) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("CheckOnline", hr);
  const std::string host = zt::com::BstrToAnsi(Host);
  if (IsServerReachable(host.c_str(), server_timeout_, Program, Version)) return hr;
  hr = RpcFailure();
  return hr = FailLabel(Root(), hr, "AdmServerOffline", "The server can not be contacted");
}

HRESULT Administrator::get_GetUniqueID(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_GetUniqueID", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = CheckValid())) return hr;
  const std::string host = HostAnsi();
  RpcClient* nue =
      RpcClntCreate(host.c_str(), RpcProgramNumber(NUE_PROGRAM), SERVER_PROGRAM_VERSION, kTransport);
  if (!nue) {
    hr = RpcFailure();
    return hr = Fail(Root(), hr, "%s", RpcCreateErrorText(host.c_str()).c_str());
  }
  int32_t* number = n_get_nr_1(nullptr, nue);
  if (!number) {
    hr = FailRpcCall(Root(), nue, "n_get_nr_1");
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "U%08lxQ", static_cast<unsigned long>(static_cast<uint32_t>(*number)));
    *pVal = zt::com::AnsiToBstr(text);
    if (!*pVal) hr = FailOutOfMemory();
  }
  RpcClntDestroy(nue);
  return hr;
}

HRESULT Administrator::get_Version(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Version", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = CheckValid())) return hr;
  *pVal = compat_high_;
  return hr;
}

HRESULT Administrator::get_CompatLow(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CompatLow", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = CheckValid())) return hr;
  *pVal = compat_low_;
  return hr;
}

HRESULT Administrator::get_CompatHigh(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CompatHigh", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = CheckValid())) return hr;
  *pVal = compat_high_;
  return hr;
}

}  // namespace zt::admin
