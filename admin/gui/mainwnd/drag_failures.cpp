// A drag handler that fails ends its drag before the failure is shown:
// nothing is dropped, no highlight stays and the program goes on.
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/errors.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {

using namespace zt::ui;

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
