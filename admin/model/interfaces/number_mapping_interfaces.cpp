/*
 * Defines Info() for the three number mapping interfaces, each returning a static table built from
 * its member list.
 */
#include "admin/model/interfaces/number_mapping_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(INumberMappings, "INumberMappings Interface", ZT_INUMBERMAPPINGS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(INumberMapping, "INumberMapping Interface", ZT_INUMBERMAPPING_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(INumberMappingsView, "INumberMappingsView Interface", ZT_INUMBERMAPPINGSVIEW_MEMBERS)
