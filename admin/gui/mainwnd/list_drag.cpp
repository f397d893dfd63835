// Dragging users, printers, devices and gateway users out of the list: the
// first move after a left press on such a row starts the drag with the row
// kind's picture, the list shows whether the selected node takes it, and a
// drop on the list moves it to that node.
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/mainwnd/kind_words.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {

using namespace zt::ui;

void frmMain::TakeListDragItem(float x, float y) {
  DragItem.reset();
  // A failing step is skipped: nothing is dragged then.
  Trap([&] {
    ListItem* row = lvListView->HitTest(x, y);
    if (row && IsOneOf(row->SmallIcon(), {"Printer", "Device", "User", "GatewayUser"})) DragItem = ItemOf(*row);
  });
  Err().Clear();
}

void frmMain::OnListMouseMove(int button, int shift, float x, float y) {
  (void)shift, (void)x, (void)y;
  if (button != vbLeftButton || !DragItem) return;
  RunDragHandler([&] {
    IsDragging = true;
    lvListView->DragIcon = Picture(imlTreeIcons->Picture(DragItem->kind));
    lvListView->Drag(vbBeginDrag);
  });
}

void frmMain::OnListDragOver(Control& source, float x, float y, int state) {
  (void)source;
  if (!IsDragging) return;
  RunDragHandler([&] {
    lvListView->DropHighlight(state == vbLeave ? nullptr : lvListView->HitTest(x, y));
    // The list shows the selected node's objects: that node is the target.
    Node* node = tvTreeView->SelectedItem();
    const std::string fits = node ? FittingKind(node->Image()) : std::string();
    if (fits.empty()) return;
    lvListView->DragIcon = Picture(imlTreeIcons->Picture(ItemKind(DragItem) == fits ? fits : "NoDrop"));
  });
}

void frmMain::OnListDragDrop(Control& source, float x, float y) {
  (void)source, (void)x, (void)y;
  // The list shows the selected node's objects: the drop goes there.
  RunDragHandler([&] { DropDragItemOn(tvTreeView->SelectedItem()); });
}

}  // namespace zt::admin::gui
