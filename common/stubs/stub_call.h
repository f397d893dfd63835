// The one calling convention of every client stub: clear the stub's result,
// call through RpcClntCall with a total time-out of 25 seconds, and return
// the result on RPC_SUCCESS or null on any other status. Each stub keeps its
// result per thread: the pointer stays valid on the calling thread until
// that thread calls the same stub again.
#ifndef ZT_COMMON_STUBS_STUB_CALL_H
#define ZT_COMMON_STUBS_STUB_CALL_H

#include <rpc/rpc.h>

#include <cstddef>

#include "common/rpc/rpc_client.h"
#include "common/xdr/xdr_conventions.h"

inline constexpr timeval kStubTimeout{25, 0};

// Storage of a stub's result; a void result still has an address to return.
template <typename Result>
struct StubResult {
  using Storage = Result;
};
template <>
struct StubResult<void> {
  using Storage = char;
};

void* RpcStubCall(RpcClient* client, u_long procedure, xdrproc_t encode_args, void* args,
                  xdrproc_t decode_result, void* result, std::size_t result_size);

// Defines the stub `name` of procedure `number` (rows of the *.def tables).
#define ZT_DEFINE_STUB(number, name, Arg, xdr_arg, Result, xdr_result)                    \
  Result* name(Arg* argp, RpcClient* clnt) {                                               \
    thread_local StubResult<Result>::Storage result;                                       \
    return static_cast<Result*>(RpcStubCall(clnt, number, ztxdr::Proc(xdr_arg), argp,     \
                                            ztxdr::Proc(xdr_result), &result, sizeof result)); \
  }

#define ZT_DECLARE_STUB(number, name, Arg, xdr_arg, Result, xdr_result) \
  Result* name(Arg* argp, RpcClient* clnt);

// The procedure number of the stub `name` as `name_number`, for calls made
// together (RpcClntCallMany).
#define ZT_DECLARE_PROCEDURE_NUMBER(number, name, Arg, xdr_arg, Result, xdr_result) \
  inline constexpr u_long name##_number = number;

#endif
