/*
 * Defines the static Info() member tables of the three group interfaces; member_interfaces.h
 * supplies IMembers, which IGroup returns.
 */
#include "admin/model/interfaces/group_interfaces.h"

#include "admin/model/interfaces/member_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IGroup, "IGroup Interface", ZT_IGROUP_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IGroups, "IGroups Interface", ZT_IGROUPS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IGroupsView, "IGroupsView Interface", ZT_IGROUPSVIEW_MEMBERS)
