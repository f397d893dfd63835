/*
 * Defines the Info() member tables of IMembers and IMembersView from their lists.
 */
#include "admin/model/interfaces/member_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IMembers, "IMembers Interface", ZT_IMEMBERS_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IMembersView, "IMembersView Interface", ZT_IMEMBERSVIEW_MEMBERS)
