/*
 * Holds the cursors that list fills walk, and the two ways to end their use. Invalidation only
 * clears flags, so an old view stays referenced until a fill replaces it; release resets the
 * pointers as well.
 */
#include "admin/gui/listview/kept_views.h"

#include "admin/gui/shell/globals.h"

namespace zt::admin::gui {

zt::com::ComPtr<IGroupsView> gGroupsView;
// False at the start, so that the first fill builds the view before walking it.
bool gGroupsViewValid = false;
zt::com::ComPtr<IRoutesView> gRoutesView;
bool gRoutesViewValid = false;
zt::com::ComPtr<INumberMappingsView> gNumberMappingsView;
bool gNumberMappingsViewValid = false;
zt::com::ComPtr<IGatewayAddressesView> gGatewayAddressesView;
bool gGatewayAddressesViewValid = false;
zt::com::ComPtr<IZonesView> gZonesView;
zt::com::ComPtr<IRatesView> gRatesView;
zt::com::ComPtr<IDestinationsView> gDestinationsView;
zt::com::ComPtr<IGatewayUsersView> gGatewayUsersView;
zt::com::ComPtr<IEventsView> gEventsView;
zt::com::ComPtr<IProcessesView> gProcessesView;
zt::com::ComPtr<IUsersView> gUsersView;
zt::com::ComPtr<IPrintersView> gPrintersView;
zt::com::ComPtr<IDevicesView> gDevicesView;

void InvalidateInstallationViews() {
  gGroupsViewValid = false;
  gRoutesViewValid = false;
  gNumberMappingsViewValid = false;
  gServersViewValid = false;
}

void ReleaseKeptViews() {
  InvalidateInstallationViews();
  gServersView.Reset();
  gGroupsView.Reset();
  gRoutesView.Reset();
  gNumberMappingsView.Reset();
  gGatewayAddressesView.Reset();
  // InvalidateInstallationViews leaves this flag alone. Left true beside the null pointer, it
  // would make FillWhole skip the rebuild and walk a null view.
  gGatewayAddressesViewValid = false;
  gZonesView.Reset();
  gRatesView.Reset();
  gDestinationsView.Reset();
  gGatewayUsersView.Reset();
  gEventsView.Reset();
  gProcessesView.Reset();
  gUsersView.Reset();
  gPrintersView.Reset();
  gDevicesView.Reset();
}

}  // namespace zt::admin::gui
