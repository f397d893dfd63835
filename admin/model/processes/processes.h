// Processes: the process table of one server's host, read through a lambda
// client of its own at creation and on Refresh, and the start and stop of
// its processes in the order the server programs depend on one another
// (start_stop.cpp). ProcessesView walks the held table by index.
#ifndef ZT_ADMIN_MODEL_PROCESSES_PROCESSES_H
#define ZT_ADMIN_MODEL_PROCESSES_PROCESSES_H

#include <optional>
#include <string>
#include <vector>

#include "admin/model/interfaces/process_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/index_view.h"
#include "admin/model/pattern/own_client.h"
#include "admin/model/pattern/parent_forwarding.h"
#include "admin/model/records/lambda_records.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// The server caches the collection, so the collection keeps the server
// through reference forwarding rather than a count of its own.
class Processes final : public ParentForwarding<CollectionBase<Processes, IProcesses>> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Processes;

  HRESULT get__NewEnum(IUnknown** pVal) override;
  HRESULT Create(IAdministrator* pAdm, IServer* pServer) override;
  HRESULT get_Count(LONG* pVal) override;
  HRESULT get_Item(LONG Index, IProcess** pVal) override;
  HRESULT get_CreateView(IProcessesView** pVal) override;
  HRESULT Refresh() override;
  HRESULT StartStop(LPSTR pCmd, LPSTR pDir, LONG bStop) override;

  // What a start or stop met: every failure, the first deciding the result.
  struct Failures {
    HRESULT first = S_OK;
    std::string text;
    // Takes the report of the failure hr from the thread's error information.
    void Add(HRESULT hr);
  };

 private:
  // The plain check, then a held table ("The last Refresh failed").
  HRESULT TableCheck();
  HRESULT Reload();

  // start_stop.cpp: one start or stop of the dependency table, nested ones
  // included, with the refresh that follows it.
  void Run(const std::string& command, const std::string& directory, bool stop, Failures* failures);
  // lambda 9/10 with a program, 17/18 with a gateway, 24-27 with a command.
  void CallLambda(int procedure, const std::string& name, Failures* failures);
  // Device.Start or Device.Terminate of the server's device of that name.
  HRESULT DeviceStep(const std::string& command, bool start);
  void StopAllDevices(Failures* failures);

  IServer* server_ = nullptr;  // not counted: see the class comment
  OwnClient lambda_;
  std::optional<std::vector<l_process>> table_;
};

class ProcessesView final : public IndexView<ProcessesView, IProcessesView, IProcess, IProcesses> {
 public:
  static constexpr CoClassId kClassId = CoClassId::ProcessesView;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
