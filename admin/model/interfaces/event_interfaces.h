// IEvent, IEvents and IEventsView: one record of a host's event log, the log
// of one server and its view, in slot order with their DISPIDs; and the
// type library's enumerations that classify an event.
#ifndef ZT_ADMIN_MODEL_INTERFACES_EVENT_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_EVENT_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/interface_table.h"
#include "platform/com/dispatch.h"

// Only IEvents.Create names a server, and only by pointer, so this declaration suffices here; the
// .cpp file includes server_interfaces.h.
struct IServer;
// Apart from the hidden Load, an event has readers only, so a client cannot alter a record.
struct IEvent;
// Events are addressed by a LONG index together with Count, where devices and device types use a
// string key.
struct IEvents;
// The view's Create takes the log and the log's CreateView returns the view, so both names must
// exist before either list is expanded.
struct IEventsView;

// clang-format off
#define ZT_ORIGINTYPE_VALUES(X) \
  X(ztOCT_ALPHA, 0, "The user server") \
  X(ztOCT_GAMMA_S, 1, "The server-server transport sending side") \
  X(ztOCT_GAMMA_E, 2, "The server-server transport receiving side") \
  X(ztOCT_THETA, 3, "The device server") \
  X(ztOCT_NUE, 4, "The server providing unique numbers") \
  X(ztOCT_VOVOR, 5, "The master server") \
  X(ztOCT_FILTER, 6, "A filter") \
  X(ztOCT_DRIVER_FAX, 7, "A fax driver") \
  X(ztOCT_DRIVER_TELEX, 8, "A telex driver") \
  X(ztOCT_FAX_ASC, 9, "The ascii client") \
  X(ztOCT_FAX_ADM, 10, "The administration program") \
  X(ztOCT_FAX_X, 11, "The x11 client") \
  X(ztOCT_FAX_WIN, 12, "The windows client") \
  X(ztOCT_BIFF_X, 13, "The x11 biff client") \
  X(ztOCT_BIFF_WIN, 14, "The windows biff client") \
  X(ztOCT_FAXPR, 15, "The ascii to fax converter") \
  X(ztOCT_FAXPSPR, 16, "The postscript to fax converter") \
  X(ztOCT_GATEWAY, 17, "A gateway program") \
  X(ztOCT_SIGMA, 18, "The sigma server") \
  X(ztOCT_PI, 19, "The pi server")

// The values rise with seriousness, so a threshold test works: Severity >= ztSVT_ERROR accepts 3,
// 4 and 5. A new value put in the middle would break such tests and change the meaning of numbers
// that clients hold.
#define ZT_SEVERITY_VALUES(X) \
  X(ztSVT_NONE, 0, "A progress event") \
  X(ztSVT_NOTE, 1, "A notification event") \
  X(ztSVT_WARNING, 2, "A warning event") \
  X(ztSVT_ERROR, 3, "A error event") \
  X(ztSVT_FATAL, 4, "A fatal error event forcing the program to terminate") \
  X(ztSVT_PANIC, 5, "A panic event forcing the program to terminate")

// Each value is a single bit, so one event can carry several classes: server and driver together
// are 8 + 16 = 24. Test with a bitwise and, not with equality; 24 equals neither value, yet
// contains both. A further class would need the next free bit, 1024.
#define ZT_MESSAGECLASS_VALUES(X) \
  X(ztMC_UNIX, 1, "Bit for operating system event") \
  X(ztMC_RPC, 2, "Bit for rpc event") \
  X(ztMC_NET, 4, "Bit for network event") \
  X(ztMC_SERVER, 8, "Bit for server event") \
  X(ztMC_DRIVER, 16, "Bit for driver event") \
  X(ztMC_FILTER, 32, "Bit for filter event") \
  X(ztMC_APPL, 64, "Bit for application event") \
  X(ztMC_ASYNC, 128, "Bit for serial i/o event") \
  X(ztMC_SETUP, 256, "Bit for setup event") \
  X(ztMC_SIGNAL, 512, "Bit for unexpected signal event")

// The log has no Add or Remove row, so clients can only read it. Create is hidden and has DISPID 4
// here, not 1 as in IDevices, where 1 is the first row; in this list 1 is Count.
#define ZT_IEVENTS_MEMBERS(X) \
  X(propget, 1, Count, 0, "The number of events", (LONG* pVal)) \
  X(propget, 2, Item, 0, "The n-th event", (LONG Index, IEvent** pVal)) \
  X(propget, 3, CreateView, 0, "Gets view of all events", (IEventsView** pVal)) \
  X(method, 4, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IServer* pServer)) \
  X(method, 5, GetClient, zt::com::kMemberHidden, nullptr, (LONG* pClnt)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, "property _NewEnum", (IUnknown** pVal))

// Load names an event by its index and the log that holds it, matching IEvents.Item.
// OriginatorType and Severity are SHORT, which holds every value of their enumerations, while
// MessageClass is a LONG bit set. Time is an Automation DATE, counted in days from 30 December
// 1899 with the time of day as the fraction: 2.25 is 1 January 1900, 06:00.
#define ZT_IEVENT_MEMBERS(X) \
  X(method, 1, Load, zt::com::kMemberHidden, nullptr, (LONG Index, IAdministrator* pAdm, IEvents* pEvents)) \
  X(propget, 2, OriginatorID, 0, "The id of the event originator", (BSTR* pVal)) \
  X(propget, 3, OriginatorType, 0, "The type of the originator", (SHORT* pVal)) \
  X(propget, 4, MessageClass, 0, "Bit encoded set of the message class", (LONG* pVal)) \
  X(propget, 5, MessageText, 0, "The description of the event", (BSTR* pVal)) \
  X(propget, 6, Severity, 0, "The severity of the event", (SHORT* pVal)) \
  X(propget, 7, Time, 0, "The time the event occured", (DATE* pVal))

// _NewEnum comes first here, so it takes vtable slot 7 and Create, although its DISPID is 1, takes
// slot 8. In IEvents the same member is the last row. Moving it to match would shift every other
// slot of this interface.
#define ZT_IEVENTSVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, "property _NewEnum", (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IEvents* pEvents)) \
  X(method, 2, Clone, zt::com::kMemberHidden, nullptr, (IEventsView** ppNew)) \
  X(propget, 3, GetFirst, 0, "Gets the first event in the view", (IEvent** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last event in the view", (IEvent** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next event in the view", (IEvent** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous event in the view", (IEvent** pVal))
// clang-format on

ZT_COM_ENUM(OriginType, "A enumeration describing the originator of a event", ZT_ORIGINTYPE_VALUES)
ZT_COM_ENUM(Severity, "A enumertaion describing the severity of a event", ZT_SEVERITY_VALUES)
ZT_COM_ENUM(MessageClass, "A bitset classifying a event", ZT_MESSAGECLASS_VALUES)

ZT_COM_DUAL_INTERFACE(IEvents, IDispatch, ZT_IEVENTS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IEvent, IDispatch, ZT_IEVENT_MEMBERS)
ZT_COM_DUAL_INTERFACE(IEventsView, IDispatch, ZT_IEVENTSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IEvents, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IEvent, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IEventsView, IDispatch)

#endif
