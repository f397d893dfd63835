/*
 * Generates the device and route stub bodies from device_procedures.def through ZT_DEFINE_STUB.
 */
#include "common/stubs/device_stubs.h"

#define ROW ZT_DEFINE_STUB
#include "common/stubs/device_procedures.def"
#undef ROW
