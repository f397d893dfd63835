// The call and reply messages of the runtime's own transports (the bounded
// datagram call and the calls sent together on a stream), encoded and
// decoded with the client's program, version and authentication as
// libtirpc's own calls are.
#ifndef ZT_COMMON_RPC_CALL_MESSAGE_H
#define ZT_COMMON_RPC_CALL_MESSAGE_H

#include <rpc/rpc.h>

#include <vector>

// Encodes the call into *out, whose size bounds it; its length, or 0 when it
// cannot be encoded.
u_int EncodeCall(CLIENT* clnt, u_int32_t xid, u_long procedure, xdrproc_t encode_args, void* args,
                 std::vector<char>* out);

// Decodes the reply into result; the outcome goes to *error.
clnt_stat DecodeReply(CLIENT* clnt, char* data, u_int length, xdrproc_t decode_result, void* result,
                      rpc_err* error);

#endif
