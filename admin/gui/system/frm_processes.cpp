/*
 * Lists a server's processes in table order, first entry onwards. Processes() supplies the steps,
 * and the base class's ReloadRows and LoadMoreRows use them for both a fresh reading and further
 * rows.
 */
#include "admin/gui/system/frm_processes.h"

#include "admin/gui/shell/text_helpers.h"

namespace zt::admin::gui {

frmProcesses::frmProcesses() : ViewerForm("frmProcesses", "ProcessView", "Processes") {}

void frmProcesses::Design() {
  Caption("Processes");
  Move(0, 0, 7800, 6600);
  DesignServerRow();
  DesignIntervalRow();
  lvProcessView = DesignList("lvProcessView");
}

// The view is made from the server's process collection; the filter accepts every process, so each
// one read becomes a row.
ViewerForm::RowSource<IProcessesView, IProcess> frmProcesses::Processes() {
  return {mProcessesView,
          [](IServer& server) {
            return Object<IProcessesView>(Object<IProcesses>(&server, &IServer::get_Processes).Get(),
                                          &IProcesses::get_CreateView);
          },
          &IProcessesView::get_GetFirst,
          &IProcessesView::get_GetNext,
          [](IProcess*) { return true; },
          [](IProcess* process) { return ProcessRow(process, ""); }};
}

void frmProcesses::ReloadProcesses() { ReloadRows(Processes(), true); }

void frmProcesses::LoadMoreProcesses(std::int32_t count) { LoadMoreRows(Processes(), count); }

}  // namespace zt::admin::gui
