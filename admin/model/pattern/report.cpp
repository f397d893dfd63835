/*
 * Formats failure messages, records them as COM error information and hands back the HRESULT for
 * the caller to return. Reports that name a class pass through Fail or FailLabel to Report, while
 * FailAlloc and FailOutOfMemory take no class and call ReportComError directly. An RPC failure has
 * two steps: TakeRpcFailure captures the code and text, and FailRpcCall reports them, at once or
 * from a stored RpcCallFailure.
 */
#include "admin/model/pattern/report.h"

#include <cstdarg>
#include <string>

#include "admin/model/errors/labels.h"
#include "admin/model/errors/report_com_error.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

void Report(const CoClassInfo& cls, HRESULT hr, const char* format, va_list args) {
  // The wide copy needs a name of its own, because ReportComErrorV is given a pointer into it.
  const std::u16string name = zt::com::AnsiToWide(cls.name);
  ReportComErrorV(name.c_str(), cls.iid, hr, format, args);
}

}  // namespace

HRESULT Fail(const CoClassInfo& cls, HRESULT hr, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Report(cls, hr, format, args);
  va_end(args);
  return hr;
}

// A catalog text is the format only when it takes the default's arguments.
HRESULT FailLabel(const CoClassInfo& cls, HRESULT hr, const char* label, const char* default_text, ...) {
  va_list args;
  va_start(args, default_text);
  Report(cls, hr, LookupLabelFormat(label, default_text), args);
  va_end(args);
  return hr;
}

HRESULT FailNotLoggedOn(const CoClassInfo& cls) {
  return FailLabel(cls, E_ACCESSDENIED, "AdmNoLogin", "You are not logged on");
}

HRESULT FailRpcCall(const CoClassInfo& cls, const RpcClient* client, const char* procedure) {
  return FailRpcCall(cls, TakeRpcFailure(client, procedure));
}

RpcCallFailure TakeRpcFailure(const RpcClient* client, const char* procedure) {
  HRESULT hr = RpcFailure();  // before anything else can change the socket layer's error
  return {hr, RpcClntErrorText(client, procedure)};
}

HRESULT FailRpcCall(const CoClassInfo& cls, const RpcCallFailure& failure) {
  // The error text goes in as an argument and not as the format, so a percent sign in it is
  // printed as it stands.
  return Fail(cls, failure.hr, "The RPC call failed.\r\n%s", failure.text.c_str());
}

HRESULT FailNotConnected(const CoClassInfo& cls) {
  return Fail(cls, E_ACCESSDENIED, "Object of class %s must be connected.", cls.name);
}

HRESULT FailAlloc(const char* child_class, HRESULT hr) {
  ReportComError(nullptr, IID_NULL, hr, "alloc of object of class %s failed", child_class);
  return hr;
}

// The system's error of a failed allocation is always "no memory" here.
HRESULT FailOutOfMemory() {
  HRESULT hr = E_OUTOFMEMORY;
  ReportComError(nullptr, IID_NULL, hr, "Out of memory");
  return hr;
}

HRESULT RpcFailure() { return RpcFailureHresult(); }

}  // namespace zt::admin
