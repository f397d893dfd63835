// Start, Stop and Terminate of a device's driver on its device server's
// host, through that host's lambda and theta programs.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "admin/model/devices/device.h"
#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/stubs/lambda_stubs.h"
#include "admin/model/stubs/theta_stubs.h"
#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "common/xdr/fixed_fields.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

constexpr const char* kTransport = "tcp";
// How long Terminate waits for the driver to end: ZT_TERMINATE_SECONDS, by
// default a minute. A driver that hangs must not hang the caller for ever.
int TerminateSeconds() {
  const char* value = std::getenv("ZT_TERMINATE_SECONDS");
  const long seconds = value ? std::strtol(value, nullptr, 10) : 60;
  return seconds < 1 ? 1 : seconds > 3600 ? 3600 : static_cast<int>(seconds);
}

}  // namespace

// The clients are made once and kept with the device.
HRESULT Device::Connect(bool theta, RpcClient** client) {
  RpcClient*& kept = theta ? theta_ : lambda_;
  *client = kept;
  if (kept) return S_OK;
  zt::com::ComPtr<IServer> server;
  HRESULT hr = get_Server(server.Put());
  if (FAILED(hr)) return hr;
  if (!server)
    return Fail(Class(), E_FAIL, "The device %s has no device server to contact", record_.line_id);
  BSTR host = nullptr;
  if (FAILED(hr = server->get_HostName(&host))) return hr;
  const std::string name = zt::com::BstrToAnsi(host);
  const u_long program = RpcProgramNumber(theta ? THETA_PROGRAM : LAMBDA_PROGRAM);
  hr = adm_.Get()->CheckOnline(host, program, SERVER_PROGRAM_VERSION);
  SysFreeString(host);
  if (FAILED(hr)) return hr;
  kept = RpcClntCreate(name.c_str(), program, SERVER_PROGRAM_VERSION, kTransport);
  if (!kept) {
    hr = RpcFailure();
    return FailLabel(Class(), hr, "AdmCantContactHost", "Host can not be contacted.\r\n%s",
                     RpcCreateErrorText(name.c_str()).c_str());
  }
  *client = kept;
  return S_OK;
}

// A call without an answer fails; so does a lambda that refuses.
HRESULT Device::StartOrStop(const char* member, bool start) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(member, hr);
  if (FAILED(hr = Check())) return hr;
  RpcClient* lambda;
  if (FAILED(hr = Connect(false, &lambda))) return hr;
  l_name name;
  ztxdr::SetFieldText(name, record_.line_id);
  bool_t* answer = start ? l_start_dev_1(&name, lambda) : l_stop_dev_1(&name, lambda);
  if (!answer) return hr = FailRpcCall(Class(), lambda, start ? "l_start_dev_1" : "l_stop_dev_1");
  if (!*answer)
    return hr = Fail(Class(), E_FAIL, "The device server refused to %s the device %s", start ? "start" : "stop",
                     record_.line_id);
  return hr;
}

HRESULT Device::Start() { return StartOrStop("Start", true); }
HRESULT Device::Stop() { return StartOrStop("Stop", false); }

// The driver is told to end, then the host's process list is polled once a
// second until the driver's entry shows it ended or is gone, for a bounded
// time.
HRESULT Device::Terminate() {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Terminate", hr);
  if (FAILED(hr = Check())) return hr;
  RpcClient* lambda;
  RpcClient* theta;
  if (FAILED(hr = Connect(false, &lambda)) || FAILED(hr = Connect(true, &theta))) return hr;
  t_line_status status{};
  ztxdr::SetFieldText(status.device, record_.line_id);
  status.state = 0;
  if (!t_put_trstat_1(&status, theta)) return hr = FailRpcCall(Class(), theta, "t_put_trstat_1");
  const int seconds = TerminateSeconds();
  for (int poll = 0;; ++poll) {
    l_ps_o* table = l_ps_1(nullptr, lambda);
    if (!table) return hr = FailRpcCall(Class(), lambda, "l_ps_1");
    bool found = false;
    bool running = false;
    for (u_int i = 0; i < table->count && !found; ++i) {
      const l_process& entry = table->entries[i];
      if (std::strncmp(entry.directory, "theta/", 6) != 0 || FieldText(entry.command) != record_.line_id) continue;
      found = true;
      running = entry.pid >= 1 && entry.status == -1;
    }
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_l_ps_o), reinterpret_cast<char*>(table));
    if (found && !running) return hr;
    if (poll >= seconds)
      return hr = Fail(Class(), E_FAIL, "The driver of the device %s did not end within %d seconds", record_.line_id,
                       seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (!found) return hr;
  }
}

}  // namespace zt::admin
