/*
 * Generates the stub bodies for install_procedures.def by defining ROW as ZT_DEFINE_STUB.
 */
#include "common/stubs/install_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "common/stubs/install_procedures.def"
#undef ROW
