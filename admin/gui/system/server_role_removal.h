// The removal of everything a server holds in one of its roles, before the
// role is taken from it: every user, printer or device its collection lists.
#ifndef ZT_ADMIN_GUI_SYSTEM_SERVER_ROLE_REMOVAL_H
#define ZT_ADMIN_GUI_SYSTEM_SERVER_ROLE_REMOVAL_H

#include "admin/model/interfaces/server_interfaces.h"

namespace zt::admin::gui {

// Each removes every object of the server's collection through its Remove,
// reporting a failure (Retry repeats the failed step); false when the
// administrator ended it, with the removals already done kept.
bool RemoveAllUsers(IServer* server);
bool RemoveAllPrinters(IServer* server);
bool RemoveAllDevices(IServer* server);

}  // namespace zt::admin::gui

#endif
