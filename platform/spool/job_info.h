// A job as GetJob describes it at level 1, the record it is packed into and
// its form on the spooler's socket. Shared by the spooler and the printing
// programs' side.
#ifndef ZT_PLATFORM_SPOOL_JOB_INFO_H
#define ZT_PLATFORM_SPOOL_JOB_INFO_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/spool/spool_types.h"
#include "platform/spool/winspool.h"

namespace zt_spool {

struct JobDescription {
  DWORD id = 0;
  DWORD status = 0;  // JOB_STATUS_* bits
  std::string printer, user, document, datatype, status_text;  // UTF-8
};

// What SetJob changes: at level 1 the status text and the error bit of
// status, at level 0 the command.
struct JobChange {
  DWORD level = 0;
  DWORD command = 0;
  DWORD status = 0;
  std::string status_text;
};

// The level 1 record of job into buffer, strings packed from its end; with
// too small a buffer FALSE, ERROR_INSUFFICIENT_BUFFER and *needed the size.
BOOL JobInfo1Pack(const JobDescription& job, LPBYTE buffer, DWORD size, DWORD* needed);

std::string JobDescriptionEncode(const JobDescription& job);
// False for a body that is not one.
bool JobDescriptionDecode(const std::string& body, JobDescription* job);

// SetJob's change from its level, record (a JOB_INFO_1W at level 1) and
// command; false with ERROR_INVALID_PARAMETER for level 1 without a record.
bool JobChangeOf(DWORD level, LPBYTE job, DWORD command, JobChange* change);

// A job's end as SpoolerJobWait gives it, on the spooler's socket.
std::string JobStateEncode(const JobState& state);
// False, leaving *state as it was, for a body too short for its numbers;
// its texts are filled only when all three are there.
bool JobStateDecode(const std::string& body, JobState* state);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
