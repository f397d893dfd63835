// The old device record of a device, as the master's older procedures and
// the user program's scanner lists answer it.
#ifndef ZT_TESTS_SERVER_DEVICE_FORMS_H
#define ZT_TESTS_SERVER_DEVICE_FORMS_H

#include "devices.h"

namespace zttest {

ts_o_faxl OldDeviceRecord(const ts_a_faxl_v1& device);

}  // namespace zttest

#endif
