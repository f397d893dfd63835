/*
 * Expands the header's three member lists into the interface tables of the device type interfaces.
 */
#include "admin/model/interfaces/device_type_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IDeviceType, "IDeviceType Interface", ZT_IDEVICETYPE_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IDeviceTypes, "IDeviceTypes Interface", ZT_IDEVICETYPES_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IDeviceTypesView, "IDeviceTypesView Interface", ZT_IDEVICETYPESVIEW_MEMBERS)
