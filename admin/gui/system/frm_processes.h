// The process viewer: a server's process table from its first entry,
// reloaded every few seconds.
#ifndef ZT_ADMIN_GUI_SYSTEM_FRM_PROCESSES_H
#define ZT_ADMIN_GUI_SYSTEM_FRM_PROCESSES_H

#include <cstdint>

#include "admin/gui/system/viewer_form.h"
#include "admin/model/interfaces/process_interfaces.h"

namespace zt::admin::gui {

class frmProcesses : public ViewerForm {
 public:
  frmProcesses();

  zt::ui::ListView* lvProcessView = nullptr;
  IDynamicLoad* dlvProcessView() const { return Loader(); }

  zt::com::ComPtr<IProcessesView> mProcessesView;

  // Reads the table again from its first entry and shows mRowsToShow of
  // them; a server that has gone leaves the list empty.
  void ReloadProcesses();
  // Appends up to `count` further processes (0: all that remain).
  void LoadMoreProcesses(std::int32_t count);

 protected:
  void Design() override;
  void Reload() override { ReloadProcesses(); }
  void LoadMore(std::int32_t count) override { LoadMoreProcesses(count); }
  void ReleaseView() override { mProcessesView.Reset(); }

 private:
  RowSource<IProcessesView, IProcess> Processes();
};

}  // namespace zt::admin::gui

#endif
