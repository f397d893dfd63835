// Replacing a file's content so that a failure midway leaves the old file
// as it was: the bytes go to a temporary beside it (".<name>.<pid>.<n>.tmp",
// which RemoveFilesOfDeadProcesses knows) that is then renamed over it.
#ifndef ZT_PLATFORM_BASE_REPLACE_FILE_H
#define ZT_PLATFORM_BASE_REPLACE_FILE_H
#pragma GCC visibility push(default)

#include <cstddef>
#include <string>

// Writes the bytes as the file's new content, keeping an old file's mode
// (a new one gets 0666 less the umask). False, with the file untouched and
// no temporary left, when it cannot.
bool ReplaceFileBytes(const std::string& path, const void* data, size_t size);

#pragma GCC visibility pop
#endif
