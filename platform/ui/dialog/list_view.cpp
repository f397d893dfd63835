// The report-mode list view of dialog templates.
#include "platform/ui/dialog/dialog_box.h"

namespace zt::ui::dlg {

std::unique_ptr<Wnd> MakeListView(const res::ControlTemplate& control) {
  (void)control;
  return nullptr;
}

}  // namespace zt::ui::dlg
