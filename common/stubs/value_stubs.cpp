/*
 * Generates the stub bodies for value_procedures.def, whose results are kept per thread.
 */
#include "common/stubs/value_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "common/stubs/value_procedures.def"
#undef ROW
