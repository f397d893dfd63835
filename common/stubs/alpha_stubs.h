// Client stubs of the user program. Each takes its argument record (ignored
// for void) and the client and returns its result, valid on the calling
// thread until its next call of the same stub, or null when the call failed
// (RpcTraceCallFailure gives the reason). Results holding lists or bytes
// are released with xdr_free and the result's routine once read.
#ifndef ZT_COMMON_STUBS_ALPHA_STUBS_H
#define ZT_COMMON_STUBS_ALPHA_STUBS_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/stubs/stub_call.h"
#include "common/xdr/user_records.h"

#define ROW ZT_DECLARE_STUB
#include "common/stubs/alpha_procedures.def"
#undef ROW

#endif
