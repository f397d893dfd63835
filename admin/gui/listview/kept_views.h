// The views (cursors) the tree and the list keep between fills. A view with
// a validity flag is used again until whoever changes its collection clears
// the flag; the others hold nothing while no view is open, and the list's
// column set-up drops its kind's view so that the next fill starts anew.
#ifndef ZT_ADMIN_GUI_LISTVIEW_KEPT_VIEWS_H
#define ZT_ADMIN_GUI_LISTVIEW_KEPT_VIEWS_H

#include "admin/model/interfaces/device_interfaces.h"
#include "admin/model/interfaces/event_interfaces.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/interfaces/number_mapping_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/process_interfaces.h"
#include "admin/model/interfaces/route_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/com/interfaces.h"

namespace zt::admin::gui {

extern zt::com::ComPtr<IGroupsView> gGroupsView;
extern bool gGroupsViewValid;
extern zt::com::ComPtr<IRoutesView> gRoutesView;
extern bool gRoutesViewValid;
extern zt::com::ComPtr<INumberMappingsView> gNumberMappingsView;
extern bool gNumberMappingsViewValid;
extern zt::com::ComPtr<IGatewayAddressesView> gGatewayAddressesView;
extern bool gGatewayAddressesViewValid;
extern zt::com::ComPtr<IZonesView> gZonesView;
extern zt::com::ComPtr<IRatesView> gRatesView;
extern zt::com::ComPtr<IDestinationsView> gDestinationsView;
extern zt::com::ComPtr<IGatewayUsersView> gGatewayUsersView;
extern zt::com::ComPtr<IEventsView> gEventsView;
extern zt::com::ComPtr<IProcessesView> gProcessesView;
extern zt::com::ComPtr<IUsersView> gUsersView;
extern zt::com::ComPtr<IPrintersView> gPrintersView;
extern zt::com::ComPtr<IDevicesView> gDevicesView;

// View Refresh: the groups, routes, number mappings and servers are read
// anew at their next fill (the gateway addresses are fixed).
void InvalidateInstallationViews();

// Drops every kept view, the shared servers view too, as a logoff leaves
// none valid.
void ReleaseKeptViews();

}  // namespace zt::admin::gui

#endif
