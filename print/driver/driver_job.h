// The stand-in driver's hand-over of a stream to a printer of the spooler.
#ifndef ZT_PRINT_DRIVER_DRIVER_JOB_H
#define ZT_PRINT_DRIVER_DRIVER_JOB_H

#include <string>

#include "platform/base/win_types.h"

namespace ztdriver {

// Queues the stream as a job named document on the printer, with the
// datatype "RAW"; the job's id, or 0 with the last error.
DWORD SubmitJob(const char* printer, const std::string& document, const std::string& stream);

}  // namespace ztdriver

#endif
