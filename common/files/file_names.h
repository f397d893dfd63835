// Renames, removals and links of files, and the letter of a page part in
// exported file names. A result flag ok is 1 for success and 0 for failure.
#ifndef ZT_COMMON_FILES_FILE_NAMES_H
#define ZT_COMMON_FILES_FILE_NAMES_H

#include <cstdint>

// Renames from over to in one step, so to is never missing in between.
// 1, or 0 with "can't rename %s to %s, errno=%d\n" on the standard error
// stream.
int32_t MoveFileReplace(const char* from, const char* to);

// *ok when path was removed or did not exist.
void RemoveIfExists(const char* path, int32_t* ok);

// Removes path; no result.
void RemoveFile(const char* path);

// *ok = the rename succeeded.
void RenameFile(const char* from, const char* to, int32_t* ok);

// Renames; no result.
void RenameNoCheck(const char* from, const char* to);

// Makes newName a second directory entry of existing. *ok = success.
void MakeHardLink(const char* existing, const char* newName, int32_t* ok);

// True when path exists and may be written by this process.
bool IsWritable(const char* path);

// Removes every file that the wildcard pattern (glob(3): *, ? and [...])
// matches; directories are left alone. Backslashes count as folder
// separators. No shell sees the pattern. Returns the number of files removed.
int DeleteByPattern(const char* pattern);

// The letter of a page part in exported file names: part 0 is 'a'.
char PartLetter(int part);

#endif
