// A datagram call bounded by its time-out as a whole. libtirpc's datagram
// client restarts its wait whenever a datagram arrives, so a stream of
// replies with other transaction ids would hold it for ever; this call
// sends on the client's own socket, retransmits as libtirpc does (the
// client's retry interval, doubled up to 30 seconds) and takes only the
// reply of its own transaction from the server's address.
#ifndef ZT_COMMON_RPC_UDP_CALL_H
#define ZT_COMMON_RPC_UDP_CALL_H

#include <rpc/rpc.h>

// Makes the call on clnt's socket (program and version of clnt) and stores
// the outcome in *error; returns its status. xid is the transaction id to
// use. total {0, 0} sends once and gives RPC_TIMEDOUT, as libtirpc does.
clnt_stat UdpCall(CLIENT* clnt, u_int32_t xid, u_int sendsize, u_int recvsize, u_long procedure,
                  xdrproc_t encode_args, void* args, xdrproc_t decode_result, void* result,
                  timeval total, rpc_err* error);

#endif
