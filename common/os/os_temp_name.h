// Temporary file names, with the first unique number to try exposed so tests
// can make names collide on purpose.
#ifndef ZT_COMMON_OS_OS_TEMP_NAME_H
#define ZT_COMMON_OS_OS_TEMP_NAME_H

#include <cstdint>

// OsTempFileName trying the unique numbers from start (0 is never used) on.
uint32_t OsTempFileNameFrom(char* buffer, const char* prefix, const char* dir, uint32_t start);

#endif
