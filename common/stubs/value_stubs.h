// Client stubs of the user program's procedures without records (single
// values or nothing), with the calling convention of alpha_stubs.h.
#ifndef ZT_COMMON_STUBS_VALUE_STUBS_H
#define ZT_COMMON_STUBS_VALUE_STUBS_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/stubs/stub_call.h"
#include "common/xdr/user_records.h"

#define ROW ZT_DECLARE_STUB
#include "common/stubs/value_procedures.def"
#undef ROW

#endif
