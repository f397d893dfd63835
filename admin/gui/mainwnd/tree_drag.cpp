// Dragging printers and devices in the tree: after a left press took the
// node, the first move with the button down starts the drag with the node's own
// drag image, a node that takes what is dragged shows that image and any
// other "NoDrop", and a drop moves the object there.
#include "admin/gui/mainwnd/frm_main.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {

using namespace zt::ui;

void frmMain::OnTreeMouseMove(int button, int shift, float x, float y) {
  (void)shift, (void)x, (void)y;
  if (button != vbLeftButton || !DragItem) return;
  RunDragHandler([&] {
    tree_drag_image_ = tvTreeView->Item(DragItem->key).CreateDragImage();
    IsDragging = true;
    tvTreeView->DragIcon = tree_drag_image_;
    tvTreeView->Drag(vbBeginDrag);
  });
}

void frmMain::OnTreeDragOver(Control& source, float x, float y, int state) {
  if (!IsDragging) return;
  RunDragHandler([&] {
    Node* node = state == vbLeave ? nullptr : tvTreeView->HitTest(x, y);
    tvTreeView->DropHighlight(node);
    // Over empty space the picture stays. A drag from the list shows the
    // list's picture, whatever the tree's is.
    if (!node || &source != tvTreeView) return;
    const bool takes = FittingKind(node->Image()) == ItemKind(DragItem);
    tvTreeView->DragIcon = takes ? tree_drag_image_ : Picture(imlTreeIcons->Picture("NoDrop"));
  });
}

void frmMain::OnTreeDragDrop(Control& source, float x, float y) {
  (void)source, (void)x, (void)y;
  RunDragHandler([&] { DropDragItemOn(tvTreeView->DropHighlight()); });
}

}  // namespace zt::admin::gui
