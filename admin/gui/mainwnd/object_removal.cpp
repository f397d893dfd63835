// RemoveObject: the object of a kind looked up in the object model, refused
// when it is not on the server, removed, the least-cost-routing table or
// the number mappings written back, and the kept view marked stale.
#include "admin/gui/listview/kept_views.h"
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/mainwnd/model_lookup.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/ansi.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// The removal of a kind ended early: the object is not there (no message).
struct Refused {};

// The result of a step that looks an object up: Nothing or a new object
// refuses the removal.
template <class T>
void Require(const ComPtr<T>& object) {
  if (!IsStored(object)) throw Refused{};
}

// Saves a table whose removal changed it in memory only. A failed save is
// reported: Retry saves again; any other answer runs `put_back`, so that
// the table in memory holds the object again and no later save removes it
// unasked, and refuses the removal.
template <class T>
void SaveOrPutBack(T* table, const std::function<void()>& put_back) {
  bool saved = false;
  RunTrapped([&] {
    Step([&] { CheckHresult(table->Save()); });
    saved = true;
  });
  if (saved) return;
  RunTrapped([&] { Step(put_back); });
  throw Refused{};
}

// The rate or destination index within its zone, or the zone's own.
std::int32_t IndexOf(const std::string& text) { return CLng(text); }

// The removal of a rate or a destination from its zone: the zone put back
// into the table and the whole table saved.
template <class Items, class Item, class Index>
void RemoveFromZone(ILCR* lcr, IZones* zones, IZone* zone, Items* items, Index index,
                    HRESULT (Items::*item_of)(Index, Item**)) {
  ComPtr<Item> object;
  Step([&] { CheckHresult((items->*item_of)(index, object.Put())); });
  Require(object);
  ShowBusyPointer();
  Step([&] { CheckHresult(items->Remove(object.Get())); });
  Step([&] { CheckHresult(zones->Add(zone)); });
  // Put back as a new record: its old place is gone with the removal.
  SaveOrPutBack(lcr, [&] {
    CheckHresult(object->put_Index(-1));
    CheckHresult(items->Add(object.Get()));
    CheckHresult(zones->Add(zone));
  });
  ShowDefaultPointer();
}

}  // namespace

bool frmMain::RemoveObject(const std::string& host, const std::string& name, const std::string& kind) {
  bool removed = false;
  RunTrapped([&] {
    try {
      IAdministrator* root = gAdministrator.Get();
      if (kind == "Group") {
        auto groups = Collection(root, &IAdministrator::get_Groups);
        auto group = ItemByKey(groups.Get(), &IGroups::get_Item, name);
        Require(group);
        Step([&] { CheckHresult(groups->Remove(group.Get())); });
        gGroupsViewValid = false;
      } else if (kind == "Route") {
        auto routes = Collection(root, &IAdministrator::get_Routes);
        auto route = ItemByKey(routes.Get(), &IRoutes::get_Item, name);
        Require(route);
        Step([&] { CheckHresult(routes->Remove(route.Get())); });
        gRoutesViewValid = false;
      } else if (kind == "NumberMapping") {
        auto mappings = Collection(root, &IAdministrator::get_NumberMappings);
        auto mapping = ItemByKey(mappings.Get(), &INumberMappings::get_Item, name);
        Require(mapping);
        Step([&] { CheckHresult(mappings->Remove(mapping.Get())); });
        gNumberMappingsViewValid = false;
        SaveOrPutBack(mappings.Get(), [&] { CheckHresult(mappings->Add(mapping.Get())); });
      } else if (kind == "GatewayUser") {
        auto addresses = Collection(root, &IAdministrator::get_GatewayAddresses);
        auto address = ItemByKey(addresses.Get(), &IGatewayAddresses::get_Item, host);
        auto users = Collection(address.Get(), &IGatewayAddress::get_GatewayUsers);
        auto user = ItemByKey(users.Get(), &IGatewayUsers::get_Item, name);
        Require(user);
        Step([&] { CheckHresult(users->Remove(user.Get())); });
        gGatewayAddressesViewValid = false;
      } else if (kind == "Rate" || kind == "Destination" || kind == "Zone") {
        auto lcr = Collection(root, &IAdministrator::get_LCR);
        if (!lcr) throw Refused{};
        auto zones = Collection(lcr.Get(), &ILCR::get_Zones);
        ComPtr<IZone> zone;
        const std::string& zone_index = kind == "Zone" ? name : host;
        Step([&] { CheckHresult(zones->get_Item(CInt(zone_index), zone.Put())); });
        if (kind == "Zone") {
          Require(zone);
          ShowBusyPointer();
          Step([&] { CheckHresult(zones->Remove(zone.Get())); });
          SaveOrPutBack(lcr.Get(), [&] { CheckHresult(zones->Add(zone.Get())); });
          ShowDefaultPointer();
        } else if (kind == "Rate") {
          if (!zone) throw Refused{};
          auto rates = Collection(zone.Get(), &IZone::get_Rates);
          RemoveFromZone(lcr.Get(), zones.Get(), zone.Get(), rates.Get(), IndexOf(name), &IRates::get_Item);
        } else {
          if (!zone) throw Refused{};
          auto destinations = Collection(zone.Get(), &IZone::get_Destinations);
          INT count = 0;
          Step([&] { CheckHresult(destinations->get_Count(&count)); });
          // A zone keeps at least one destination.
          if (count < 2) throw Refused{};
          RemoveFromZone(lcr.Get(), zones.Get(), zone.Get(), destinations.Get(), IndexOf(name),
                         &IDestinations::get_Item);
        }
      } else if (kind == "Server" || kind == "User" || kind == "Printer" || kind == "Device") {
        auto servers = Collection(root, &IAdministrator::get_Servers);
        auto server = ItemByKey(servers.Get(), &IServers::get_Item, kind == "Server" ? name : host);
        Require(server);
        if (kind == "Server") {
          Step([&] { CheckHresult(servers->Remove(server.Get())); });
          gServersViewValid = false;
        } else if (kind == "User") {
          auto users = Collection(server.Get(), &IServer::get_Users);
          auto user = ItemByKey(users.Get(), &IUsers::get_Item, name);
          Require(user);
          Step([&] { CheckHresult(users->Remove(user.Get())); });
        } else if (kind == "Printer") {
          auto printers = Collection(server.Get(), &IServer::get_Printers);
          auto printer = ItemByKey(printers.Get(), &IPrinters::get_Item, name);
          Require(printer);
          Step([&] { CheckHresult(printers->Remove(printer.Get())); });
        } else {
          auto devices = Collection(server.Get(), &IServer::get_Devices);
          auto device = ItemByKey(devices.Get(), &IDevices::get_Item, name);
          Require(device);
          Step([&] { CheckHresult(devices->Remove(device.Get())); });
        }
      }
      removed = true;
    } catch (const Refused&) {
      ShowDefaultPointer();
    }
  });
  ShowDefaultPointer();
  return removed;
}

}  // namespace zt::admin::gui
