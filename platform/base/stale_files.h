// Files that a process leaves while it writes (temporaries renamed over a
// store, a spooler's job data) carry its process id; once that process is
// gone, the next writer removes what it left. Shared by the registry store,
// the profile files and the spooler.
#ifndef ZT_PLATFORM_BASE_STALE_FILES_H
#define ZT_PLATFORM_BASE_STALE_FILES_H
#pragma GCC visibility push(default)

#include <sys/types.h>

#include <string>

// Removes the files of folder whose names begin with prefix followed by the
// id of a process that no longer runs (and then anything but a digit, or
// the end); the caller holds whatever lock keeps live writers from making
// such files meanwhile. The count removed.
int RemoveFilesOfDeadProcesses(const std::string& folder, const std::string& prefix);

#pragma GCC visibility pop
#endif
