// ILCR, IZones, IZone, IZonesView, IRates, IRate, IRatesView, IDestinations,
// IDestination and IDestinationsView: the least-cost routing table, its
// zones with their rates and destinations, in slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_LCR_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_LCR_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/interface_table.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/dispatch.h"

// Describes the routing table as a tree: ILCR gives the zones, and each IZone gives its own IRates
// and IDestinations. A client fetches an element with Item, changes its properties and hands it
// back to the Add of its collection. Within this tree only ILCR has a Save, so zones, rates and
// destinations cannot be stored one at a time, and UpdateServers is a separate call from Save. The
// forward declarations let the lists name each other's types in any order, since a zone names its
// collections and they name the zone in Create.
struct ILCR;
struct IZones;
struct IZone;
struct IZonesView;
struct IRates;
struct IRate;
struct IRatesView;
struct IDestinations;
struct IDestination;
struct IDestinationsView;

// clang-format off
#define ZT_ILCR_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(method, 2, GetZones, zt::com::kMemberHidden, nullptr, (LONG* plZones)) \
  X(propget, 3, Zones, 0, "The Zones (Targets) of Least Cost Routing", (IZones** pVal)) \
  X(method, 4, Save, 0, "Saves the modified LCR Object and it childs", ()) \
  X(method, 5, UpdateServers, 0, "Load new LCR to local servers", ())

// _NewEnum comes first in this list, so it takes the first slot after the seven of IUnknown and
// IDispatch, and Create, despite DISPID 1, takes the second. Item uses -1 to ask for a new zone,
// which means -1 can't serve as the key of an existing one. The index is a SHORT, matching IZone's
// Index, while rates and destinations are keyed by INT.
#define ZT_IZONES_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted | zt::com::kMemberHidden, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, ILCR* pLCR)) \
  X(method, 2, GetZones, zt::com::kMemberHidden, nullptr, (LONG* plZones)) \
  X(propget, 3, Item, 0, "Gets a zone. Use -1 to create a new one", (SHORT idx, IZone** pVal)) \
  X(method, 4, Add, 0, "Adds/updates a zone", (IZone* Zone)) \
  X(method, 5, Remove, 0, "Removes a zone", (IZone* Zone)) \
  X(propget, 6, CreateView, 0, nullptr, (IZonesView** pVal))

// Index has no put, so clients can't change a zone's key; Create receives it as an argument. The
// two servers and Daemon are set through propputref because they hold object references, which
// late-bound clients assign by reference (Set in Visual Basic), whereas IsLocal, Comment and
// IsDaemon are plain propput. A get and its put share one DISPID but fill two slots: the 12
// DISPIDs here make 18 rows, since 4, 5, 6, 7, 11 and 12 each appear twice. Both rows of a pair
// must keep the same name and id.
#define ZT_IZONE_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, LONG* plZone, SHORT Index)) \
  X(method, 2, GetZone, zt::com::kMemberHidden, nullptr, (LONG* plZone)) \
  X(propget, 3, Index, 0, "The key", (SHORT* pVal)) \
  X(propget, 4, IsLocal, 0, "TRUE if this is a local Zone", (LONG* pVal)) \
  X(propput, 4, IsLocal, 0, "TRUE if this is a local Zone", (LONG newVal)) \
  X(propget, 5, PrimaryServer, 0, "The primary target server", (IServer** pVal)) \
  X(propputref, 5, PrimaryServer, 0, "The primary target server", (IServer* newVal)) \
  X(propget, 6, SecondaryServer, 0, "The secondary target server (if primary is unreachable)", (IServer** pVal)) \
  X(propputref, 6, SecondaryServer, 0, "The secondary target server (if primary is unreachable)", (IServer* newVal)) \
  X(propget, 7, Comment, 0, "A Comment", (BSTR* pVal)) \
  X(propput, 7, Comment, 0, "A Comment", (BSTR newVal)) \
  X(propget, 8, Destinations, 0, "The associated destination numbers", (IDestinations** pVal)) \
  X(propget, 9, Rates, 0, "The associated low cost time ranges", (IRates** pVal)) \
  X(propget, 10, IsNew, 0, "TRUE if this is a new Zone", (LONG* pVal)) \
  X(propget, 11, IsDaemon, 0, "TRUE if this zone maps to a daemon", (LONG* pVal)) \
  X(propput, 11, IsDaemon, 0, "TRUE if this zone maps to a daemon", (LONG newVal)) \
  X(propget, 12, Daemon, 0, "the zone daemon", (IUser** pVal)) \
  X(propputref, 12, Daemon, 0, "The zone daemon", (IUser* newVal))

// The view is built from an IZones alone, with no IAdministrator argument. Clone returns a further
// view through ppNew, for callers that need to step through the zones separately. The object
// returned by each Get call carries a reference that the caller releases, as COM requires for out
// parameters.
#define ZT_IZONESVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted | zt::com::kMemberHidden, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IZones* pZones)) \
  X(method, 2, Clone, zt::com::kMemberHidden, nullptr, (IZonesView** ppNew)) \
  X(propget, 3, GetFirst, 0, "Gets the first zone", (IZone** pVal)) \
  X(propget, 4, GetLast, 0, "Gets the last zone", (IZone** pVal)) \
  X(propget, 5, GetNext, 0, "Gets the next zone", (IZone** pVal)) \
  X(propget, 6, GetPrevious, 0, "Gets the previous zone", (IZone** pVal))

// The collection is created for one IZone, so the Index given to Item is looked up among that
// zone's rates and not across the whole table. Here too -1 asks for a new rate. Count has an INT
// result to match the INT index, unlike the SHORT used for zones.
#define ZT_IRATES_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted | zt::com::kMemberHidden, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IZone* pZone)) \
  X(propget, 2, Item, 0, "Gets a rate. Use -1 to create a new one", (INT Index, IRate** pVal)) \
  X(method, 3, Add, 0, "Adds/updates a rate", (IRate* Rate)) \
  X(method, 4, Remove, 0, "Removes a rate", (IRate* Rate)) \
  X(propget, 5, Count, 0, "The number of rates", (INT* pVal)) \
  X(propget, 6, CreateView, 0, "Creates a view of all rates", (IRatesView** pVal))

// DISPID 10 is not used: Sun has 9 and StartHour has 11. The gap affects only the ids, because
// slots follow the rows without a break. StartHour's get is the 18th row, so it sits at zero-based
// slot 24 after the seven base methods. Don't close the gap by renumbering, since compiled clients
// and scripts may hold the present ids. The put of Index is hidden, which keeps it out of object
// browsers but doesn't stop a caller from using it. The weekday flags are LONG and not
// VARIANT_BOOL.
#define ZT_IRATE_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (LONG* plRate, INT Index)) \
  X(propget, 2, Index, 0, "The key", (INT* pVal)) \
  X(propput, 2, Index, zt::com::kMemberHidden, "The key", (INT newVal)) \
  X(propget, 3, Mon, 0, "Valid on Monday", (LONG* pVal)) \
  X(propput, 3, Mon, 0, "Valid on Monday", (LONG newVal)) \
  X(propget, 4, Tue, 0, "Valid on Tuesday", (LONG* pVal)) \
  X(propput, 4, Tue, 0, "Valid on Tuesday", (LONG newVal)) \
  X(propget, 5, Wed, 0, "Valid on Wednesday", (LONG* pVal)) \
  X(propput, 5, Wed, 0, "Valid on Wednesday", (LONG newVal)) \
  X(propget, 6, Thu, 0, "Valid on Thursday", (LONG* pVal)) \
  X(propput, 6, Thu, 0, "Valid on Thursday", (LONG newVal)) \
  X(propget, 7, Fri, 0, "Valid on Friday", (LONG* pVal)) \
  X(propput, 7, Fri, 0, "Valid on Friday", (LONG newVal)) \
  X(propget, 8, Sat, 0, "Valid on Saturday", (LONG* pVal)) \
  X(propput, 8, Sat, 0, "Valid on Saturday", (LONG newVal)) \
  X(propget, 9, Sun, 0, "Valid on Sunday", (LONG* pVal)) \
  X(propput, 9, Sun, 0, "Valid on Sunday", (LONG newVal)) \
  X(propget, 11, StartHour, 0, "Starting hour", (SHORT* pVal)) \
  X(propput, 11, StartHour, 0, "Starting hour", (SHORT newVal)) \
  X(propget, 12, StartMinute, 0, "Starting minute", (SHORT* pVal)) \
  X(propput, 12, StartMinute, 0, "Starting minute", (SHORT newVal)) \
  X(propget, 13, StopHour, 0, "Stopping hour", (SHORT* pVal)) \
  X(propput, 13, StopHour, 0, "Stopping hour", (SHORT newVal)) \
  X(propget, 14, StopMinute, 0, "Stopping minute", (SHORT* pVal)) \
  X(propput, 14, StopMinute, 0, "Stopping minute", (SHORT newVal)) \
  X(method, 15, GetRate, zt::com::kMemberHidden, nullptr, (LONG* plRate)) \
  X(propget, 16, IsNew, 0, "TRUE if its a new rate", (LONG* pVal))

// Clone stands last here, with DISPID 6, while in IZonesView it follows Create with DISPID 2. The
// views look alike but differ in slots and ids, so code written for one can't be reused for
// another by casting.
#define ZT_IRATESVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted | zt::com::kMemberHidden, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IRates* pRates)) \
  X(propget, 2, GetFirst, 0, "Gets the first rate", (IRate** pVal)) \
  X(propget, 3, GetLast, 0, "Gets the last rate", (IRate** pVal)) \
  X(propget, 4, GetNext, 0, "Gets the next rate", (IRate** pVal)) \
  X(propget, 5, GetPrevious, 0, "Gets the previous rate", (IRate** pVal)) \
  X(method, 6, Clone, zt::com::kMemberHidden, nullptr, (IRatesView** pNew))

// CreateView has DISPID 7 and 6 is left out, so the ids differ from those of IRates, where
// CreateView is 6. The rows before it match IRates in order and id, but not in the types they take
// and return.
#define ZT_IDESTINATIONS_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted | zt::com::kMemberHidden, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IZone* pZone)) \
  X(propget, 2, Item, 0, "Get a destination. Use -1 to create a new one", (INT Index, IDestination** pVal)) \
  X(method, 3, Add, 0, "Adds/updates a destination", (IDestination* Dest)) \
  X(method, 4, Remove, 0, "Removes a destination", (IDestination* Dest)) \
  X(propget, 5, Count, 0, "The number of destinations", (INT* pVal)) \
  X(propget, 7, CreateView, 0, "Creates a view of all destination", (IDestinationsView** pVal))

// Type and Prefix are both strings with a get and a put, so a destination's prefix can change
// while its key, Index, stays the same. As in IRate, the put of Index is hidden. IsNew has no put,
// so clients can read the state but not set it through this interface.
#define ZT_IDESTINATION_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (LONG* plDest, INT idx)) \
  X(method, 2, GetDest, zt::com::kMemberHidden, nullptr, (LONG* pRate)) \
  X(propget, 3, Index, 0, "The key", (INT* pVal)) \
  X(propput, 3, Index, zt::com::kMemberHidden, "The key", (INT newVal)) \
  X(propget, 4, Type, 0, "The address type", (BSTR* pVal)) \
  X(propput, 4, Type, 0, "The address type", (BSTR newVal)) \
  X(propget, 5, Prefix, 0, "The start of the number to route", (BSTR* pVal)) \
  X(propput, 5, Prefix, 0, "The start of the number to route", (BSTR newVal)) \
  X(propget, 6, Comment, 0, "A Comment", (BSTR* pVal)) \
  X(propput, 6, Comment, 0, "A Comment", (BSTR newVal)) \
  X(propget, 7, External, 0, "This is a external number", (LONG* pVal)) \
  X(propput, 7, External, 0, "This is a external number", (LONG newVal)) \
  X(propget, 8, IsNew, 0, "TRUE is this is a new destination", (LONG* pVal))

// Unlike the other views, _NewEnum is not hidden here.
#define ZT_IDESTINATIONSVIEW_MEMBERS(X) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal)) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IDestinations* pDests)) \
  X(propget, 2, GetFirst, 0, "Gets the first destination", (IDestination** pVal)) \
  X(propget, 3, GetLast, 0, "Gets the last destination", (IDestination** pVal)) \
  X(propget, 4, GetNext, 0, "Gets the next destination", (IDestination** pVal)) \
  X(propget, 5, GetPrevious, 0, "Gets the previous destination", (IDestination** pVal)) \
  X(method, 6, Clone, zt::com::kMemberHidden, nullptr, (IDestinationsView** ppNew))
// clang-format on

ZT_COM_DUAL_INTERFACE(ILCR, IDispatch, ZT_ILCR_MEMBERS)
ZT_COM_DUAL_INTERFACE(IZones, IDispatch, ZT_IZONES_MEMBERS)
ZT_COM_DUAL_INTERFACE(IZone, IDispatch, ZT_IZONE_MEMBERS)
ZT_COM_DUAL_INTERFACE(IZonesView, IDispatch, ZT_IZONESVIEW_MEMBERS)
ZT_COM_DUAL_INTERFACE(IRates, IDispatch, ZT_IRATES_MEMBERS)
ZT_COM_DUAL_INTERFACE(IRate, IDispatch, ZT_IRATE_MEMBERS)
ZT_COM_DUAL_INTERFACE(IRatesView, IDispatch, ZT_IRATESVIEW_MEMBERS)
ZT_COM_DUAL_INTERFACE(IDestinations, IDispatch, ZT_IDESTINATIONS_MEMBERS)
ZT_COM_DUAL_INTERFACE(IDestination, IDispatch, ZT_IDESTINATION_MEMBERS)
ZT_COM_DUAL_INTERFACE(IDestinationsView, IDispatch, ZT_IDESTINATIONSVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(ILCR, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IZones, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IZone, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IZonesView, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IRates, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IRate, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IRatesView, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IDestinations, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IDestination, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IDestinationsView, IDispatch)

#endif
