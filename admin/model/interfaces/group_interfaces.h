// IGroup, IGroups and IGroupsView: a group, the collection of all groups and
// its view, in slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_GROUP_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_GROUP_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/pending_interfaces.h"
#include "admin/model/interfaces/interface_table.h"
#include "platform/com/dispatch.h"

// Describes groups to COM clients from member lists that are each written once and expanded twice:
// here into the interface's virtual methods, and in the source file into the rows IDispatch reads.
// A row's place in its list fixes its vtable slot, so inserting or reordering rows breaks callers
// bound to the old layout even when the DISPIDs stay the same. Control runs from IGroups, whose
// Item finds a group by string key, to IGroup and on to its Members, while CreateView leads to a
// view for stepping through the groups.
struct IGroup;
struct IGroupsView;
// Only declared here, because member_interfaces.h includes this header and the two could not
// include each other in full.
struct IMembers;

// clang-format off
#define ZT_IGROUP_MEMBERS(X) \
  X(propget, 1, GroupName, 0, "The name of the group", (BSTR* pVal)) \
  X(propget, 2, Comment, 0, "The decription of the group", (BSTR* pVal)) \
  X(propput, 2, Comment, 0, "The decription of the group", (BSTR newVal)) \
  X(method, 3, Load, zt::com::kMemberHidden, nullptr, (BSTR Key, IAdministrator* pAdm)) \
  X(method, 4, Save, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(method, 5, Delete, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 6, IsNew, 0, "TRUE if it is a new group", (LONG* pVal)) \
  X(propget, 7, Members, 0, "The members of the group", (IMembers** pVal))

// Item and CreateView are property gets, so late-bound clients read them like values although they
// return objects. _NewEnum has the last slot but the reserved DISPID_NEWENUM, the id that For Each
// style clients ask for.
#define ZT_IGROUPS_MEMBERS(X) \
  X(method, 1, Add, 0, "Adds/Updates a group", (IGroup* Group)) \
  X(method, 2, Remove, 0, "Removes a group", (IGroup* Group)) \
  X(propget, 3, Item, 0, "Gets a group", (BSTR Key, IGroup** pVal)) \
  X(propget, 4, CreateView, 0, "Gets a view of groups", (IGroupsView** pVal)) \
  X(method, 5, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))

// GetNext and GetPrevious take no position argument, so the position belongs to the view object
// and callers sharing one view also share its position.
#define ZT_IGROUPSVIEW_MEMBERS(X) \
  X(propget, 1, GetFirst, 0, "Gets the first group in the view", (IGroup** pVal)) \
  X(propget, 2, GetLast, 0, "Gets the last group in the view", (IGroup** pVal)) \
  X(propget, 3, GetNext, 0, "Gets the next group in the view", (IGroup** pVal)) \
  X(propget, 4, GetPrevious, 0, "Gets the previous group in the view", (IGroup** pVal)) \
  X(method, 5, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IGroups* pGroups)) \
  X(method, 6, Clone, zt::com::kMemberHidden, nullptr, (IGroupsView** ppView)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(IGroup, IDispatch, ZT_IGROUP_MEMBERS)
ZT_COM_DUAL_INTERFACE(IGroups, IDispatch, ZT_IGROUPS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IGroupsView, IDispatch, ZT_IGROUPSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IGroup, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IGroups, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IGroupsView, IDispatch)

#endif
