/*
 * Defines the stubs that vovor_stubs.h declares from the same table.
 */
#include "admin/model/stubs/vovor_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "admin/model/stubs/vovor_procedures.def"
#undef ROW
