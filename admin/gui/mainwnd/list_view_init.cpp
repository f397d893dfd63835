// The list's loader control, told which list view to watch, and the list's
// pictures.
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/loader_control.h"

namespace zt::admin::gui {

void frmMain::ListViewInit() {
  BindLoaderControl(dlvListView, *lvListView);
  // Rows show the pictures of the tree's node kinds.
  lvListView->Icons = imlTreeIcons;
  lvListView->SmallIcons = imlTreeIcons;
}

}  // namespace zt::admin::gui
