// Temporary file names that can be cleaned up together with the names
// derived from them by appending to them (an extension after ".tmp").
#ifndef ZT_COMMON_FILES_TEMP_NAME_H
#define ZT_COMMON_FILES_TEMP_NAME_H

#include "common/os/os.h"

// Prefix of every temporary name made here.
inline constexpr char kTempNamePrefix[] = "ZTM";

// Creates a new empty file "ZTM<unique>.tmp" in the temporary folder
// exclusively (an existing name or a symbolic link is never opened) and
// copies its path into buffer, which holds OS_MAX_PATH bytes. False, with an
// empty buffer, when no file could be created.
bool MakeTempName(char* buffer);

// Deletes path; when its base name starts with "ZTM" and its first '.'
// begins ".tmp", also deletes the name cut right after that ".tmp", the
// temporary file it was derived from (traced at level 2).
void RemoveTempName(const char* path);

#endif
