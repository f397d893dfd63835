// Several calls sent together on a stream client's connection, so that they
// cost one round trip instead of one each. Each call is the record libtirpc
// would send; the replies are matched to their calls by transaction id, in
// whatever order they come, and bounded by one time-out as a whole.
#ifndef ZT_COMMON_RPC_STREAM_CALLS_H
#define ZT_COMMON_RPC_STREAM_CALLS_H

#include <rpc/rpc.h>

// The outcome of calls sent together.
struct StreamCallsOutcome {
  clnt_stat status = RPC_SUCCESS;  // of the first call (in order) that failed
  rpc_err error{};                 // likewise
  int answered = 0;                // calls before it, their results decoded
  bool in_step = false;            // every reply was read: the connection can go on
};

// Makes call i with args[i] into results[i] (zeroed storage) on clnt's
// connection, transaction ids first_xid, first_xid + 1, ... Results past
// `answered` are freed again. A reply record longer than kMaxReplyRecord
// fails its calls. The caller holds off other calls on clnt meanwhile.
inline constexpr u_int kMaxReplyRecord = 16u << 20;
StreamCallsOutcome StreamCalls(CLIENT* clnt, u_int32_t first_xid, u_long procedure, xdrproc_t encode_args,
                               void* const args[], xdrproc_t decode_result, void* const results[], int count,
                               timeval total);

#endif
