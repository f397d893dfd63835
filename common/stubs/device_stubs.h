// Client stubs of the user program's device and route procedures, with the
// calling convention of alpha_stubs.h.
#ifndef ZT_COMMON_STUBS_DEVICE_STUBS_H
#define ZT_COMMON_STUBS_DEVICE_STUBS_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/stubs/stub_call.h"
#include "common/xdr/device_records.h"
#include "common/xdr/route_records.h"

#define ROW ZT_DECLARE_STUB
#include "common/stubs/device_procedures.def"
#undef ROW

#endif
