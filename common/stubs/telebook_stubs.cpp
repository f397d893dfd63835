/*
 * Generates the telebook and recipient group stub bodies from telebook_procedures.def.
 */
#include "common/stubs/telebook_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "common/stubs/telebook_procedures.def"
#undef ROW
