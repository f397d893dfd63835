/*
 * Converts between the two time scales by shifting the epoch and scaling seconds to 100 ns units,
 * with a range check ahead of each calculation.
 */
#include "common/files/file_time.h"

#include "common/trace/trace.h"

namespace {

constexpr int64_t kUnitsPerSecond = 10000000;
// The largest file time the system converts: the signed 64-bit range.
constexpr uint64_t kMaxFileTime = 0x7FFFFFFFFFFFFFFFull;
// 922337203685 whole seconds fit the range; less the epoch offset, the last Unix time is
// 910692730085.
constexpr int64_t kMaxUnixTime = static_cast<int64_t>(kMaxFileTime / kUnitsPerSecond) - kFileTimeEpochSeconds;

}  // namespace

bool Time2FileTime(int64_t unixTime, FILETIME* fileTime) {
  if (unixTime < -kFileTimeEpochSeconds || unixTime > kMaxUnixTime) {
    TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "lTime = %lx\n", static_cast<long>(unixTime));
    return false;
  }
  // Adding the offset first makes times before 1970 non-negative: -1 becomes 11644473599 seconds
  // before scaling.
  uint64_t units = static_cast<uint64_t>(unixTime + kFileTimeEpochSeconds) * kUnitsPerSecond;
  fileTime->dwLowDateTime = static_cast<DWORD>(units);
  fileTime->dwHighDateTime = static_cast<DWORD>(units >> 32);
  return true;
}

bool FileTime2Time(const FILETIME& fileTime, int64_t* unixTime) {
  // Dividing before the epoch is subtracted drops fractions towards the earlier second: 15000000
  // units give 1 - 11644473600.
  uint64_t units = static_cast<uint64_t>(fileTime.dwHighDateTime) << 32 | fileTime.dwLowDateTime;
  if (units > kMaxFileTime) {
    TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "FileTime2Time() failed.\n");
    return false;
  }
  *unixTime = static_cast<int64_t>(units / kUnitsPerSecond) - kFileTimeEpochSeconds;
  return true;
}
