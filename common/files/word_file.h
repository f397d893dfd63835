// Word files: up to 1000 32-bit values, each stored as four bytes, most
// significant first. The page flag words of a document travel in one.
#ifndef ZT_COMMON_FILES_WORD_FILE_H
#define ZT_COMMON_FILES_WORD_FILE_H

#include <cstdint>

inline constexpr int kWordFileMaxValues = 1000;

// Reads path into values (room for kWordFileMaxValues). *count is the number
// of values read, at most 1000, or 0 when the file is missing or empty or a
// value is cut short by the end of the file.
void ReadWordFile(const char* path, int32_t* values, int16_t* count);

// Replaces path by a word file of count values. The values are written to a
// new file beside it, which is renamed over the old one only when every byte
// was written and the file closed, so a failure leaves the old file intact.
// *ok is 1 on success, 0 on failure (also for a negative count).
void WriteWordFile(const char* path, const int32_t* values, int16_t count, int32_t* ok);

#endif
