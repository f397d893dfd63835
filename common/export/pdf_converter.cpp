#include "common/export/pdf_converter.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/process.h"

int ConvertTiffToPdf(const char* tiffPath, const char* pdfPath) {
  if (tiffPath == nullptr || pdfPath == nullptr) return 1;
  // "--" keeps an input path that starts with '-' from reading as an option.
  const std::vector<std::string> argv = {"tiff2pdf", "-o", pdfPath, "--", tiffPath};
  ProcessPipe output;
  if (!ProcessStartPiped(argv, true, &output)) return 1;
  char discard[4096];
  while (read(output.fd, discard, sizeof discard) > 0) {
  }
  close(output.fd);
  return ProcessWait(output.pid) == 0 ? 0 : 1;
}
