/*
 * Defines the shared views as globals; ReleaseKeptViews drops the references and clears the flags
 * together, leaving no flag set for a released view.
 */
#include "admin/gui/mainwnd/kept_views.h"

namespace zt::admin::gui {

zt::com::ComPtr<IServersView> gServersView;
bool gServersViewValid = false;
zt::com::ComPtr<IDispatch> gGatewayAddressesView;
bool gGatewayAddressesViewValid = false;
zt::com::ComPtr<IDispatch> gZonesView;

void ReleaseKeptViews() {
  gServersView.Reset();
  gServersViewValid = false;
  gGatewayAddressesView.Reset();
  gGatewayAddressesViewValid = false;
  gZonesView.Reset();
}

}  // namespace zt::admin::gui
