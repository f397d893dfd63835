/*
 * Builds the interface table of IAdministrator from the member list in its header, and includes
 * the full definitions of the object types which that header just declares.
 */
#include "admin/model/interfaces/administrator_interface.h"

#include "admin/model/interfaces/device_type_interfaces.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/number_mapping_interfaces.h"
#include "admin/model/interfaces/route_interfaces.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IAdministrator, "IAdministrator Interface", ZT_IADMINISTRATOR_MEMBERS)
