// The loader control a form keeps beside a list view: made once, with the
// rows it asks for at a time, and bound to the list it watches, so that
// scrolling to the end of the loaded rows asks the form for the next batch.
#ifndef ZT_ADMIN_GUI_SHELL_LOADER_CONTROL_H
#define ZT_ADMIN_GUI_SHELL_LOADER_CONTROL_H

#include <cstdint>

#include "admin/loadctl/dynload_interface.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/list_view.h"

namespace zt::admin::gui {

// Rows asked for at a time, as every form keeps its control.
inline constexpr LONG kItemsLoadCount = 50;

// Makes the control when the form has none yet (error 429 when it cannot
// be created) and binds it to the list; errors go to the caller.
void BindLoaderControl(zt::com::ComPtr<IDynamicLoad>& loader, zt::ui::ListView& list);

// One call of a form's fill of a list with a loader control: the rows it
// may add (0: all that remain) and the control told when the rows end, as a
// step of the fill's trapping operation.
class LoaderFill {
 public:
  LoaderFill(IDynamicLoad& loader, std::int32_t items_to_load) : loader_(loader), items_(items_to_load) {}
  std::int32_t ItemsToLoad() const { return items_; }
  void SetEnd(LONG end_items);

 private:
  IDynamicLoad& loader_;
  std::int32_t items_;
};

}  // namespace zt::admin::gui

#endif
