// Failure reports of the object model's classes: each sets the thread's
// error information (through ReportComError) with the class's name as the
// source and its interface's IID, and answers the HRESULT so that a member
// can `return Fail(...)`.
#ifndef ZT_ADMIN_MODEL_PATTERN_REPORT_H
#define ZT_ADMIN_MODEL_PATTERN_REPORT_H

#include <string>

#include "admin/model/interfaces/coclass_table.h"
#include "common/rpc/rpc_client.h"
#include "platform/com/hresult.h"

namespace zt::admin {

// The message formatted from format and its arguments.
HRESULT Fail(const CoClassInfo& cls, HRESULT hr, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The catalog's text of label (default_text when it has none) formatted
// with the arguments.
HRESULT FailLabel(const CoClassInfo& cls, HRESULT hr, const char* label, const char* default_text,
                  ...);
// "You are not logged on" (label AdmNoLogin), E_ACCESSDENIED.
HRESULT FailNotLoggedOn(const CoClassInfo& cls);
// "The RPC call failed.\r\n%s" with the library's error text of the
// client's last call prefixed by the procedure; the RPC failure HRESULT.
HRESULT FailRpcCall(const CoClassInfo& cls, const RpcClient* client, const char* procedure);

// What FailRpcCall reports of a call, taken when the call failed so that it
// can be reported later, by the load whose read was made ahead of it.
struct RpcCallFailure {
  HRESULT hr;
  std::string text;
};
RpcCallFailure TakeRpcFailure(const RpcClient* client, const char* procedure);
HRESULT FailRpcCall(const CoClassInfo& cls, const RpcCallFailure& failure);
// "Object of class %S must be connected.", E_ACCESSDENIED.
HRESULT FailNotConnected(const CoClassInfo& cls);
// "alloc of object of class %s failed" with the child's name, no source and
// no IID; hr is the creation's result.
HRESULT FailAlloc(const char* child_class, HRESULT hr);
// "Out of memory", no source and no IID, E_OUTOFMEMORY.
HRESULT FailOutOfMemory();

// The HRESULT of a failed RPC call or client creation: the socket layer's
// last error with the bits 0x81000000 set.
HRESULT RpcFailure();

}  // namespace zt::admin

#endif
