// The account and folders a program asks the system for: the user it runs
// as, the temporary folder and the installation's library folder (where
// the system's own programs and libraries lie, in place of the Windows
// system directory).
#ifndef ZT_PLATFORM_BASE_SYSTEM_FOLDERS_H
#define ZT_PLATFORM_BASE_SYSTEM_FOLDERS_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/base/win_types.h"

// $TMPDIR when set and not empty, else /tmp; always with a trailing '/'.
std::string TempFolderPath();

// $ZT_MAPI_LIBDIR when set and not empty, else the folder of the running
// program ("." when that cannot be read); no trailing '/'.
std::string InstallationLibraryFolder();

// The name of the account the process runs as (its effective user); empty
// when the account has no name.
std::string CurrentUserName();

// The Windows forms over the three above. Each copies its text with the
// terminating NUL when it fits: GetUserName sets *size to the characters
// with the NUL and returns TRUE, else FALSE with ERROR_INSUFFICIENT_BUFFER
// and *size the size needed; GetTempPath and GetSystemDirectory return the
// characters copied without the NUL, or the size needed with it (nothing
// copied) when the buffer is too small.
BOOL GetUserName(char* buffer, DWORD* size);
DWORD GetTempPath(DWORD size, char* buffer);
UINT GetSystemDirectory(char* buffer, UINT size);

#pragma GCC visibility pop
#endif
