// IServer, IServers and IServersView: one server host with its roles, the
// collection of all servers and its view, in slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_SERVER_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_SERVER_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/event_interfaces.h"
#include "admin/model/interfaces/printer_interfaces.h"
#include "admin/model/interfaces/process_interfaces.h"
#include "admin/model/interfaces/interface_table.h"
#include "admin/model/interfaces/pending_interfaces.h"
#include "platform/com/dispatch.h"

// The three roles are separate flags with their own setters, so the interface lets one host hold
// several at once. Flags travel as LONG rather than VARIANT_BOOL, so a script receives a number,
// not a Boolean. HostName, IsNew, IsRemote, IsOffline and the two RPC version limits have no put
// row and cannot be assigned by a client. LCR::UpdateServers calls ReloadRouting on the servers
// one after the other.
struct IServer;
// Item finds a server by its string key, while Add and Remove take the server object itself, so a
// client that knows only the key has to fetch the object first.
struct IServers;
// LCR::UpdateServers shows how to walk this view: GetFirst, then GetNext, until a call fails or
// succeeds with a null server.
struct IServersView;
// The child collections of a server; each class's header declares it in full.
struct IPrinters;
// user_interfaces.h includes this header, so it cannot be included here without a circle. The
// Users getter only needs the name for its pointer type.
struct IUsers;
struct IDevices;
struct IEvents;
// process_interfaces.h declares this name too, and repeating a forward declaration is allowed. It
// matters when that header is opened first and leads here through its own includes: its guard then
// makes the include above empty.
struct IProcesses;

// clang-format off
#define ZT_ISERVER_MEMBERS(X) \
  X(propget, 1, IsUserServer, 0, "TRUE if it is a user (alpha) server", (LONG* pVal)) \
  X(propput, 1, IsUserServer, 0, "TRUE if it is a user (alpha) server", (LONG newVal)) \
  X(propget, 2, IsDeviceServer, 0, "TRUE if it is a device (theta) server", (LONG* pVal)) \
  X(propput, 2, IsDeviceServer, 0, "TRUE if it is a device (theta) server", (LONG newVal)) \
  X(propget, 3, IsPrinterServer, 0, "TRUE if it is a printer (pi) server", (LONG* pVal)) \
  X(propput, 3, IsPrinterServer, 0, "TRUE if it is a printer (pi) server", (LONG newVal)) \
  X(propget, 4, HostName, 0, "The hostname", (BSTR* pVal)) \
  X(propget, 5, Comment, 0, "The description of this server", (BSTR* pVal)) \
  X(propput, 5, Comment, 0, "The description of this server", (BSTR newVal)) \
  X(propget, 6, IsNew, 0, "TRUE if it is a new server", (LONG* pVal)) \
  X(propget, 7, NetType, 0, "The net type (rpc, rrpc)", (BSTR* pVal)) \
  X(propput, 7, NetType, 0, "The net type (rpc, rrpc)", (BSTR newVal)) \
  X(method, 8, Load, zt::com::kMemberHidden, nullptr, (BSTR Key, IAdministrator* pAdm, IServers* pServs)) \
  X(method, 9, Save, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IServers* pServs)) \
  X(method, 10, Delete, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IServers* pServs)) \
  X(propget, 11, Printers, 0, "Gets the printers connected to this server", (IPrinters** pVal)) \
  X(propget, 12, Users, 0, "Gets the users on this server", (IUsers** pVal)) \
  X(propget, 13, IsRemote, 0, "TRUE if this is a remote server", (LONG* pVal)) \
  X(propget, 14, Devices, 0, "The devices connected to this server", (IDevices** pVal)) \
  X(propget, 15, Events, 0, "The eventlog of the server", (IEvents** pVal)) \
  X(propget, 16, DebugLevel, 0, "What it says.", (SHORT* pVal)) \
  X(propput, 16, DebugLevel, 0, "What it says.", (SHORT newVal)) \
  X(propget, 17, DispatchCount, 0, "The number of documents procssed in one dispatch cycle", (LONG* pVal)) \
  X(propput, 17, DispatchCount, 0, "The number of documents procssed in one dispatch cycle", (LONG newVal)) \
  X(propget, 18, DispatchOff, 0, "Disables dispatching in the server", (LONG* pVal)) \
  X(propput, 18, DispatchOff, 0, "Disables dispatching in the server", (LONG newVal)) \
  X(propget, 19, SerializeSameNumber, 0, "If TRUE, documents will be sended one after the other to the same number, not parallel", (LONG* pVal)) \
  X(propput, 19, SerializeSameNumber, 0, "If TRUE, documents will be sended one after the other to the same number, not parallel", (LONG newVal)) \
  X(propget, 20, Processes, 0, "The processes running on the server", (IProcesses** pVal)) \
  X(propget, 21, IsOffline, 0, "TRUE if server is not reachable", (LONG* pVal)) \
  X(propget, 22, CompatLow, 0, "The lowest RPC version supported by this server", (LONG* pVal)) \
  X(propget, 23, CompatHigh, 0, "The highest RPC version supported by this server", (LONG* pVal)) \
  X(method, 24, Start, 0, "Start the server", ()) \
  X(method, 25, Stop, 0, "Stop the server", ()) \
  X(method, 26, ReloadRouting, 0, "Reload LCR Table", ())

// _NewEnum stands last here but first in the process and route lists. A For Each loop finds it by
// the reserved DISPID, so its place matters only to callers bound to the vtable, and for them it
// must stay where it is.
#define ZT_ISERVERS_MEMBERS(X) \
  X(method, 1, Add, 0, "Add/Update a server", (IServer* Server)) \
  X(method, 2, Remove, 0, "Remove a server", (IServer* Server)) \
  X(propget, 3, Item, 0, "Retrieve a server", (BSTR Key, IServer** pVal)) \
  X(method, 4, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 5, CreateView, 0, "Creates a ServersView object", (IServersView** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))

// Create and Clone come first, so GetFirst is row 3 with DISPID 3, whereas in IUsersView it is row
// 1 with DISPID 1. Code that binds late must look the numbers up for each view interface.
#define ZT_ISERVERSVIEW_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IServers* pServs)) \
  X(method, 2, Clone, zt::com::kMemberHidden, nullptr, (IServersView** ppNew)) \
  X(propget, 3, GetFirst, 0, "Gets the first server", (IServer** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last server", (IServer** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next server", (IServer** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous server", (IServer** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(IServer, IDispatch, ZT_ISERVER_MEMBERS)
ZT_COM_DUAL_INTERFACE(IServers, IDispatch, ZT_ISERVERS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IServersView, IDispatch, ZT_ISERVERSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IServer, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IServers, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IServersView, IDispatch)

#endif
