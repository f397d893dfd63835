// IDeviceType, IDeviceTypes and IDeviceTypesView: a kind of device the
// device servers support, the collection of all of them and its view, in
// slot order with their DISPIDs.
#ifndef ZT_ADMIN_MODEL_INTERFACES_DEVICE_TYPE_INTERFACES_H
#define ZT_ADMIN_MODEL_INTERFACES_DEVICE_TYPE_INTERFACES_H

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "admin/model/interfaces/interface_table.h"
#include "platform/com/dispatch.h"

// LineCapsSet and DeviceCapsSet are the full sets from which IDevice's LineConfSet and
// DeviceConfSet are described as subsets. With capabilities of binary 0111, a configuration of
// 0101 is a subset and 1000 is not.
struct IDeviceType;
// Create takes an administrator but no server, unlike IDevices, so the collection is not tied to
// one device server.
struct IDeviceTypes;
// Declared ahead because IDeviceTypes.CreateView returns this type while the view's own Create
// takes the collection.
struct IDeviceTypesView;

// clang-format off
#define ZT_IDEVICETYPE_MEMBERS(X) \
  X(method, 1, Load, zt::com::kMemberHidden, nullptr, (BSTR Key, IAdministrator* pAdm)) \
  X(propget, 2, IsNew, 0, "TRUE if it is a new device type", (LONG* pVal)) \
  X(propget, 3, TypeName, 0, "The name of the device type", (BSTR* pVal)) \
  X(propget, 4, Comment, 0, "The description of the device type", (BSTR* pVal)) \
  X(propput, 4, Comment, 0, "The description of the device type", (BSTR newVal)) \
  X(propget, 5, MinLines, 0, "The number of minimal supported lines", (SHORT* pVal)) \
  X(propput, 5, MinLines, 0, "The number of minimal supported lines", (SHORT newVal)) \
  X(propget, 6, MaxLines, 0, "The number of maximal supported lines", (SHORT* pVal)) \
  X(propput, 6, MaxLines, 0, "The number of maximal supported lines", (SHORT newVal)) \
  X(propget, 7, LineCapsSet, 0, "Bit encoded set of line capabilities", (LONG* pVal)) \
  X(propput, 7, LineCapsSet, 0, "Bit encoded set of line capabilities", (LONG newVal)) \
  X(propget, 8, DeviceCapsSet, 0, "Bit encoded set of device capabilities", (LONG* pVal)) \
  X(propput, 8, DeviceCapsSet, 0, "Bit encoded set of device capabilities", (LONG newVal))

// There are no Add or Remove rows: callers can look a type up by key or walk them all, but not
// change the set here. Create, Item, CreateView and _NewEnum take vtable slots 7 to 10, counted
// from zero.
#define ZT_IDEVICETYPES_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm)) \
  X(propget, 2, Item, 0, "Gets a device type", (BSTR Key, IDeviceType** pVal)) \
  X(propget, 3, CreateView, 0, "Gets a view of all device types", (IDeviceTypesView** pVal)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))

// The order here is First, Last, Next, Previous with DISPIDs 2 to 5, which differs from
// IDevicesView, so rows cannot be copied between the two lists without changing numbers. There is
// no Server row either, as the collection has no server.
#define ZT_IDEVICETYPESVIEW_MEMBERS(X) \
  X(method, 1, Create, zt::com::kMemberHidden, nullptr, (IAdministrator* pAdm, IDeviceTypes* pDeviceTypes)) \
  X(propget, 2, GetFirst, 0, "Gets the first device type in the view", (IDeviceType** pVal)) \
  X(propget, 3, GetLast, 0, "Gets the last device type in the view", (IDeviceType** pVal)) \
  X(propget, 4, GetNext, 0, "Gets the next device type in the view", (IDeviceType** pVal)) \
  X(propget, 5, GetPrevious, 0, "Gets the previous device type in the view", (IDeviceType** pVal)) \
  X(method, 6, Clone, zt::com::kMemberHidden, nullptr, (IDeviceTypesView** ppNew)) \
  X(propget, DISPID_NEWENUM, _NewEnum, zt::com::kMemberRestricted, nullptr, (IUnknown** pVal))
// clang-format on

ZT_COM_DUAL_INTERFACE(IDeviceType, IDispatch, ZT_IDEVICETYPE_MEMBERS)
ZT_COM_DUAL_INTERFACE(IDeviceTypes, IDispatch, ZT_IDEVICETYPES_MEMBERS)
ZT_COM_DUAL_INTERFACE(IDeviceTypesView, IDispatch, ZT_IDEVICETYPESVIEW_MEMBERS)

ZT_ADMIN_INTERFACE_TRAITS(IDeviceType, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IDeviceTypes, IDispatch)
ZT_ADMIN_INTERFACE_TRAITS(IDeviceTypesView, IDispatch)

#endif
