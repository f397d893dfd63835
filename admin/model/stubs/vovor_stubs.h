// Client stubs of the master program (vovor), with the calling convention of
// common/stubs/stub_call.h: each returns the stub's own result (valid on the
// calling thread until its next call of the same stub) or null when the call
// failed; list and text results are freed with their record routine.
#ifndef ZT_ADMIN_MODEL_STUBS_VOVOR_STUBS_H
#define ZT_ADMIN_MODEL_STUBS_VOVOR_STUBS_H

#include <cstdint>

#include "admin/model/records/vovor_records.h"
#include "common/rpc/rpc_client.h"
#include "common/stubs/stub_call.h"

#define ROW ZT_DECLARE_STUB
#include "admin/model/stubs/vovor_procedures.def"
#undef ROW
#define ROW ZT_DECLARE_PROCEDURE_NUMBER
#include "admin/model/stubs/vovor_procedures.def"
#undef ROW

#endif
