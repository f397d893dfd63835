/*
 * Defines a client stub for each row of theta_procedures.def.
 */
#include "admin/model/stubs/theta_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "admin/model/stubs/theta_procedures.def"
#undef ROW
