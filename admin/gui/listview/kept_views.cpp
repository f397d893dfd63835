#include "admin/gui/listview/kept_views.h"

#include "admin/gui/shell/globals.h"

namespace zt::admin::gui {

zt::com::ComPtr<IDispatch> gGatewayAddressesView;
bool gGatewayAddressesViewValid = false;
zt::com::ComPtr<IDispatch> gZonesView;
zt::com::ComPtr<IDispatch> gRatesView;
zt::com::ComPtr<IDispatch> gDestinationsView;
zt::com::ComPtr<IDispatch> gGatewayUsersView;
zt::com::ComPtr<IEventsView> gEventsView;
zt::com::ComPtr<IProcessesView> gProcessesView;
zt::com::ComPtr<IUsersView> gUsersView;
zt::com::ComPtr<IPrintersView> gPrintersView;
zt::com::ComPtr<IDevicesView> gDevicesView;

void ReleaseKeptViews() {
  gServersView.Reset();
  gServersViewValid = false;
  gGatewayAddressesView.Reset();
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
