/*
 * Generates the stub bodies for event_procedures.def, each forwarding to RpcStubCall.
 */
#include "common/stubs/event_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "common/stubs/event_procedures.def"
#undef ROW
