// A server time (seconds since 1970-01-01 00:00 UTC) as an automation date.
#ifndef ZT_ADMIN_MODEL_SUPPORT_TIME_TO_DATE_H
#define ZT_ADMIN_MODEL_SUPPORT_TIME_TO_DATE_H

#include <cstdint>

#include "platform/com/types.h"

namespace zt::admin {

// In local time when local is non-zero, else in UTC. A time the runtime
// library cannot break down gives 0.0 (1899-12-30).
DATE TimeToDate(int32_t time, int local);

}  // namespace zt::admin

#endif
