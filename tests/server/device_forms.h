// The forms of a device and a route record that the master's procedures
// answer, for the user program's device and route procedures too.
#ifndef ZT_TESTS_SERVER_DEVICE_FORMS_H
#define ZT_TESTS_SERVER_DEVICE_FORMS_H

#include "devices.h"
#include "routes.h"

namespace zttest {

ts_o_faxl OldDeviceRecord(const ts_a_faxl_v1& device);
// Version (kind) 0 or 1 of the versioned record.
void NewDeviceRecord(const ts_a_faxl_v1& device, unsigned int version, ts_a_faxl_new& out);
void NewRouteRecord(const ts_a_route_v1& route, int kind, ts_a_route_new& out);

}  // namespace zttest

#endif
