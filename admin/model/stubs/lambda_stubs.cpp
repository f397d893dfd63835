/*
 * Defines a client stub for each row of lambda_procedures.def.
 */
#include "admin/model/stubs/lambda_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "admin/model/stubs/lambda_procedures.def"
#undef ROW
