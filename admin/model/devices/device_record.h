// The device record's three wire forms and their conversions to and from
// the newest form, which a Device holds whatever the master's level.
#ifndef ZT_ADMIN_MODEL_DEVICES_DEVICE_RECORD_H
#define ZT_ADMIN_MODEL_DEVICES_DEVICE_RECORD_H

#include "admin/model/records/vovor_records.h"

namespace zt::admin {

// Levels below 5 know the old record, 5 and 6 version 0, from 7 version 1.
inline constexpr int kFirstNewDeviceLevel = 5;
inline constexpr int kFirstVersion1Level = 7;

// A received record as the newest form: the fields the form lacks are
// empty or 0, texts are cut to the newest form's widths.
a_faxl_v1 DeviceFromOld(const o_faxl& old);
a_faxl_v1 DeviceFromV0(const a_faxl_v0& v0);
// The record to send; texts are cut to the form's widths.
o_faxl DeviceToOld(const a_faxl_v1& device);
a_faxl_v0 DeviceToV0(const a_faxl_v1& device);

}  // namespace zt::admin

#endif
