// The server selection: one user server of the installation, for the user
// server of a device. Its rows come from the servers view the main window
// keeps; the find dialog searches them under "FSERVERSELECTION". It has no
// row for none: a chosen server can be replaced, never cleared.
#ifndef ZT_ADMIN_GUI_SYSTEM_FRM_SERVER_SELECTION_H
#define ZT_ADMIN_GUI_SYSTEM_FRM_SERVER_SELECTION_H

#include <cstdint>

#include "admin/gui/users/selection_form.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/com_ptr.h"

namespace zt::admin::gui {

inline constexpr const char* kFindServerSelection = "FSERVERSELECTION";

class frmServerSelection : public SelectionForm {
 public:
  frmServerSelection() : SelectionForm("frmServerSelection", kFindServerSelection, false) {}

  zt::ui::ListView* lvServers = nullptr;

  // The user servers of the shared view, made again when it is not valid;
  // errors are reported and the rows added so far stay.
  void ServersListViewFill();

 protected:
  void Design() override;
  void ListColumns() override;
  void FillList(std::int32_t) override { ServersListViewFill(); }
  void StartUp() override;
  void HandBack() override;
  // The view is the main window's: it stays.
  void ReleaseView() override {}
};

// The program's one server selection.
frmServerSelection& ServerSelection();

// Shows the server selection over the owner for a field holding `current`
// (null: none), whose row it preselects, and reads its reply: true when OK
// closed it; then `chosen` is the installation's server of the host picked.
// gParameters is erased then and after Cancel; errors of the look-up go to
// the caller.
bool SelectServer(zt::ui::Form& owner, IServer* current, zt::com::ComPtr<IServer>& chosen);

}  // namespace zt::admin::gui

#endif
