// Client stubs of the user program's telebook and recipient group
// procedures, with the calling convention of alpha_stubs.h.
#ifndef ZT_COMMON_STUBS_TELEBOOK_STUBS_H
#define ZT_COMMON_STUBS_TELEBOOK_STUBS_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/stubs/stub_call.h"
#include "common/xdr/telebook_records.h"

#define ROW ZT_DECLARE_STUB
#include "common/stubs/telebook_procedures.def"
#undef ROW

#endif
