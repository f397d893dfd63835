// Client stubs of the number service, as the user program's stubs.
#ifndef ZT_COMMON_STUBS_NUE_STUBS_H
#define ZT_COMMON_STUBS_NUE_STUBS_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/stubs/stub_call.h"

#define ROW ZT_DECLARE_STUB
#include "common/stubs/nue_procedures.def"
#undef ROW

#endif
