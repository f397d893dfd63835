// The views (cursors) the tree and the lists keep between fills. A view with
// a validity flag is used again until whoever changes its collection clears
// the flag; the zones view is made anew at every build of the tree.
#ifndef ZT_ADMIN_GUI_MAINWND_KEPT_VIEWS_H
#define ZT_ADMIN_GUI_MAINWND_KEPT_VIEWS_H

#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/com/interfaces.h"

namespace zt::admin::gui {

extern zt::com::ComPtr<IServersView> gServersView;
extern bool gServersViewValid;
extern zt::com::ComPtr<IDispatch> gGatewayAddressesView;
extern bool gGatewayAddressesViewValid;
extern zt::com::ComPtr<IDispatch> gZonesView;

// Drops every kept view, as a logoff leaves none valid.
void ReleaseKeptViews();

}  // namespace zt::admin::gui

#endif
