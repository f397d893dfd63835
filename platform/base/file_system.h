// The file calls of the Windows API the setups make: the temporary folder
// and temporary file names, copying, attributes and deleting. Paths are
// this system's ('/'); every call sets the last Windows error on failure.
#ifndef ZT_PLATFORM_BASE_FILE_SYSTEM_H
#define ZT_PLATFORM_BASE_FILE_SYSTEM_H
#pragma GCC visibility push(default)

#include "platform/base/win_error.h"
#include "platform/base/win_types.h"

inline constexpr DWORD MAX_PATH = 260;

// Makes a file name in folder from the first three characters of prefix, four
// hexadecimal digits and ".tmp" into buffer (MAX_PATH characters). With
// unique 0 the digits are chosen so that the file is new: it is created
// exclusively (never through a name somebody made first, a link included),
// readable and writable by its owner only, and the number is returned; with
// another unique the name is only built from it. 0 with the last error when
// folder is missing or unwritable, the prefix holds '/', or the name does not
// fit.
UINT GetTempFileName(const char* folder, const char* prefix, UINT unique, char* buffer);

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY for a file
// its owner may not write, else FILE_ATTRIBUTE_NORMAL (0x80);
// INVALID_FILE_ATTRIBUTES with the last error when there is nothing at path.
DWORD GetFileAttributes(const char* path);

// FILE_ATTRIBUTE_READONLY takes away every write permission; without it the
// owner may write again. The other attributes are accepted and ignored.
BOOL SetFileAttributes(const char* path, DWORD attributes);

// Copies the bytes, permissions and modification time of existing to target. The new file takes
// the target's place at once (renamed over it, so a link at target is
// replaced, never followed). FALSE with ERROR_FILE_EXISTS when target exists
// and fail_if_exists is set, ERROR_ACCESS_DENIED when it is read-only.
BOOL CopyFile(const char* existing, const char* target, BOOL fail_if_exists);

// Removes the file at path; FALSE with ERROR_FILE_NOT_FOUND when there is
// none, ERROR_ACCESS_DENIED for a folder or a read-only file.
BOOL DeleteFile(const char* path);

#pragma GCC visibility pop
#endif
