// The user program's scanner lists in the interface of 1996 (procedures 44
// and 47), which answer the old device record of the object model's
// records; on the 1996 calling convention.
#ifndef ZT_LEGACY_RPCCLASSES_SCANNER_STUBS_H
#define ZT_LEGACY_RPCCLASSES_SCANNER_STUBS_H

#include "admin/model/records/vovor_records.h"
#include "common/stubs1996/stub_call1996.h"

namespace zt1996 {

// The scanners with every option bit of the mask; all of them, or those
// free at the moment.
ZT_DECLARE_STUB_1996(44, a_get_faxl_ll_1, int32_t, xdr_int32_t, a_get_faxl_ll_o, xdr_a_get_faxl_ll_o)
ZT_DECLARE_STUB_1996(47, a_get_frei_ll_1, int32_t, xdr_int32_t, a_get_faxl_ll_o, xdr_a_get_faxl_ll_o)

}  // namespace zt1996

#endif
