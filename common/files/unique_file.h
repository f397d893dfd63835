// Exclusive creation of a file under a fresh name, for temporary names in
// shared folders and for files that are written aside and renamed into place.
#ifndef ZT_COMMON_FILES_UNIQUE_FILE_H
#define ZT_COMMON_FILES_UNIQUE_FILE_H

#include <sys/types.h>

#include <string>

namespace ztfiles {

// Creates folder/<prefix><six random characters><suffix> for writing with
// O_EXCL and O_NOFOLLOW, so an existing name or a planted symbolic link is
// never opened, and tries fresh names while the name is taken. Returns the
// descriptor (close-on-exec) and stores the name in *path; -1 with errno set
// when no file could be created. An empty folder means the current folder.
int CreateUniqueFile(const std::string& folder, const std::string& prefix,
                     const std::string& suffix, mode_t mode, std::string* path);

// Writes all of size bytes to fd, resuming after short writes and signals.
// False with errno set when a write fails.
bool WriteAll(int fd, const void* data, size_t size);

}  // namespace ztfiles

#endif
