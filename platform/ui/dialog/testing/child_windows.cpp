#include "platform/ui/dialog/testing/child_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/dialog/dialog_internal.h"

namespace zt::ui::testing {

bool ShowsActive(HWND child) {
  dlg::Wnd* w = dlg::WndOf(child);
  auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->Widget()) : nullptr;
  return sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
}

}  // namespace zt::ui::testing
