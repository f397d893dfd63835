// Conversion between Unix time (seconds since 1970, UTC) and file time
// (100 ns units since 1601, UTC). Both are 64-bit, so dates past 2038 and
// before 1970 convert like any other.
#ifndef ZT_COMMON_FILES_FILE_TIME_H
#define ZT_COMMON_FILES_FILE_TIME_H

#include <cstdint>

#include "platform/com/types.h"

// Seconds from 1 January 1601 to 1 January 1970.
inline constexpr int64_t kFileTimeEpochSeconds = 11644473600;

// The file time of the same second. False (traced at level 1, *fileTime
// untouched) when the time lies before 1601 or beyond the file time's range.
bool Time2FileTime(int64_t unixTime, FILETIME* fileTime);

// The Unix time of the same second, fractions dropped. False (traced at
// level 1, *unixTime untouched) for a file time beyond the signed 64-bit
// range that the system accepts.
bool FileTime2Time(const FILETIME& fileTime, int64_t* unixTime);

#endif
