// The one way the object model reports a failure: the message goes to the
// debugger output and becomes the calling thread's error information, so a
// scripting client sees it as the error's description.
#ifndef ZT_ADMIN_MODEL_ERRORS_REPORT_COM_ERROR_H
#define ZT_ADMIN_MODEL_ERRORS_REPORT_COM_ERROR_H

#include <cstdarg>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/types.h"

namespace zt::admin {

// Formats the message (printf style; %S takes a UTF-16 string), cut to 8191
// characters, writes it and "\n" to the debugger output, and sets an error
// object with the message as description, iid as GUID and className (null
// for none) as source. Never fails towards the caller: when no error object
// can be made it says so on the debugger output. The caller returns hr.
void ReportComError(const OLECHAR* className, REFIID iid, HRESULT hr, const char* format, ...);
void ReportComErrorV(const OLECHAR* className, REFIID iid, HRESULT hr, const char* format,
                     va_list args);

// The HRESULT of a failed RPC call or client creation: the socket layer's
// last error (in its Windows Sockets numbering) with the bits 0x81000000.
inline constexpr ULONG kRpcFailureBits = 0x81000000u;
HRESULT RpcFailureHresult();
// The socket layer's last error of the calling thread in Windows Sockets
// numbers (WSAECONNREFUSED 10061 and so on); other errors pass unchanged.
LONG SocketErrorCode();

}  // namespace zt::admin

#endif
