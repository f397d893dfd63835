// IGatewayAddresses, IGatewayAddress, IGatewayAddressesView, IGatewayUsers,
// IGatewayUser and IGatewayUsersView: the fixed gateway addresses and the
// gateway users the master keeps under each, in slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_GATEWAY_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_GATEWAY_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/interface_table.h"
#include "platform/com/dispatch.h"

// The root of a two-level walk: Item gives an address, its GatewayUsers gives a user collection,
// and Item there gives one user.
struct IGatewayAddresses;
// The link between the levels: users are reached only through their address, so the same mail
// address is looked up separately under each one.
struct IGatewayAddress;
// Walks the addresses in the collection passed to Create.
struct IGatewayAddressesView;
// Unlike the address collection, this one can be changed, through Add and Remove.
struct IGatewayUsers;
// Identified by an address and a mail address together, the two values that Load takes besides the
// administrator.
struct IGatewayUser;
// Covers the users of one address, not those of the whole system.
struct IGatewayUsersView;

// clang-format off
#define ZT_IGATEWAYADDRESSES_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 2, Item, 0, "Gets a GatewayAddress by name (e.g. SMTP)", (BSTR Key, IGatewayAddress** pVal)) \
  X(propget, 3, CreateView, 0, "Gets a view of all GatewayAddresses", (IGatewayAddressesView** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))

// There is no Load or Save here: the address type and the comment are handed over in Create, and
// afterwards both can only be read. The BSTR arguments stay the property of the caller, while a
// BSTR read back must be freed by the caller.
#define ZT_IGATEWAYADDRESS_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IGatewayAddresses* pAdrs, BSTR Addrtype, BSTR Comment)) \
  X(propget, 2, Address, 0, "The address type", (BSTR* pVal)) \
  X(propget, 3, Comment, 0, "The description of the gateway address", (BSTR* pVal)) \
  X(propget, 4, GatewayUsers, 0, "The gateway users of this address", (IGatewayUsers** pVal))

// Clone is DISPID 1 and Create 2, the reverse of IGatewayUsersView, and _NewEnum takes the first
// slot. Code for one view cannot be reused for the other by number or by slot.
#define ZT_IGATEWAYADDRESSESVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Clone, zt::com::kMemberHidden, nullptr, (IGatewayAddressesView** ppNew)) \
  X(method, 2, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IGatewayAddresses* pAdr)) \
  X(propget, 3, GetFirst, 0, "Gets the first gateway address in the view", (IGatewayAddress** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last gateway address in the view", (IGatewayAddress** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next gateway address in the view", (IGatewayAddress** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous gateway address in the view", (IGatewayAddress** pVal))

// Here _NewEnum is both restricted and hidden, so the two flags are joined with a bitwise or. Item
// is keyed by mail address, the same value that IGatewayUser.MailAddress returns.
#define ZT_IGATEWAYUSERS_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted | zt::com::kMemberHidden, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IGatewayAddress* pAdr)) \
  X(method, 2, Add, 0, "Adds/updates a gateway user", (IGatewayUser* User)) \
  X(propget, 3, Item, 0, "Gets a gateway user by mail address", (BSTR Key, IGatewayUser** pVal)) \
  X(method, 4, Remove, 0, "Removes a gateway user", (IGatewayUser* User)) \
  X(propget, 5, CreateView, 0, "Gets a view of all gateway users", (IGatewayUsersView** pVal))

// MatchExtension is the only property with a setter. The mail address is the key and is fixed by
// Load, so giving a user another address means adding a new entry and removing the old one.
#define ZT_IGATEWAYUSER_MEMBERS(X) \
  X(method, 1, Load, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IGatewayAddress* pAdr, BSTR MailAdr)) \
  X(method, 2, Save, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(method, 3, Delete, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 4, MailAddress, 0, "The mail address of the user", (BSTR* pVal)) \
  X(propget, 5, MatchExtension, 0, "The extension (route) of the user", (BSTR* pVal)) \
  X(propput, 5, MatchExtension, 0, "The extension (route) of the user", (BSTR newVal)) \
  X(propget, 6, IsNew, 0, "True if this is a new entry", (LONG* pVal))

// Create takes the gateway address itself and not the IGatewayUsers collection, whereas
// IGatewayAddressesView is given its collection. GetFirst, GetLast, GetNext and GetPrevious do
// share DISPIDs 3 to 6 with that view and with IEventsView.
#define ZT_IGATEWAYUSERSVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted | zt::com::kMemberHidden, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IGatewayAddress* pAdr)) \
  X(method, 2, Clone, zt::com::kMemberHidden, nullptr, (IGatewayUsersView** ppNew)) \
  X(propget, 3, GetFirst, 0, "Gets the first gateway user", (IGatewayUser** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last gateway user", (IGatewayUser** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next gateway user", (IGatewayUser** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous gateway user", (IGatewayUser** pVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(IGatewayAddresses, IDispatch, ZT_IGATEWAYADDRESSES_MEMBERS)
ZT_COM_DUAL_INTERFACE(IGatewayAddress, IDispatch, ZT_IGATEWAYADDRESS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IGatewayAddressesView, IDispatch, ZT_IGATEWAYADDRESSESVIEW_MEMBERS)
ZT_COM_DUAL_INTERFACE(IGatewayUsers, IDispatch, ZT_IGATEWAYUSERS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IGatewayUser, IDispatch, ZT_IGATEWAYUSER_MEMBERS)
ZT_COM_DUAL_INTERFACE(IGatewayUsersView, IDispatch, ZT_IGATEWAYUSERSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IGatewayAddresses, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IGatewayAddress, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IGatewayAddressesView, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IGatewayUsers, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IGatewayUser, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IGatewayUsersView, IDispatch)

#endif
