/*
 * Expands the header's three member lists into interface tables; user_interfaces.h is included
 * because the header only forward-declares IUser.
 */
#include "admin/model/interfaces/device_interfaces.h"

#include "admin/model/interfaces/user_interfaces.h"

ZT_ADMIN_INTERFACE_TABLE(IDevice, "IDevice Interface", ZT_IDEVICE_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IDevices, "IDevices Interface", ZT_IDEVICES_MEMBERS)
ZT_ADMIN_INTERFACE_TABLE(IDevicesView, "IDevicesView Interface", ZT_IDEVICESVIEW_MEMBERS)
