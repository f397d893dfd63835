// The device and route answers the master's procedures give, which the user
// program's device and route procedures give too.
#ifndef ZT_TESTS_SERVER_DEVICE_FORMS_H
#define ZT_TESTS_SERVER_DEVICE_FORMS_H

#include "devices.h"
#include "routes.h"
#include "tests/server/program_table.h"
#include "values.h"

namespace zttest {

ts_o_faxl OldDeviceRecord(const ts_a_faxl_v1& device);

// One device by its line id, in the old record or in the version of the
// versioned record asked; a blank record for a line the master lacks.
void GetOldDevice(CallContext& c, ts_userid_value& in, ts_o_faxl& out);
void GetDevice(CallContext& c, ts_a_get_faxl_new_i& in, ts_a_get_faxl_new_o& out);
// A block of routes from the start name on, in the kind asked.
void GetRouteBlock(CallContext& c, ts_a_get_route_new_ll_i& in, ts_a_get_route_new_ll_o& out);

}  // namespace zttest

#endif
