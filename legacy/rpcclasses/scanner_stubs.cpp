/*
 * Defines the client stubs of procedures 44 and 47, which share argument and result types.
 */
#include "legacy/rpcclasses/scanner_stubs.h"

namespace zt1996 {

ZT_DEFINE_STUB_1996(44, a_get_faxl_ll_1, int32_t, xdr_int32_t, a_get_faxl_ll_o, xdr_a_get_faxl_ll_o)
ZT_DEFINE_STUB_1996(47, a_get_frei_ll_1, int32_t, xdr_int32_t, a_get_faxl_ll_o, xdr_a_get_faxl_ll_o)

}  // namespace zt1996
