// The lines the library writes into the server log of a desk document:
// the call's time as asctime writes it (its newline a blank), then the
// event. A line that cannot be written is only reported in the debug
// output; the operation goes on.
#ifndef ZT_LEGACY_DRVJOB_JOB_LOG_H
#define ZT_LEGACY_DRVJOB_JOB_LOG_H

#include <string>

class JOURNAL;

namespace ztdrv {

// The time of the platform clock, as the log lines of one call begin.
std::string LogTime();

// Writes the line "<time> $ps.<event text>" (the stamp's blank and the
// line's own between them) into the log of the desk
// document; when the server refuses it writes "<step> - Problems with
// writing log entry" to the debug output. True when written.
bool PutLogLine(JOURNAL& journal, long faxid, const char* step, const std::string& time, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

}  // namespace ztdrv

#endif
