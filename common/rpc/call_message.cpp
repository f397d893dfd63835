/*
 * Turns a call into bytes and a reply's bytes into a result, purely in memory; sending, receiving
 * and matching transaction ids are left to the caller. Both directions use the client's own
 * authentication handle and take no lock, so the caller must keep other threads off the client
 * meanwhile.
 */
#include "common/rpc/call_message.h"

#include <cstring>

u_int EncodeCall(CLIENT* clnt, u_int32_t xid, u_long procedure, xdrproc_t encode_args, void* args,
                 std::vector<char>* out) {
  u_long program = 0, version = 0;
  clnt_control(clnt, CLGET_PROG, reinterpret_cast<char*>(&program));
  clnt_control(clnt, CLGET_VERS, reinterpret_cast<char*>(&version));
  rpc_msg call{};
  call.rm_xid = xid;
  call.rm_direction = CALL;
  call.rm_call.cb_rpcvers = RPC_MSG_VERSION;
  call.rm_call.cb_prog = static_cast<rpcprog_t>(program);
  call.rm_call.cb_vers = static_cast<rpcvers_t>(version);
  XDR xdrs;
  xdrmem_create(&xdrs, out->data(), static_cast<u_int>(out->size()), XDR_ENCODE);
  u_int32_t proc = static_cast<u_int32_t>(procedure);
  // xdr_callhdr stops after the version, so procedure, credentials and arguments must follow in
  // this order. The first step that fails, as when the buffer is full, ends the chain and gives
  // length 0.
  const bool ok = xdr_callhdr(&xdrs, &call) && xdr_u_int32_t(&xdrs, &proc) &&
                  AUTH_MARSHALL(clnt->cl_auth, &xdrs) &&
                  AUTH_WRAP(clnt->cl_auth, &xdrs, encode_args, static_cast<char*>(args));
  const u_int length = ok ? xdr_getpos(&xdrs) : 0;
  xdr_destroy(&xdrs);
  return length;
}

clnt_stat DecodeReply(CLIENT* clnt, char* data, u_int length, xdrproc_t decode_result,
                      void* result, rpc_err* error) {
  rpc_msg reply{};
  // Starts without a buffer, so decoding allocates one for a verifier that has a body; the release
  // below relies on that.
  reply.acpted_rply.ar_verf = _null_auth;
  reply.acpted_rply.ar_results.where = static_cast<char*>(result);
  reply.acpted_rply.ar_results.proc = decode_result;
  XDR xdrs;
  xdrmem_create(&xdrs, data, length, XDR_DECODE);
  std::memset(error, 0, sizeof *error);
  if (xdr_replymsg(&xdrs, &reply)) {
    _seterr_reply(&reply, error);
    if (error->re_status == RPC_SUCCESS &&
        !AUTH_VALIDATE(clnt->cl_auth, &reply.acpted_rply.ar_verf)) {
      error->re_status = RPC_AUTHERROR;
      error->re_why = AUTH_INVALIDRESP;
    }
    if (reply.acpted_rply.ar_verf.oa_base != nullptr) {
      xdrs.x_op = XDR_FREE;
      xdr_opaque_auth(&xdrs, &reply.acpted_rply.ar_verf);
    }
  } else {
    // The error was zeroed above, which reads as RPC_SUCCESS, so a failed decoding must set its
    // status.
    error->re_status = RPC_CANTDECODERES;
  }
  xdr_destroy(&xdrs);
  return error->re_status;
}
