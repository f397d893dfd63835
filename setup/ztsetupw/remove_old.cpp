// What an older installation left of the print path goes before anything
// is installed, and again when the installation is removed.
#include "platform/base/debug_output.h"
#include "platform/spool/winspool.h"
#include "setup/install/install_library.h"
#include "setup/ztsetupw/connector_parts.h"

namespace zt::setup {

bool RemoveOldPrinters() {
  for (const char* printer : {"InternalFPR", "InternalTPR", "FAX MAPI Printer", "TELEX MAPI Printer"})
    if (!RemovePrinter(printer)) break;
  const char* environment = IsWindows95() ? "Windows 4.0" : nullptr;
  for (const char* driver : {"InternalTPR", "InternalFPR"}) DeletePrinterDriver(nullptr, environment, driver);
  // Print processors are one set whatever the environment.
  if (!DeletePrintProcessor(nullptr, nullptr, "InternalPPR")) OutputDebugStringA("DeletePrintProcessor() failed.\r\n");
  AddNulPort();
  return true;
}

}  // namespace zt::setup
