#include "common/stubs1996/stub_call1996.h"

#include <cstring>

namespace zt1996 {

void* StubCall(CLIENT* clnt, u_long procedure, xdrproc_t encode_args, void* args, xdrproc_t decode_result,
               void* result, std::size_t result_size) {
  std::memset(result, 0, result_size);
  if (clnt == nullptr) return nullptr;
  const clnt_stat status = clnt_call(clnt, procedure, encode_args, static_cast<char*>(args), decode_result,
                                     static_cast<char*>(result), kStubTimeout);
  if (status == RPC_SUCCESS) return result;
  // What a reply left half-decoded is released, so nothing leaks and the
  // result is all zero again.
  xdr_free(decode_result, static_cast<char*>(result));
  std::memset(result, 0, result_size);
  return nullptr;
}

}  // namespace zt1996
