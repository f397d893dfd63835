/*
 * Turns a failure into a debugger message and the thread's COM error information, and translates
 * errno values into Windows Sockets numbers. ReportComError only packs its arguments for
 * ReportComErrorV. SocketErrorCode reads the last error and RpcFailureHresult builds on it, so
 * both must be called before another call can change that error.
 */
#include "admin/model/errors/report_com_error.h"

#include <cerrno>
#include <string>

#include "admin/model/errors/message_format.h"
#include "platform/base/debug_output.h"
#include "platform/base/last_error.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"

namespace zt::admin {

void ReportComErrorV(const OLECHAR* className, REFIID iid, HRESULT, const char* format,
                     va_list args) {
  // Keep this the first local: it is then destroyed last, after the string work and the COM calls
  // below.
  LastErrorSaver keepLastError;
  std::string message = FormatMessageV(format, args);
  // Written before the error object is attempted, so the text is out even when the object cannot
  // be made.
  OutputDebugStringA(message.c_str());
  OutputDebugStringA("\n");

  zt::com::ComPtr<ICreateErrorInfo> create;
  if (FAILED(CreateErrorInfo(create.Put())) || !create) {
    OutputDebugStringA("can not create error info.\n");
    return;
  }
  std::u16string description = zt::com::AnsiToWide(message);
  create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
  create->SetGUID(iid);
  create->SetSource(const_cast<LPOLESTR>(className));
  create->SetHelpContext(0);
  create->SetHelpFile(nullptr);
  // SetErrorInfo wants the reading interface of the object just filled in, so it is queried from
  // the same object.
  zt::com::ComPtr<IErrorInfo> info;
  if (FAILED(create.As(&info))) {
    OutputDebugStringA("can not get error info.\n");
    return;
  }
  SetErrorInfo(0, info.Get());
}

void ReportComError(const OLECHAR* className, REFIID iid, HRESULT hr, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ReportComErrorV(className, iid, hr, format, args);
  va_end(args);
}

LONG SocketErrorCode() {
  struct Mapping {
    int error;
    LONG wsa;
  };
  static constexpr Mapping kMappings[] = {
      {EINTR, 10004},        {EBADF, 10009},        {EACCES, 10013},       {EFAULT, 10014},
      {EINVAL, 10022},       {EMFILE, 10024},       {EWOULDBLOCK, 10035},  {EINPROGRESS, 10036},
      {EALREADY, 10037},     {ENOTSOCK, 10038},     {EMSGSIZE, 10040},     {EADDRINUSE, 10048},
      {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},    {ENETUNREACH, 10051},  {ECONNABORTED, 10053},
      {ECONNRESET, 10054},   {ENOBUFS, 10055},      {EISCONN, 10056},      {ENOTCONN, 10057},
      {EPIPE, 10058},        {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061}, {EHOSTDOWN, 10064},
      {EHOSTUNREACH, 10065},
  };
  int error = LastErrorGet();
  for (const Mapping& m : kMappings)
    if (m.error == error) return m.wsa;
  return error;
}

HRESULT RpcFailureHresult() {
  // ECONNREFUSED maps to 10061 (0x274D) and gives 0x8100274D. The top bit is set whatever the
  // code, even 0, so the result always tests as FAILED.
  return static_cast<HRESULT>(static_cast<ULONG>(SocketErrorCode()) | kRpcFailureBits);
}

}  // namespace zt::admin
