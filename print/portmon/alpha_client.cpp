/*
 * Makes and destroys a job's RPC client and generates one stub for each row of
 * alpha_procedures.def. The header expands the same rows into the result members and the
 * declarations, so the three stay in step.
 */
#include "print/portmon/alpha_client.h"

#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "common/stubs/stub_call.h"

namespace portmon {

AlphaClient* AlphaClientCreate(const char* host) {
  RpcClient* rpc = RpcClntCreate(host, RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION, "tcp");
  if (!rpc) return nullptr;
  auto* client = new AlphaClient;
  client->rpc = rpc;
  return client;
}

void AlphaClientDestroy(AlphaClient* client) {
  if (!client) return;
  RpcClntDestroy(client->rpc);
  delete client;
}

// The result is decoded into this client's own member, so a caller must copy what it needs before
// AlphaClientDestroy.
#define ROW(number, name, Arg, xdr_arg, Result, xdr_result, member)                                      \
  Result* name(Arg* argp, AlphaClient* client) {                                                          \
    if (!client || !client->rpc) return nullptr;                                                          \
    return static_cast<Result*>(RpcStubCall(client->rpc, number, ztxdr::Proc(xdr_arg), argp,              \
                                            ztxdr::Proc(xdr_result), &client->member, sizeof client->member)); \
  }
#include "print/portmon/alpha_procedures.def"
#undef ROW

}  // namespace portmon
