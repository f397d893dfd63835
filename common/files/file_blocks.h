// Whole files and parts of files. A result flag ok is 1 for success and 0
// for failure; nothing here ends the process or traces.
#ifndef ZT_COMMON_FILES_FILE_BLOCKS_H
#define ZT_COMMON_FILES_FILE_BLOCKS_H

#include <sys/stat.h>

#include <cstdint>

// The file's status record as the system reports it: 0, or -1 when the file
// cannot be reached (the record is then untouched).
int StatFile(const char* path, struct stat* status);

// Appends length bytes to path, creating it (owner read and write).
// *ok = every byte was written and the file closed.
void AppendToFile(const char* path, int64_t length, const void* data, int32_t* ok);

// Offset 0 creates or truncates path; any other offset opens the existing
// file and writes there. *ok = every byte was written and the file closed.
void WriteFilePart(const char* path, int64_t offset, int64_t length, const void* data, int32_t* ok);

// Creates or truncates path and writes length bytes.
// *ok = every byte was written and the file closed.
void WriteWholeFile(const char* path, int64_t length, const void* data, int32_t* ok);

// Length 0: *bytesRead = the file's size, nothing is read, *ok = the file
// exists. Otherwise reads up to length bytes from offset into buffer until
// the file ends; *bytesRead counts them, *ok = the file could be opened,
// positioned and read.
void ReadFilePart(const char* path, int64_t offset, int64_t length, void* buffer,
                  int64_t* bytesRead, int32_t* ok);

// Reads the whole file into a block from malloc (the caller frees it), with
// one zero byte after the data so that text can be used as a string. On
// failure *data is null and *length 0.
void ReadWholeFile(const char* path, int64_t* length, unsigned char** data, int32_t* ok);

#endif
