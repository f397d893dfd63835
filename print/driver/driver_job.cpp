// A job of the stand-in driver, written as a printing program writes one.
#include "print/driver/driver_job.h"

#include "platform/com/ansi.h"
#include "platform/spool/spool_client.h"

namespace ztdriver {

DWORD SubmitJob(const char* printer, const std::string& document, const std::string& stream) {
  HANDLE handle = nullptr;
  if (!OpenPrinter(printer, &handle, nullptr)) return 0;
  std::u16string name = zt::com::Utf8ToWide(document);
  std::u16string datatype = u"RAW";
  // info only points into name and datatype, so both strings must stay alive and unchanged across
  // StartDocPrinterW.
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, reinterpret_cast<LPWSTR>(datatype.data())};
  DWORD id = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info));
  if (id) {
    DWORD written = 0;
    // A write that succeeds but takes fewer bytes than the stream holds counts as failed, so the
    // job is aborted.
    const bool wrote = WritePrinter(handle, stream.data(), static_cast<DWORD>(stream.size()), &written) &&
                       written == stream.size();
    if (!wrote) {
      // AbortPrinter can overwrite the last error, so the value left by the write is saved first
      // and put back.
      const DWORD error = GetLastError();
      AbortPrinter(handle);
      SetLastError(error);
      id = 0;
    } else if (!EndDocPrinter(handle)) {
      id = 0;
    }
  }
  // The last error is carried across ClosePrinter in the same way, for a caller that gets 0.
  const DWORD error = GetLastError();
  ClosePrinter(handle);
  SetLastError(error);
  return id;
}

}  // namespace ztdriver
