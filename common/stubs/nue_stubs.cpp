/*
 * Generates the number service's stub bodies from the rows of nue_procedures.def.
 */
#include "common/stubs/nue_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "common/stubs/nue_procedures.def"
#undef ROW
