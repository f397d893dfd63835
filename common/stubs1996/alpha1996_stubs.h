// Client stubs of the user program in its interface of 1996, for the older
// class library and the printer driver job libraries. They take libtirpc's
// own client (created with clnttcp_create) and live in namespace zt1996, so
// they never meet the newer stubs of the same names. Records are those of
// common/xdr; results are released like the newer ones.
#ifndef ZT_COMMON_STUBS1996_ALPHA1996_STUBS_H
#define ZT_COMMON_STUBS1996_ALPHA1996_STUBS_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/stubs1996/stub_call1996.h"
#include "common/xdr/device_records.h"
#include "common/xdr/document_records.h"
#include "common/xdr/event_records.h"
#include "common/xdr/install_records.h"
#include "common/xdr/telebook_records.h"
#include "common/xdr/user_records.h"

namespace zt1996 {

#define ROW ZT_DECLARE_STUB_1996
#include "common/stubs1996/alpha1996_procedures.def"
#undef ROW

}  // namespace zt1996

#endif
