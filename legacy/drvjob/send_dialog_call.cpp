/*
 * Runs the modal send dialog on the job's shared send record, receiver list and cover page flag,
 * and turns its answer into the driver's return codes.
 */
#include <memory>
#include <new>

#include "legacy/client/shared/send_select_dialog.h"
#include "legacy/drvjob/debug_message.h"
#include "legacy/drvjob/driver_exports.h"
#include "legacy/drvjob/job_state.h"
#include "legacy/drvjob/send_road.h"

namespace ztdrv {

long CallSendDialog(zt::ui::HWND* owner) {
  DebugMessage(kDebugEntry, "CallSendDialog...");
  // A failed allocation gives a null pointer, not an exception; the result is then -1, which ends
  // as kFailed below.
  std::unique_ptr<CDialogSendSelect> dialog(new (std::nothrow)
                                                CDialogSendSelect(owner, pa_s_rec, &ppReceiver, &fCoverpage));
  const long result = dialog ? static_cast<long>(dialog->DoModal()) : -1;
  dialog.reset();
  DebugMessage(kDebugInfo, "CallSendDialog - return value %ld", result);
  // Cancel has its own code because SendJob deletes the job document on it, but keeps the document
  // on a failure.
  const long code = result == IDC_SEND_SEND ? kOk : result == IDC_SEND_CANCEL ? kRefused : kFailed;
  DebugMessage(kDebugExit, "CallSendDialog - return value %ld", code);
  return code;
}

}  // namespace ztdrv
