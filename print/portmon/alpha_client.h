// The port monitor's client of the user program, in the interface of 1997:
// one client per job, made over TCP to the configured host, and the five
// stubs the monitor calls. Their records are the client base library's.
//
// Each call holds the client's own lock for its duration with a time-out of
// 25 seconds. A result belongs to the job's client, not to the stub, so jobs
// on different ports calling the same procedure at once never share one: it
// stays valid until the next call of the same stub on that client. A stub
// given a null client sends nothing and returns null.
#ifndef ZT_PRINT_PORTMON_ALPHA_CLIENT_H
#define ZT_PRINT_PORTMON_ALPHA_CLIENT_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/xdr/document_records.h"
#include "common/xdr/user_records.h"

namespace portmon {

struct AlphaClient {
  RpcClient* rpc = nullptr;
#define ROW(number, name, Arg, xdr_arg, Result, xdr_result, member) Result member{};
#include "print/portmon/alpha_procedures.def"
#undef ROW
};

// A client of the user program (its number plus the process's offset,
// version 1) at the host over TCP; null with the creation error set
// (RpcCreateErrorText).
AlphaClient* AlphaClientCreate(const char* host);
// Destroys the runtime's client and the results; null is ignored.
void AlphaClientDestroy(AlphaClient* client);

// The stubs: the result, or null when the call failed or the client is null
// (RpcClntErrorText of client->rpc gives the reason).
#define ROW(number, name, Arg, xdr_arg, Result, xdr_result, member) Result* name(Arg* argp, AlphaClient* client);
#include "print/portmon/alpha_procedures.def"
#undef ROW

}  // namespace portmon

#endif
