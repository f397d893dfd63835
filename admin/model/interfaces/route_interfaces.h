// IRoute, IRoutes and IRoutesView: one inbound route of the master, the
// collection of all routes and its view, in slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_ROUTE_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_ROUTE_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/interface_table.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/dispatch.h"

struct IRoute;
// Routes are looked up by a string key, and there is no count or numeric index as in IProcesses. A
// client that wants all of them goes through CreateView or _NewEnum.
struct IRoutes;
struct IRoutesView;

// clang-format off
#define ZT_IROUTES_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(method, 2, Add, 0, "Adds/Updates a route", (IRoute* Route)) \
  X(method, 3, Remove, 0, "Removes a route", (IRoute* Route)) \
  X(propget, 4, Item, 0, "Gets a route", (BSTR Key, IRoute** pVal)) \
  X(propget, 5, CreateView, 0, "Gets a view of all routes", (IRoutesView** pVal))

// A property that can be read and written takes two rows with one DISPID, told apart by the kind
// of access. Row numbers and DISPIDs therefore drift apart: RouteName is row 4 with DISPID 4,
// Comment fills rows 5 and 6 with DISPID 5, and the MatchExtension getter is row 7 with DISPID 6.
// User, Group and PollServer are objects and use propputref, the form behind a Set assignment in
// Visual Basic, while plain values use propput. RouteName and IsNew have no put row.
#define ZT_IROUTE_MEMBERS(X) \
  X(method, 1, Load, zt::com::kMemberHidden, nullptr, (BSTR Key, IAdministrator* pAdm)) \
  X(method, 2, Save, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(method, 3, Delete, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 4, RouteName, 0, "The name of the route", (BSTR* pVal)) \
  X(propget, 5, Comment, 0, "The description of the route", (BSTR* pVal)) \
  X(propput, 5, Comment, 0, "The description of the route", (BSTR newVal)) \
  X(propget, 6, MatchExtension, 0, "The dialed extension number to match", (BSTR* pVal)) \
  X(propput, 6, MatchExtension, 0, "The dialed extension number to match", (BSTR newVal)) \
  X(propget, 7, MatchTSI, 0, "The TSI of the sender to match", (BSTR* pVal)) \
  X(propput, 7, MatchTSI, 0, "The TSI of the sender to match", (BSTR newVal)) \
  X(propget, 8, User, 0, "The user to route to", (IUser** pVal)) \
  X(propputref, 8, User, 0, "The user to route to", (IUser* newVal)) \
  X(propget, 9, Group, 0, "The group to route to", (IGroup** pVal)) \
  X(propputref, 9, Group, 0, "The group to route to", (IGroup* newVal)) \
  X(propget, 10, IsNew, 0, "TRUE if it is a new route", (LONG* pVal)) \
  X(propget, 11, PollServer, 0, "The user server providing a poll document", (IServer** pVal)) \
  X(propputref, 11, PollServer, 0, "The user server providing a poll document", (IServer* newVal)) \
  X(propget, 12, PollDocument, 0, "The faxid of a poll document", (LONG* pVal)) \
  X(propput, 12, PollDocument, 0, "The faxid of a poll document", (LONG newVal))

// Clone has DISPID 6 here but 2 in IProcessesView and IServersView. The views look alike without
// sharing a layout, so a pointer to one cannot stand in for another, and rows must not be
// reordered to make them match.
#define ZT_IROUTESVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IRoutes* pRoutes)) \
  X(propget, 2, GetFirst, 0, "Gets the first route", (IRoute** pVal)) \
  X(propget, 3, GetLast, 0, "Gets the last route", (IRoute** pVal)) \
  X(propget, 4, GetNext, 0, "Gets the next route", (IRoute** pVal)) \
  X(propget, 5, GetPrevious, 0, "Gets the previous route", (IRoute** pVal)) \
  X(method, 6, Clone, zt::com::kMemberHidden, nullptr, (IRoutesView** ppView))
// clang-format on

ZT_COM_DUAL_INTERFACE(IRoutes, IDispatch, ZT_IROUTES_MEMBERS)
ZT_COM_DUAL_INTERFACE(IRoute, IDispatch, ZT_IROUTE_MEMBERS)
ZT_COM_DUAL_INTERFACE(IRoutesView, IDispatch, ZT_IROUTESVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IRoutes, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IRoute, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IRoutesView, IDispatch)

#endif
