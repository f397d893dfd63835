// The start and stop of a host's processes: the dependency table that says
// which programs a start needs first and a stop takes down with it, and the
// lambda procedure each kind of process is started and stopped with. Every
// call's answer is checked; the sequence goes on past a failure (as the
// host expects it whole) and the first failure is the result, reported with
// all of them.
#include <chrono>
#include <cstring>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "admin/model/errors/report_com_error.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/processes/processes.h"
#include "admin/model/stubs/lambda_stubs.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

enum class Op {
  kEnd,
  kStart,           // a nested start of `name` (command and directory)
  kStop,            // a nested stop of `name`
  kStartProc,       // lambda 9 with `name`
  kStopProc,        // lambda 10 with `name`
  kWait,            // a pause of a second
  kStopAllDevices,  // the device step (stop) for every device process of the table
  kStartDevice,     // the device step (start) for this command
  kStopDevice,      // the device step (stop) for this command
  kStartGateway,    // lambda 18 with the command from character `skip` on
  kStopGateway,     // lambda 17 the same
  kStartCommand,    // lambda 25, or 27 for a command longer than a name
  kStopCommand,     // lambda 24, or 26
};

struct Step {
  Op op = Op::kEnd;
  const char* name = nullptr;
  size_t skip = 0;
};

// The first row whose command (null: any) and directory (exact, or its
// prefix) match decides.
struct Rule {
  const char* command;
  const char* directory;
  bool prefix;
  Step start[4];
  Step stop[8];
};

// clang-format off
constexpr Rule kRules[] = {
    {"nue", "nue", false,
     {{Op::kStartProc, "nue"}},
     {{Op::kStop, "theta"}, {Op::kStop, "alpha"}, {Op::kStopProc, "nue"}}},
    // Stopping the master takes its dependants down and brings the master
    // itself back after a pause.
    {"vovor", "vovor", false,
     {{Op::kStart, "nue"}, {Op::kStartProc, "vovor"}},
     {{Op::kStopProc, "pi"}, {Op::kStop, "theta"}, {Op::kStop, "alpha"}, {Op::kStopProc, "vovor"},
      {Op::kWait}, {Op::kStartProc, "vovor"}, {Op::kWait}}},
    {"alpha", "alpha", false,
     {{Op::kStart, "vovor"}, {Op::kStartProc, "alpha"}, {Op::kStartProc, "sigma"}},
     {{Op::kStop, "theta"}, {Op::kStopProc, "alpha"}, {Op::kStopProc, "sigma"}}},
    {"sigma", "sigma", false,
     {{Op::kStart, "vovor"}, {Op::kStartProc, "alpha"}, {Op::kStartProc, "sigma"}},
     {{Op::kStop, "theta"}, {Op::kStopProc, "alpha"}, {Op::kStopProc, "sigma"}}},
    {nullptr, "gamma", true,
     {{Op::kStartProc, "gamma"}},
     {{Op::kStopProc, "gamma"}}},
    {"pi", "pi", false,
     {{Op::kStart, "vovor"}, {Op::kStartProc, "pi"}},
     {{Op::kStopProc, "pi"}}},
    {"theta", "theta", false,
     {{Op::kStart, "alpha"}, {Op::kStartProc, "theta"}},
     {{Op::kStopAllDevices}, {Op::kStopProc, "theta"}}},
    // A device process: its driver under the device program.
    {nullptr, "theta", true,
     {{Op::kStart, "theta"}, {Op::kStartDevice}},
     {{Op::kStopDevice}}},
    {nullptr, "gateway/sapconnect", true, {{Op::kStartGateway}}, {{Op::kStopGateway}}},
    {nullptr, "gateway/smtp/sm", true, {{Op::kStartGateway}}, {{Op::kStopGateway}}},
    {nullptr, "gateway/smtp/dm", true, {{Op::kStartGateway, nullptr, 3}}, {{Op::kStopGateway, nullptr, 3}}},
    {nullptr, "gateway/smtp/gw", true, {{Op::kStartGateway, nullptr, 3}}, {{Op::kStopGateway, nullptr, 3}}},
    // Anything else (daemons among them) by its command.
    {nullptr, "", true, {{Op::kStartCommand}}, {{Op::kStopCommand}}},
};
// clang-format on

const Rule& RuleFor(const std::string& command, const std::string& directory) {
  for (const Rule& rule : kRules) {
    if (rule.command && command != rule.command) continue;
    if (rule.prefix ? directory.rfind(rule.directory, 0) == 0 : directory == rule.directory) return rule;
  }
  return kRules[std::size(kRules) - 1];
}

// The lambda procedures by number: their names and stubs.
struct LambdaProcedure {
  int number;
  const char* name;
  bool start;
  bool_t* (*by_name)(l_name*, RpcClient*);
  bool_t* (*by_long_name)(l_long_name*, RpcClient*);
};
constexpr LambdaProcedure kProcedures[] = {
    {9, "l_start_proc_1", true, l_start_proc_1, nullptr},
    {10, "l_stop_proc_1", false, l_stop_proc_1, nullptr},
    {17, "l_stop_gw_1", false, l_stop_gw_1, nullptr},
    {18, "l_start_gw_1", true, l_start_gw_1, nullptr},
    {24, "l_stop_cmd_1", false, l_stop_cmd_1, nullptr},
    {25, "l_start_cmd_1", true, l_start_cmd_1, nullptr},
    {26, "l_stop_longcmd_1", false, nullptr, l_stop_longcmd_1},
    {27, "l_start_longcmd_1", true, nullptr, l_start_longcmd_1},
};

const LambdaProcedure& ProcedureOf(int number) {
  for (const LambdaProcedure& p : kProcedures)
    if (p.number == number) return p;
  return kProcedures[0];
}

}  // namespace

void Processes::Failures::Add(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  if (SUCCEEDED(first)) first = hr;
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return;
  BSTR description = nullptr;
  info->GetDescription(&description);
  info->Release();
  if (!text.empty()) text += "\r\n";
  text += zt::com::BstrToAnsi(description);
  SysFreeString(description);
}

HRESULT Processes::StartStop(LPSTR pCmd, LPSTR pDir, LONG bStop) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("StartStop", hr);
  if (FAILED(hr = TableCheck())) return hr;
  Failures failures;
  Run(pCmd ? pCmd : "", pDir ? pDir : "", bStop != 0, &failures);
  if (FAILED(failures.first)) {
    const CoClassInfo& cls = Class();
    const std::u16string source = zt::com::AnsiToWide(cls.name);
    ReportComError(source.c_str(), cls.iid, failures.first, "%s", failures.text.c_str());
  }
  return hr = failures.first;
}

void Processes::Run(const std::string& command, const std::string& directory, bool stop, Failures* failures) {
  const Rule& rule = RuleFor(command, directory);
  auto nested = [&](const char* name, bool nested_stop) {
    HRESULT hr = TableCheck();
    if (FAILED(hr)) return failures->Add(hr);
    Run(name, name, nested_stop, failures);
  };
  const std::span<const Step> steps =
      stop ? std::span<const Step>(rule.stop) : std::span<const Step>(rule.start);
  for (const Step& step : steps) {
    switch (step.op) {
      case Op::kEnd:
        break;
      case Op::kStart:
      case Op::kStop:
        nested(step.name, step.op == Op::kStop);
        continue;
      case Op::kStartProc:
      case Op::kStopProc:
        CallLambda(step.op == Op::kStartProc ? 9 : 10, step.name, failures);
        continue;
      case Op::kWait:
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        continue;
      case Op::kStopAllDevices:
        StopAllDevices(failures);
        continue;
      case Op::kStartDevice:
      case Op::kStopDevice:
        failures->Add(DeviceStep(command, step.op == Op::kStartDevice));
        continue;
      case Op::kStartGateway:
      case Op::kStopGateway:
        // A command shorter than the part skipped leaves an empty name.
        CallLambda(step.op == Op::kStartGateway ? 18 : 17,
                   command.size() > step.skip ? command.substr(step.skip) : std::string(), failures);
        continue;
      case Op::kStartCommand:
      case Op::kStopCommand: {
        const bool start = step.op == Op::kStartCommand;
        const bool long_name = command.size() > sizeof(l_name) - 1;
        CallLambda(start ? (long_name ? 27 : 25) : (long_name ? 26 : 24), command, failures);
        continue;
      }
    }
    break;
  }
  failures->Add(Refresh());
}

void Processes::CallLambda(int number, const std::string& name, Failures* failures) {
  const LambdaProcedure& procedure = ProcedureOf(number);
  RpcClient* client;
  HRESULT hr = lambda_.Get(Class(), adm_.Get(), &client);
  if (FAILED(hr)) return failures->Add(hr);
  bool_t* answer;
  if (procedure.by_name) {
    l_name field;
    ztxdr::SetFieldText(field, name);
    answer = procedure.by_name(&field, client);
  } else {
    l_long_name field;
    ztxdr::SetFieldText(field, name);
    answer = procedure.by_long_name(&field, client);
  }
  if (!answer) {
    hr = FailRpcCall(Class(), client, procedure.name);
    lambda_.Drop();
    return failures->Add(hr);
  }
  if (!*answer)
    failures->Add(FailLabel(Class(), E_FAIL, "ServProcessRefused", "The host %s refused to %s %s",
                            lambda_.host().c_str(), procedure.start ? "start" : "stop", name.c_str()));
}

HRESULT Processes::DeviceStep(const std::string& command, bool start) {
  HRESULT hr = TableCheck();
  if (FAILED(hr)) return hr;
  zt::com::ComPtr<IDevices> devices;
  if (FAILED(hr = server_->get_Devices(devices.Put()))) return hr;
  BSTR key = zt::com::AnsiToBstr(command);
  if (!key) return FailOutOfMemory();
  zt::com::ComPtr<IDevice> device;
  hr = devices->get_Item(key, device.Put());
  SysFreeString(key);
  if (FAILED(hr)) return hr;
  return start ? device->Start() : device->Terminate();
}

// The device processes of the table as it is now; the first failing step
// ends the walk.
void Processes::StopAllDevices(Failures* failures) {
  HRESULT hr = TableCheck();
  if (FAILED(hr)) return failures->Add(hr);
  std::vector<std::string> devices;
  for (const l_process& entry : *table_) {
    const std::string directory = FieldText(entry.directory);
    const std::string command = FieldText(entry.command);
    if (directory.rfind("theta", 0) == 0 && command != "theta") devices.push_back(command);
  }
  for (const std::string& device : devices) {
    hr = DeviceStep(device, false);
    if (FAILED(hr)) return failures->Add(hr);
  }
}

}  // namespace zt::admin
