// The event viewer: a server's event log from its end backwards, the
// events from a chosen severity up, reloaded every few seconds.
#ifndef ZT_ADMIN_GUI_SYSTEM_FRM_EVENTS_H
#define ZT_ADMIN_GUI_SYSTEM_FRM_EVENTS_H

#include <cstdint>

#include "admin/gui/system/viewer_form.h"
#include "admin/model/interfaces/event_interfaces.h"

namespace zt::admin::gui {

class frmEvents : public ViewerForm {
 public:
  frmEvents();

  zt::ui::Label* lblSeverity = nullptr;
  zt::ui::ComboBox* cboSeverity = nullptr;
  zt::ui::ListView* lvEventView = nullptr;
  IDynamicLoad* dlvEventView() const { return Loader(); }

  zt::com::ComPtr<IEventsView> mEventsView;

  // Reads the log again from its end and shows mRowsToShow passing events.
  void ReloadEvents();
  // Appends up to `count` further passing events (0: all that remain).
  void LoadMoreEvents(std::int32_t count);

 protected:
  void Design() override;
  void FillCombos() override { SEVERITYComboFill(); }
  void ReadViewSettings() override;
  void Reload() override { ReloadEvents(); }
  void LoadMore(std::int32_t count) override { LoadMoreEvents(count); }
  void ReleaseView() override { mEventsView.Reset(); }

 private:
  void SEVERITYComboFill();
  RowSource<IEventsView, IEvent> Events();
};

}  // namespace zt::admin::gui

#endif
