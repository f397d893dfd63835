// IAdministrator, the root's dual interface, in slot order with its fixed
// (not consecutive) DISPIDs. The administration program binds to it early,
// so neither the order nor the DISPIDs may change.
#ifndef ZT_ADMIN_MODEL_INTERFACES_ADMINISTRATOR_INTERFACE_H
#define ZT_ADMIN_MODEL_INTERFACES_ADMINISTRATOR_INTERFACE_H

#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/pending_interfaces.h"
#include "admin/model/interfaces/interface_table.h"
#include "platform/com/dispatch.h"

// Forward declarations are enough for this and the types below, because the member list names them
// just as pointers in method signatures. An object property added to the list needs its type
// declared ahead of the interface too, or the signature does not compile. Groups, DISPID 11, has a
// get and no put, so clients cannot replace the collection.
struct IGroups;
// Routes, DISPID 12, follows Groups in slot as well as in number: they take slots 19 and 20,
// counted from 0 with the seven of IUnknown and IDispatch first.
struct IRoutes;
// Servers has DISPID 8 but slot 16: seven inherited slots, then nine entries before it, as
// HostName and Password take two each. A get and its put share one DISPID, yet each has a slot of
// its own, so an entry inserted in the middle would shift all those after it.
struct IServers;
// Handed out through an IDeviceTypes** parameter: by the COM rule the caller receives a counted
// reference and has to release it. The same goes for the other object properties.
struct IDeviceTypes;
// The one object type here that clients also assign. ReceiveCopyUser and SendCopyUser, DISPIDs 21
// and 22, pair propget with propputref instead of propput, so an automation client assigns the
// object itself and not its default value; in VBScript that takes Set.
struct IUser;
// NumberMappings is DISPID 23 and the next entry, Label, is 25. The list has no member 24, and the
// gap has to stay: closing it would renumber members that clients call by DISPID.
struct INumberMappings;
// Reached through the LCR property, DISPID 36. DisableLeastCostRouting, DISPID 30, is a separate
// LONG on the root and does not go through this object.
struct ILCR;
struct IGatewayAddresses;

// clang-format off
#define ZT_IADMINISTRATOR_MEMBERS(X) \
  X(propget, 1, HostName, 0, "The name of the master server", (BSTR* pVal)) \
  X(propput, 1, HostName, 0, "The name of the master server", (BSTR newVal)) \
  X(propget, 2, Password, 0, "The password of the FAX server administrator", (BSTR* pVal)) \
  X(propput, 2, Password, 0, "The password of the FAX server administrator", (BSTR newVal)) \
  X(method, 3, LogOn, 0, "Logon to the FAX server", ()) \
  X(method, 4, LogOff, 0, "Logoff from the FAX server", ()) \
  X(method, 5, ChangePassword, 0, "Changes the administrator password", (BSTR NewVal)) \
  X(method, 6, CheckValid, zt::com::kMemberHidden, nullptr, ()) \
  X(method, 7, GetClient, zt::com::kMemberHidden, nullptr, (LONG* pClient)) \
  X(propget, 8, Servers, 0, "The servers", (IServers** pVal)) \
  X(propget, 9, DeviceTypes, 0, "Gets access to the device types", (IDeviceTypes** pVal)) \
  X(propget, 10, GetUniqueID, 0, "Gets a unique identifier", (BSTR* pVal)) \
  X(propget, 11, Groups, 0, "The user groups", (IGroups** pVal)) \
  X(propget, 12, Routes, 0, "The inbound routes", (IRoutes** pVal)) \
  X(propget, 13, LockUser, 0, "If TRUE changing of the user name is not allowed within the printer filters", (LONG* pVal)) \
  X(propput, 13, LockUser, 0, "If TRUE changing of the user name is not allowed within the printer filters", (LONG newVal)) \
  X(propget, 14, MapErrorToBusy, 0, "Maps error state to count busy states", (LONG* pVal)) \
  X(propput, 14, MapErrorToBusy, 0, "Maps error state to count busy states", (LONG newVal)) \
  X(propget, 15, JournalBlockSize, 0, "The number of journal entries read in one request by the clients", (LONG* pVal)) \
  X(propput, 15, JournalBlockSize, 0, "The number of journal entries read in one request by the clients", (LONG newVal)) \
  X(propget, 16, LogoID, 0, "The short id of the fax installation. Also the name of the fax super user.", (BSTR* pVal)) \
  X(propget, 17, LogoString, 0, "The prosa form of LogoID", (BSTR* pVal)) \
  X(propget, 18, LoginIdleTimeout, 0, "The time in hours after a idle login will be logged out. 0 means no timeout.", (LONG* pVal)) \
  X(propput, 18, LoginIdleTimeout, 0, "The time in hours after a idle login will be logged out. 0 means no timeout.", (LONG newVal)) \
  X(propget, 19, MailLanguageIdentifier, 0, "The LANGUAGE_IDENTIFIER for the mail notifications the server sends", (BSTR* pVal)) \
  X(propput, 19, MailLanguageIdentifier, 0, "The LANGUAGE_IDENTIFIER for the mail notifications the server sends", (BSTR newVal)) \
  X(propget, 20, AddressbookBlockSize, 0, "The number of addressbook entries the clients read in one request", (LONG* pVal)) \
  X(propput, 20, AddressbookBlockSize, 0, "The number of addressbook entries the clients read in one request", (LONG newVal)) \
  X(propget, 21, ReceiveCopyUser, 0, "If set a user which gets a automatic copy of received documents", (IUser** pVal)) \
  X(propputref, 21, ReceiveCopyUser, 0, "If set a user which gets a automatic copy of received documents", (IUser* newVal)) \
  X(propget, 22, SendCopyUser, 0, "If set a user which gets a automatic copy of sended or failed documents", (IUser** pVal)) \
  X(propputref, 22, SendCopyUser, 0, "If set a user which gets a automatic copy of sended or failed documents", (IUser* newVal)) \
  X(propget, 23, NumberMappings, 0, "The number mappings", (INumberMappings** pVal)) \
  X(propget, 25, Label, 0, "Gets a localized label", (BSTR Label, BSTR* pVal)) \
  X(propget, 26, Version, 0, "The version of the database", (LONG* pVal)) \
  X(propget, 27, RpcOffset, 0, "The ZENTRARPCOFFSET to use. Must be set before LogOn", (LONG* pVal)) \
  X(propput, 27, RpcOffset, 0, "The ZENTRARPCOFFSET to use. Must be set before LogOn", (LONG newVal)) \
  X(propget, 28, ServerTimeout, 0, "The number of seconds to wait for a server", (SHORT* pVal)) \
  X(propput, 28, ServerTimeout, 0, "The number of seconds to wait for a server", (SHORT newVal)) \
  X(method, 29, CheckOnline, zt::com::kMemberHidden, nullptr, (BSTR Host, ULONG Program, ULONG Version)) \
  X(propget, 30, DisableLeastCostRouting, 0, "As the name says", (LONG* pVal)) \
  X(propput, 30, DisableLeastCostRouting, 0, "As the name says", (LONG newVal)) \
  X(propget, 31, CompatLow, 0, "The lowest RPC version supported by this installation", (LONG* pVal)) \
  X(propget, 32, CompatHigh, 0, "The highest RPC version supported by this installation", (LONG* pVal)) \
  X(propget, 33, GatewayAddresses, 0, "The known gateway addresses", (IGatewayAddresses** pVal)) \
  X(propput, 34, RegExpPattern, 0, "Sets the pattern for regular expression compares by RegExpCompare", (BSTR newVal)) \
  X(propget, 35, RegExpCompare, 0, "Compares Value against the regular expression of RegExpPattern", (BSTR Value, LONG* pVal)) \
  X(propget, 36, LCR, 0, "property LCR", (ILCR** pVal)) \
  X(propget, 37, Config, 0, "Access to vovor config variables", (BSTR Name, BSTR* pVal)) \
  X(propput, 37, Config, 0, "Access to vovor config variables", (BSTR Name, BSTR newVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(IAdministrator, IDispatch, ZT_IADMINISTRATOR_MEMBERS)
ZT_ADMIN_INTERFACE_TRAITS(IAdministrator, IDispatch)

#endif
