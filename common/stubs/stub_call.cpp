#include "common/stubs/stub_call.h"

#include <cstring>

void* RpcStubCall(RpcClient* client, u_long procedure, xdrproc_t encode_args, void* args,
                  xdrproc_t decode_result, void* result, std::size_t result_size) {
  std::memset(result, 0, result_size);
  const clnt_stat status =
      RpcClntCall(client, procedure, encode_args, args, decode_result, result, kStubTimeout);
  if (status == RPC_SUCCESS) return result;
  // A reply that failed half-way through decoding may hold lists or bytes
  // already; release them so a failed call leaks nothing and leaves the
  // result all zero.
  xdr_free(decode_result, static_cast<char*>(result));
  std::memset(result, 0, result_size);
  return nullptr;
}
