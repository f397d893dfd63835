// The rows of the installation-wide nodes: the root's overview of the
// collections, every server, gateway address, group, route and number
// mapping in one call from views kept while they are valid, and the gateway
// users of one address in batches.
#include <string>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/list_view.h"

namespace zt::admin::gui {
namespace {

using zt::com::ComPtr;

// The root's rows: the Keys of the collection nodes under it, so that
// opening one selects that node. Least-cost routing has none.
constexpr const char* kOverviewRows[] = {"Groups", "Routes", "NumberMappings", "Gateways", "Servers"};

// A whole collection: its view is built only while the flag says the
// collection may have changed, and walked from its first object every time.
// ItemsToLoad does not apply.
template <class Collection, class View, class Item>
void FillWhole(ListFill& fill, ComPtr<View>& kept, bool& valid, HRESULT (IAdministrator::*collection_of)(Collection**),
               const std::function<ListRow(Item*)>& row_of) {
  if (!valid) {
    Step([&] {
      kept = Object<View>(Object<Collection>(&Root(), collection_of).Get(), &Collection::get_CreateView);
      valid = true;
    });
  }
  ComPtr<Item> item;
  Step([&] { item = Object<Item>(kept.Get(), &View::get_GetFirst); });
  while (item) {
    Step([&] { AppendRow(fill.List(), row_of(item.Get())); });
    Step([&] { item = Object<Item>(kept.Get(), &View::get_GetNext); });
  }
  fill.SetEnd(kNoMoreItems);
}

ListRow ServerRow(IServer* server) {
  const std::string host = HostNameOf(server);
  return {host,
          host,
          {TextProperty(server, &IServer::get_Comment), YesNoLabel(Value<LONG>(server, &IServer::get_IsRemote)),
           YesNoLabel(Value<LONG>(server, &IServer::get_IsUserServer)),
           YesNoLabel(Value<LONG>(server, &IServer::get_IsPrinterServer)),
           YesNoLabel(Value<LONG>(server, &IServer::get_IsDeviceServer))},
          host,
          "Server"};
}

ListRow GatewayAddressRow(IGatewayAddress* address) {
  const std::string type = TextProperty(address, &IGatewayAddress::get_Address);
  return {type, type, {TextProperty(address, &IGatewayAddress::get_Comment)}, {}, "Gateway"};
}

ListRow GroupRow(IGroup* group) {
  return {{}, TextProperty(group, &IGroup::get_GroupName), {TextProperty(group, &IGroup::get_Comment)}, {}, "Group"};
}

ListRow RouteRow(IRoute* route) {
  return {{},
          TextProperty(route, &IRoute::get_RouteName),
          {TextProperty(route, &IRoute::get_Comment), TextProperty(route, &IRoute::get_MatchExtension),
           TextProperty(route, &IRoute::get_MatchTSI)},
          {},
          "Route"};
}

ListRow NumberMappingRow(INumberMapping* mapping) {
  return {{},
          TextProperty(mapping, &INumberMapping::get_Match),
          {TextProperty(mapping, &INumberMapping::get_Replace)},
          {},
          "NumberMapping"};
}

}  // namespace

void FillOverview(ListFill& fill) {
  for (const char* kind : kOverviewRows) Step([&] { AppendRow(fill.List(), {kind, Label(kind), {}, {}, kind}); });
  fill.SetEnd(kNoMoreItems);
}

void FillServers(ListFill& fill) {
  // Sorted before any row is added: host names in ascending order whatever
  // order the view gives.
  Step([&] {
    fill.List().SortKey(0);
    fill.List().SortOrder(zt::ui::lvwAscending);
    fill.List().Sorted(true);
  });
  FillWhole<IServers, IServersView, IServer>(fill, gServersView, gServersViewValid, &IAdministrator::get_Servers,
                                              ServerRow);
  // The list orders what it holds when told to sort, not each row added.
  Step([&] { fill.List().Sorted(true); });
}

void FillGatewayAddresses(ListFill& fill) {
  FillWhole<IGatewayAddresses, IGatewayAddressesView, IGatewayAddress>(
      fill, gGatewayAddressesView, gGatewayAddressesViewValid, &IAdministrator::get_GatewayAddresses, GatewayAddressRow);
}

void FillGroups(ListFill& fill) {
  FillWhole<IGroups, IGroupsView, IGroup>(fill, gGroupsView, gGroupsViewValid, &IAdministrator::get_Groups, GroupRow);
}

void FillRoutes(ListFill& fill) {
  FillWhole<IRoutes, IRoutesView, IRoute>(fill, gRoutesView, gRoutesViewValid, &IAdministrator::get_Routes, RouteRow);
}

void FillNumberMappings(ListFill& fill) {
  FillWhole<INumberMappings, INumberMappingsView, INumberMapping>(
      fill, gNumberMappingsView, gNumberMappingsViewValid, &IAdministrator::get_NumberMappings, NumberMappingRow);
}

void FillGatewayUsers(ListFill& fill) {
  // Looked up at every call; the batch goes on in the view of the first.
  const std::string type = fill.NodeText(0);
  ComPtr<IGatewayAddress> address;
  Step([&] {
    address.Reset();
    ComPtr<IGatewayAddresses> addresses = Object<IGatewayAddresses>(&Root(), &IAdministrator::get_GatewayAddresses);
    OwnedBstr key(BstrFromUtf8(type));
    zt::ui::CheckHresult(addresses->get_Item(key.b, address.Put()));
  });
  // An address that has gone can never add a row: the list has ended, so
  // that the loader control does not ask again and again.
  if (!address) return fill.SetEnd(kNoMoreItems);
  const std::string shown = StepValue<std::string>([&] { return TextProperty(address.Get(), &IGatewayAddress::get_Address); });
  FillBatch<IGatewayUsersView, IGatewayUser>(
      fill, gGatewayUsersView,
      [&] {
        return Object<IGatewayUsersView>(
            Object<IGatewayUsers>(address.Get(), &IGatewayAddress::get_GatewayUsers).Get(), &IGatewayUsers::get_CreateView);
      },
      &IGatewayUsersView::get_GetFirst, &IGatewayUsersView::get_GetNext, [&](IGatewayUser* user) {
        const std::string mail = TextProperty(user, &IGatewayUser::get_MailAddress);
        AppendRow(fill.List(),
                  {shown + "Gateways" + mail, mail, {TextProperty(user, &IGatewayUser::get_MatchExtension)}, shown,
                   "GatewayUser"});
        return true;
      });
}

}  // namespace zt::admin::gui
