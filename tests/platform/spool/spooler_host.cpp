// Test helper: the spooler as a program of its own. Registers the print
// processor at argv[1] with the printer "InternalFPR", serves the spooler's
// socket, sets the event "zt.spooler.ready" and runs until "zt.spooler.stop"
// is set. Exits with 0, or 1 when it could not start.
#include "platform/base/kernel_objects.h"
#include "platform/spool/spool_service.h"
#include "platform/spool/winspool.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  HANDLE ready = OpenEvent(EVENT_ALL_ACCESS, FALSE, "zt.spooler.ready");
  HANDLE stop = OpenEvent(SYNCHRONIZE, FALSE, "zt.spooler.stop");
  if (!ready || !stop || !AddPrintProcessor("InternalPPR", argv[1]) ||
      !SpoolerAddPrinter("InternalFPR", "Internal Fax Driver", "FILE:", "InternalPPR", "RAW") ||
      !SpoolerStartServing())
    return 1;
  SetEvent(ready);
  WaitForSingleObject(stop, INFINITE);
  SpoolerStopServing();
  SpoolerReset();
  return 0;
}
