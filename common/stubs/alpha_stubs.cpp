/*
 * Turns the rows of alpha_procedures.def into stubs that call RpcStubCall.
 */
#include "common/stubs/alpha_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "common/stubs/alpha_procedures.def"
#undef ROW
