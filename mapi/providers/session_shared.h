// What every session of one user and server has in common, in every process
// of the machine: a 416-byte block of shared memory, a memory format shared
// between processes (and between builds: the layout is fixed).
#ifndef ZT_MAPI_PROVIDERS_SESSION_SHARED_H
#define ZT_MAPI_PROVIDERS_SESSION_SHARED_H

#include <cstddef>
#include <cstdint>

#include "common/xdr/user_records.h"

struct SessionShared {
  int32_t lLoginId;         // the server login id of the user
  int32_t lEmpf;            // new-mail indicators, each 0 or 1: received documents,
  int32_t lPool;            //   the pool,
  int32_t lSend;            //   sent documents
  int32_t fForceBiff;       // 1: ask the server at the next new-mail tick
  a_user_rec aUser;         // the user's record as a_get_user_1 returns it
  o_user_rec oUser;         // the user's master record; first field: the home server
  char szLogoId[11];        // "LOGOID", not always terminated: read within its width
  char padding;
  int32_t fIsLogo;          // 1 when "LOGOID" is the user id
  int32_t lPhonebookBlock;  // "PHONEBOOKB", at least 2
};

static_assert(sizeof(a_user_rec) == 220 && sizeof(o_user_rec) == 156);
static_assert(offsetof(SessionShared, aUser) == 20 && offsetof(SessionShared, oUser) == 240 &&
              offsetof(SessionShared, szLogoId) == 396 && offsetof(SessionShared, fIsLogo) == 408 &&
              offsetof(SessionShared, lPhonebookBlock) == 412 && sizeof(SessionShared) == 416);

#endif
