// The member tables name the child collections' interfaces, so this file
// sees each of them in full (from its class's header once it has one).
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"

#include "admin/model/interfaces/device_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IServer, "IServer Interface", ZT_ISERVER_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IServers, "IServers Interface", ZT_ISERVERS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IServersView, "IServersView Interface", ZT_ISERVERSVIEW_MEMBERS)
