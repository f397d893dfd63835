/*
 * Builds the interface tables of the three route interfaces from their shared member lists.
 */
#include "admin/model/interfaces/route_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IRoutes, "IRoutes Interface", ZT_IROUTES_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IRoute, "IRoute Interface", ZT_IROUTE_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IRoutesView, "IRoutesView Interface", ZT_IROUTESVIEW_MEMBERS)
