// Ending a job by sending it: the fax job document once per receiver (from
// the last receiver to the first), or onto a user's desk, and the telex
// text through the server's telex printer. Both end with the job reset.
#ifndef ZT_LEGACY_DRVJOB_SEND_ROAD_H
#define ZT_LEGACY_DRVJOB_SEND_ROAD_H

#include "platform/ui/window.h"

namespace ztdrv {

// The work of SendFaxDoc: 0 done (also with nothing to do), 4 the send
// dialog was cancelled, 8 failure.
long SendJob();

// The work of SendTelex: 0 sent, 4 cancelled, 8 failure.
long SendTelexJob(const char* text, long size);

// Runs the driver's send dialog over the send record, the receiver list
// and the cover flag, owned by the window in the variable: 0 sent or a user
// chosen, 4 cancelled, 8 anything else.
long CallSendDialog(zt::ui::HWND* owner);

}  // namespace ztdrv

#endif
