// IMembers and IMembersView: the members of one group (users of any server)
// and their view, in slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_MEMBER_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_MEMBER_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/interface_table.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/dispatch.h"

// Describes which users belong to a group. There is no separate member type: Add and Remove take
// an IUser, and the view returns IUser objects. IMembers has no Item or Count, so clients reach
// the members through CreateView or by enumeration. The group header that this one includes only
// declares IMembers, which is what breaks the cycle between the two.
struct IMembers;
struct IMembersView;

// clang-format off
#define ZT_IMEMBERS_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Add, 0, "Adds/Updates a user", (IUser* User)) \
  X(method, 2, Remove, 0, "Removes a user", (IUser* User)) \
  X(propget, 3, CreateView, 0, "Gets a view of all group members", (IMembersView** pVal)) \
  X(method, 4, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IGroup* pGroup))

// Create takes the IGroup and not the IMembers collection, unlike IGroupsView, whose Create takes
// the IGroups it shows. Stepping uses a position kept by the view, since GetNext and GetPrevious
// have no argument for it.
#define ZT_IMEMBERSVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IGroup* pGroup)) \
  X(method, 2, Clone, zt::com::kMemberHidden, nullptr, (IMembersView** ppView)) \
  X(propget, 3, GetFirst, 0, "Gets the first group member", (IUser** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last group member", (IUser** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next group member", (IUser** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous group member", (IUser** pVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(IMembers, IDispatch, ZT_IMEMBERS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IMembersView, IDispatch, ZT_IMEMBERSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IMembers, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IMembersView, IDispatch)

#endif
