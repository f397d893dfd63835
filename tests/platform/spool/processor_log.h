// What the sample processor records for a job it prints to the end.
#ifndef ZT_TESTS_PLATFORM_SPOOL_PROCESSOR_LOG_H
#define ZT_TESTS_PLATFORM_SPOOL_PROCESSOR_LOG_H

#include <algorithm>
#include <string>

#include "platform/spool/winspool.h"

// The lines of job id of document (size bytes, submitted by user) on
// printer: opened, printed on the thread it was opened on, its own
// document started, GetJob asked for the size first and then read, the
// bytes read back in reads of 128 KB and a short last one, closed.
inline std::string PrintedJobLog(const std::string& printer, DWORD id, const std::string& document,
                                 const std::string& user, size_t size) {
  const std::string job = std::to_string(id);
  std::string lines = "open " + printer + " job " + job + " doc " + document + " type RAW out (null)\n";
  lines += "print " + printer + ", Job " + job + " same thread\n";
  lines += "startdoc " + job + "\ngetjob size FALSE 122\n";
  lines += "getjob user " + user + " doc " + document + "\n";
  for (size_t left = size; left > 0; left -= std::min<size_t>(left, 131072))
    lines += "read " + std::to_string(std::min<size_t>(left, 131072)) + "\n";
  return lines + "read 0\nclose\n";
}

#endif
