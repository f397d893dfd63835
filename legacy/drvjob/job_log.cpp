/*
 * Makes the time stamp for a call's log lines and writes printf-style events with it through a
 * JOURNAL.
 */
#include "legacy/drvjob/job_log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "legacy/drvjob/debug_message.h"
#include "legacy/rpcclasses/journal.h"
#include "platform/base/clock.h"

namespace ztdrv {

std::string LogTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(ClockNow());
  std::tm local{};
  // The _r forms fill the caller's buffers, so no static buffer of the C library is shared.
  localtime_r(&now, &local);
  char text[64] = {};
  asctime_r(&local, text);
  std::string time(text);
  if (!time.empty() && time.back() == '\n') time.back() = ' ';
  return time;
}

bool PutLogLine(JOURNAL& journal, long faxid, const char* step, const std::string& time, const char* format, ...) {
  char event[512];
  va_list arguments;
  va_start(arguments, format);
  // An event longer than 511 characters is cut here and still terminated.
  std::vsnprintf(event, sizeof event, format, arguments);
  va_end(arguments);
  // The stamp keeps asctime's newline as a blank before the format's own.
  const std::string line = time + " $ps." + event;
  // putLog reports success as 0.
  if (journal.putLog(topf_desk, faxid, line.c_str()) == 0) return true;
  DebugMessage(kDebugError, "%s - Problems with writing log entry", step);
  return false;
}

}  // namespace ztdrv
