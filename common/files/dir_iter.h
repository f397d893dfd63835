// Directory iteration with a position that counts delivered entries. The
// functions carry the names of the C library's own and therefore live in a
// namespace, so that glibc's symbols stay untouched.
#ifndef ZT_COMMON_FILES_DIR_ITER_H
#define ZT_COMMON_FILES_DIR_ITER_H

#include <cstdint>

namespace ztfiles {

// The entry handed to callers; d_name is valid until the next call on the
// handle.
struct DirEntry {
  const char* d_name;
};

struct DirHandle;

// A new handle on the directory path; the directory is not opened yet (a
// missing one shows at the first readdir). Null when path is null or memory
// runs out.
DirHandle* opendir(const char* path);

// The next entry ("." and ".." included, as the system reports them), or
// null at the end, on failure and for a null handle. The first call starts
// the search; each entry delivered counts one position.
DirEntry* readdir(DirHandle* dir);

// The number of entries delivered since the start; -1 for a null handle.
int32_t telldir(const DirHandle* dir);

// Rewinds, then reads n entries, so that the next readdir delivers entry n.
void seekdir(DirHandle* dir, int32_t n);

// Ends a running search; the next readdir starts again at position 0.
void rewinddir(DirHandle* dir);

// Ends a running search and frees the handle; 0, or -1 for a null handle.
int closedir(DirHandle* dir);

}  // namespace ztfiles

#endif
