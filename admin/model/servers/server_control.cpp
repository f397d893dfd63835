// The start and stop of a server's programs through its host's lambda, and
// the routing reload of its user server.
#include <string>

#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/servers/child_walk.h"
#include "admin/model/servers/server.h"
#include "admin/model/stubs/lambda_stubs.h"
#include "common/rpc/rpc_program.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/program_numbers.h"
#include "common/stubs/value_stubs.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

// Every client the object model creates goes over TCP.
constexpr const char* kTransport = "tcp";

// The programs of each role, in the order they start and stop.
constexpr const char* kRolePrograms[Server::kRoles][2] = {
    {"alpha", "sigma"},
    {"theta", nullptr},
    {"pi", nullptr},
};

// CheckOnline of the root for a program of the host.
HRESULT CheckOnline(IAdministrator* adm, const char* host, unsigned long base) {
  BSTR name = zt::com::AnsiToBstr(host);
  if (!name) return FailOutOfMemory();
  HRESULT hr = adm->CheckOnline(name, RpcProgramNumber(base), SERVER_PROGRAM_VERSION);
  SysFreeString(name);
  return hr;
}

}  // namespace

// Made on first use and kept; a call that fails drops it, so the next use
// connects afresh instead of reusing a broken connection.
HRESULT Server::LambdaClient(RpcClient** client) {
  *client = lambda_;
  if (lambda_) return S_OK;
  IAdministrator* adm = adm_.Get();
  if (!adm) return FailNotLoggedOn(Class());
  HRESULT hr = CheckOnline(adm, host_, LAMBDA_PROGRAM);
  if (FAILED(hr)) return hr;
  lambda_ = RpcClntCreate(host_, RpcProgramNumber(LAMBDA_PROGRAM), SERVER_PROGRAM_VERSION, kTransport);
  if (!lambda_) {
    hr = RpcFailure();
    return FailLabel(Class(), hr, "AdmCantContactHost", "Host can not be contacted.\r\n%s",
                     RpcCreateErrorText(host_).c_str());
  }
  *client = lambda_;
  return S_OK;
}

void Server::DropLambdaClient() {
  if (RpcClient* client = lambda_) {
    lambda_ = nullptr;
    RpcClntDestroy(client);
  }
}

// lambda 9 (start) or 10 (stop) with a program name; an answer of FALSE is
// the lambda's refusal.
HRESULT Server::CallProcess(bool start, const char* program) {
  RpcClient* lambda;
  HRESULT hr = LambdaClient(&lambda);
  if (FAILED(hr)) return hr;
  l_name name;
  ztxdr::SetFieldText(name, program);
  const char* procedure = start ? "l_start_proc_1" : "l_stop_proc_1";
  bool_t* answer = start ? l_start_proc_1(&name, lambda) : l_stop_proc_1(&name, lambda);
  if (!answer) {
    hr = FailRpcCall(Class(), lambda, procedure);
    DropLambdaClient();
    return hr;
  }
  if (!*answer)
    return FailLabel(Class(), E_FAIL, "ServProcessRefused", "The host %s refused to %s %s", host_,
                     start ? "start" : "stop", program);
  return S_OK;
}

void Server::ControlRole(Role role, bool start, RoleChildren* children, StepLog* log) {
  auto run = [&](const char* program) {
    if (!program) return;
    HRESULT hr = CallProcess(start, program);
    if (FAILED(hr)) log->Passed(hr);
  };
  // Devices run under the device program: they start after it and stop before it.
  auto devices = [&] {
    HRESULT hr = ForEachChild(children->devices.Get(), [&](auto*, auto* device) {
      HRESULT step = start ? device->Start() : device->Terminate();
      if (FAILED(step)) log->Passed(step);
      return S_OK;
    });
    if (FAILED(hr)) log->Passed(hr);
  };
  if (role == kDevice && !start) devices();
  run(kRolePrograms[role][0]);
  run(kRolePrograms[role][1]);
  // A device role this Save adds has no saved devices to start.
  if (role == kDevice && start && saved_[kDevice] && children->devices) devices();
}

// ---------------------------------------------------------- start and stop

// l_start_1 or l_stop_1: they need no logon check, only the hand-over. Once
// the host's lambda is reached the request is sent; an answer that does not
// come (a stopping lambda may end before it replies) is traced, not failed.
HRESULT Server::StartOrStop(const char* member, bool start) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(member, hr);
  if (!adm_.HandedOver()) return hr = Fail(Class(), E_ACCESSDENIED, "%s", RefusalMessage(Class()).c_str());
  RpcClient* lambda;
  if (FAILED(hr = LambdaClient(&lambda))) return hr;
  if (!(start ? l_start_1(nullptr, lambda) : l_stop_1(nullptr, lambda))) {
    RpcTraceCallFailure(lambda, start ? "l_start_1" : "l_stop_1");
    DropLambdaClient();  // the next call connects afresh
  }
  return hr;
}

HRESULT Server::Start() { return StartOrStop("Start", true); }
HRESULT Server::Stop() { return StartOrStop("Stop", false); }

// -------------------------------------------------------- the user server

HRESULT Server::UserServerClient(RpcClient** client) {
  *client = nullptr;
  IAdministrator* adm = adm_.Get();
  if (!adm) return FailNotLoggedOn(Class());
  HRESULT hr = CheckOnline(adm, host_, ALPHA_PROGRAM);
  if (FAILED(hr)) return hr;
  *client = RpcClntCreate(host_, RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION, kTransport);
  if (!*client) {
    hr = RpcFailure();
    return FailLabel(Class(), hr, "AdmCantContactHost", "Host can not be contacted.\r\n%s",
                     RpcCreateErrorText(host_).c_str());
  }
  return S_OK;
}

// A user server that cannot be reached reloads its routing when it comes
// up; the reload's answer says nothing either, so only the check and the
// remote test can fail.
HRESULT Server::ReloadRouting() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("ReloadRouting", hr);
  if (FAILED(hr = Check())) return hr;
  if (!role_[kUser] || Remote()) return hr;
  RpcClient* alpha;
  if (FAILED(UserServerClient(&alpha))) {
    SetErrorInfo(0, nullptr);
    return hr;
  }
  if (!a_reload_routing_1(nullptr, alpha)) RpcTraceCallFailure(alpha, "a_reload_routing_1");
  RpcClntDestroy(alpha);
  return hr;
}

}  // namespace zt::admin
