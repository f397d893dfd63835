// Client stubs of the user program's event, mail-user, gateway-user,
// notice-board and reply-address procedures, with the calling convention of
// alpha_stubs.h.
#ifndef ZT_COMMON_STUBS_EVENT_STUBS_H
#define ZT_COMMON_STUBS_EVENT_STUBS_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/stubs/stub_call.h"
#include "common/xdr/event_records.h"

#define ROW ZT_DECLARE_STUB
#include "common/stubs/event_procedures.def"
#undef ROW

#endif
