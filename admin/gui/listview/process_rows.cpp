// The rows of a server's process table, in the table's order.
#include <string>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/labels.h"

namespace zt::admin::gui {

using zt::com::ComPtr;

// The key stays empty, so AppendRow sets none. The ID is read once and serves both its own column
// and the choice of the status label.
ListRow ProcessRow(IProcess* process, const std::string& tag) {
  const LONG id = Value<LONG>(process, &IProcess::get_ID);
  return {{},
          std::to_string(Value<SHORT>(process, &IProcess::get_Slot)),
          {PositiveNumberText(id), TextProperty(process, &IProcess::get_Directory),
           TextProperty(process, &IProcess::get_Command),
           ProcessStatusLabel(Value<LONG>(process, &IProcess::get_Status), id)},
          tag,
          "Process"};
}

void FillProcesses(ListFill& fill) {
  ComPtr<IServer> server = fill.FindServer(1);
  // FindServer has already told the loader control that the list has ended.
  if (!server) return;
  // Read once per call, as every row added below carries it as its tag.
  const std::string host = StepValue<std::string>([&] { return HostNameOf(server.Get()); });
  // gProcessesView outlives the call: the call that opens it starts with GetFirst, and a later one
  // goes on with GetNext.
  FillBatch<IProcessesView, IProcess>(
      fill, gProcessesView,
      [&] {
        return Object<IProcessesView>(Object<IProcesses>(server.Get(), &IServer::get_Processes).Get(),
                                      &IProcesses::get_CreateView);
      },
      &IProcessesView::get_GetFirst, &IProcessesView::get_GetNext, [&](IProcess* process) {
        AppendRow(fill.List(), ProcessRow(process, host));
        return true;
      });
}

}  // namespace zt::admin::gui
