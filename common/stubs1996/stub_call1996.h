// The calling convention of the 1996 interface: a stub calls the client's
// call operation directly, on libtirpc's own client handle, without a lock
// (the older class library keeps one client per process and calls it from
// one thread). Like the newer stubs it clears its result before the call
// and returns it on RPC_SUCCESS, null otherwise; each stub keeps its result
// per thread.
#ifndef ZT_COMMON_STUBS1996_STUB_CALL1996_H
#define ZT_COMMON_STUBS1996_STUB_CALL1996_H

#include <rpc/rpc.h>

#include <cstddef>

#include "common/xdr/xdr_conventions.h"

namespace zt1996 {

inline constexpr timeval kStubTimeout{25, 0};

// Storage of a stub's result; a void result still has an address to return.
template <typename Result>
struct Storage {
  using Type = Result;
};
template <>
struct Storage<void> {
  using Type = char;
};

// A null client gives null at once: the handle is dereferenced by the call.
void* StubCall(CLIENT* clnt, u_long procedure, xdrproc_t encode_args, void* args, xdrproc_t decode_result,
               void* result, std::size_t result_size);

}  // namespace zt1996

#define ZT_DEFINE_STUB_1996(number, name, Arg, xdr_arg, Result, xdr_result)                          \
  Result* name(Arg* argp, CLIENT* clnt) {                                                            \
    thread_local Storage<Result>::Type result;                                                       \
    return static_cast<Result*>(StubCall(clnt, number, ztxdr::Proc(xdr_arg), argp, ztxdr::Proc(xdr_result), \
                                         &result, sizeof result));                                   \
  }

#define ZT_DECLARE_STUB_1996(number, name, Arg, xdr_arg, Result, xdr_result) Result* name(Arg* argp, CLIENT* clnt);

#endif
