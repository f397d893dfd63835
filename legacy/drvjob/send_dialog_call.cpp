#include "legacy/drvjob/debug_message.h"
#include "legacy/drvjob/job_state.h"
#include "legacy/drvjob/send_road.h"

namespace ztdrv {

// The driver's build of the client's send dialog is not in the library
// yet: a job without merge receivers cannot choose its receivers.
long CallSendDialog(zt::ui::HWND*) {
  DebugMessage(kDebugEntry, "CallSendDialog...");
  DebugMessage(kDebugError, "CallSendDialog - return value %ld", -1L);
  DebugMessage(kDebugExit, "CallSendDialog - return value %ld", kFailed);
  return kFailed;
}

}  // namespace ztdrv
