/*
 * Expands alpha1996_procedures.def through ZT_DEFINE_STUB_1996, with the definitions inside
 * namespace zt1996.
 */
#include "common/stubs1996/alpha1996_stubs.h"

namespace zt1996 {

#define ROW ZT_DEFINE_STUB_1996
#include "common/stubs1996/alpha1996_procedures.def"
#undef ROW

}  // namespace zt1996
