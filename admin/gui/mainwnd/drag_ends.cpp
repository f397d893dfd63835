// How a drag ends: by a drop, which moves the dragged object as a paste
// does, or by a handler that fails, which ends the drag before the failure
// is shown; either way nothing stays marked and the program goes on.
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/errors.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {

using namespace zt::ui;

void frmMain::DropDragItemOn(Node* node) {
  // Read before the paste rebuilds the tree and fills the list.
  const std::optional<ObjectItem> target = node ? std::optional<ObjectItem>(ItemOf(*node)) : std::nullopt;
  const std::optional<ObjectItem> item = DragItem;
  // Every drop ends the drag's marks, also one that does nothing.
  tvTreeView->DropHighlight(nullptr);
  lvListView->DropHighlight(nullptr);
  IsDragging = false;
  // A drop always moves; the paste's rules leave alone a drop on a node of
  // the object's own name and one on a node that does not take its kind.
  if (target && item) PasteObject(*item, *target, true);
}

void frmMain::RunDragHandler(const std::function<void()>& handler) {
  if (Trap(handler)) return;
  const long number = Err().Number;
  const std::string description = Err().Description, source = Err().Source;
  Err().Clear();
  AbandonDrag();
  // Retry has nothing to run again: the drag is gone.
  ReportError(number, description, source);
}

void frmMain::AbandonDrag() {
  IsDragging = false;
  // The button may still be down: without an item its next move starts
  // no drag again.
  DragItem.reset();
  ResumeNext({
      [] {
        if (Control* dragged = Control::Dragging()) dragged->Drag(vbDragCancel);
      },
      [&] { tvTreeView->DropHighlight(nullptr); },
      [&] { lvListView->DropHighlight(nullptr); },
  });
  Err().Clear();
}

}  // namespace zt::admin::gui
