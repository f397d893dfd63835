/*
 * Expands the header's six member lists into interface tables, three for the gateway addresses and
 * three for the gateway users kept under each address, with a help text for each interface.
 */
#include "admin/model/interfaces/gateway_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IGatewayAddresses, "The gateway addresses", ZT_IGATEWAYADDRESSES_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IGatewayAddress, "A gateway address", ZT_IGATEWAYADDRESS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IGatewayAddressesView, "A view of all gateway addresses", ZT_IGATEWAYADDRESSESVIEW_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IGatewayUsers, "The gateway users", ZT_IGATEWAYUSERS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IGatewayUser, "The gateway user", ZT_IGATEWAYUSER_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IGatewayUsersView, "Gets a view of all gateway users", ZT_IGATEWAYUSERSVIEW_MEMBERS)
