// The classes this library serves, by their row of the class table. A row
// without an entry here is registered like the others and refuses creation
// with CLASS_E_CLASSNOTAVAILABLE until its class is written.
#ifndef ZT_ADMIN_MODEL_ZENTRAAX_SERVED_CLASSES_H
#define ZT_ADMIN_MODEL_ZENTRAAX_SERVED_CLASSES_H

#include "admin/model/devices/device.h"
#include "admin/model/devices/device_types.h"
#include "admin/model/devices/devices.h"
#include "admin/model/events/event.h"
#include "admin/model/events/events.h"
#include "admin/model/gateways/gateway_addresses.h"
#include "admin/model/gateways/gateway_users.h"
#include "admin/model/groups/group.h"
#include "admin/model/groups/groups.h"
#include "admin/model/groups/members.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/mappings/number_mappings.h"
#include "admin/model/lcr/destinations.h"
#include "admin/model/lcr/lcr.h"
#include "admin/model/lcr/rates.h"
#include "admin/model/printers/printer.h"
#include "admin/model/printers/printers.h"
#include "admin/model/processes/process.h"
#include "admin/model/processes/processes.h"
#include "admin/model/root/administrator.h"
#include "admin/model/routes/route.h"
#include "admin/model/routes/routes.h"
#include "admin/model/servers/server.h"
#include "admin/model/servers/servers.h"
#include "admin/model/users/user.h"
#include "admin/model/users/user_configs.h"
#include "admin/model/users/users.h"

namespace zt::admin {

// The default for every row: void is the mark CreateClass tests to refuse creation. A row
// forgotten below therefore still compiles and fails only when a client tries to create the class.
template <CoClassId Id>
struct Served {
  using type = void;
};

// The one argument names both the CoClassId enumerator and the C++ class, so the two must be
// spelled alike: ZT_ADMIN_SERVES(Users) makes Served<CoClassId::Users>::type the class Users. The
// semicolon is part of the macro, which is why the lines below have none.
#define ZT_ADMIN_SERVES(cls) \
  template <>                \
  struct Served<CoClassId::cls> { using type = cls; };

// To serve another class, include its header above and add a line here; the class needs a static
// CreateInstance that accepts the outer object, the interface id, the out pointer and the row's
// aggregatable value. The order of these lines does not matter, since creation functions are
// placed by coclasses.def. A name listed twice, or one without an enumerator, stops the build.
ZT_ADMIN_SERVES(Administrator)
ZT_ADMIN_SERVES(Groups)
ZT_ADMIN_SERVES(GroupsView)
ZT_ADMIN_SERVES(Group)
ZT_ADMIN_SERVES(Members)
ZT_ADMIN_SERVES(MembersView)
ZT_ADMIN_SERVES(Routes)
ZT_ADMIN_SERVES(Route)
ZT_ADMIN_SERVES(RoutesView)
ZT_ADMIN_SERVES(Servers)
ZT_ADMIN_SERVES(Server)
ZT_ADMIN_SERVES(ServersView)
ZT_ADMIN_SERVES(DeviceTypes)
ZT_ADMIN_SERVES(DeviceType)
ZT_ADMIN_SERVES(DeviceTypesView)
ZT_ADMIN_SERVES(Events)
ZT_ADMIN_SERVES(Event)
ZT_ADMIN_SERVES(EventsView)
ZT_ADMIN_SERVES(Processes)
ZT_ADMIN_SERVES(Process)
ZT_ADMIN_SERVES(ProcessesView)
ZT_ADMIN_SERVES(Printers)
ZT_ADMIN_SERVES(Printer)
ZT_ADMIN_SERVES(PrintersView)
ZT_ADMIN_SERVES(Devices)
ZT_ADMIN_SERVES(Device)
ZT_ADMIN_SERVES(DevicesView)
ZT_ADMIN_SERVES(Users)
ZT_ADMIN_SERVES(User)
ZT_ADMIN_SERVES(UsersView)
ZT_ADMIN_SERVES(UserConfigs)
ZT_ADMIN_SERVES(UserConfig)
ZT_ADMIN_SERVES(UserConfigsView)
ZT_ADMIN_SERVES(NumberMappings)
ZT_ADMIN_SERVES(NumberMapping)
ZT_ADMIN_SERVES(NumberMappingsView)
ZT_ADMIN_SERVES(LCR)
ZT_ADMIN_SERVES(Zones)
ZT_ADMIN_SERVES(Zone)
ZT_ADMIN_SERVES(ZonesView)
ZT_ADMIN_SERVES(Rates)
ZT_ADMIN_SERVES(Rate)
ZT_ADMIN_SERVES(RatesView)
ZT_ADMIN_SERVES(Destinations)
ZT_ADMIN_SERVES(Destination)
ZT_ADMIN_SERVES(DestinationsView)
ZT_ADMIN_SERVES(GatewayAddresses)
ZT_ADMIN_SERVES(GatewayAddress)
ZT_ADMIN_SERVES(GatewayAddressesView)
ZT_ADMIN_SERVES(GatewayUsers)
ZT_ADMIN_SERVES(GatewayUser)
ZT_ADMIN_SERVES(GatewayUsersView)

#undef ZT_ADMIN_SERVES

}  // namespace zt::admin

#endif
