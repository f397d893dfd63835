/*
 * Wraps the C library's directory stream in a handle that opens it only when an entry is asked for
 * and counts the entries delivered. Rewinding closes the stream, so the next read opens the
 * directory anew, and seeking is a rewind followed by reads.
 */
#include "common/files/dir_iter.h"

#include <dirent.h>

#include <new>
#include <string>

namespace ztfiles {

struct DirHandle {
  std::string path;
  ::DIR* search = nullptr;  // null when no search is running
  int32_t position = 0;
  DirEntry entry{nullptr};
};

DirHandle* opendir(const char* path) {
  if (path == nullptr) return nullptr;
  return new (std::nothrow) DirHandle{path};
}

DirEntry* readdir(DirHandle* dir) {
  if (dir == nullptr) return nullptr;
  if (dir->search == nullptr) {
    dir->search = ::opendir(dir->path.c_str());
    if (dir->search == nullptr) return nullptr;
  }
  ::dirent* found = ::readdir(dir->search);
  if (found == nullptr) return nullptr;
  ++dir->position;
  dir->entry.d_name = found->d_name;
  return &dir->entry;
}

int32_t telldir(const DirHandle* dir) { return dir == nullptr ? -1 : dir->position; }

void rewinddir(DirHandle* dir) {
  if (dir == nullptr) return;
  if (dir->search != nullptr) ::closedir(dir->search);
  dir->search = nullptr;
  dir->position = 0;
  // The name pointed into the stream just closed.
  dir->entry.d_name = nullptr;
}

void seekdir(DirHandle* dir, int32_t n) {
  rewinddir(dir);
  // A count past the end stops after the last entry, and telldir then gives the number of entries
  // delivered.
  for (int32_t i = 0; i < n; ++i) {
    if (readdir(dir) == nullptr) break;
  }
}

int closedir(DirHandle* dir) {
  if (dir == nullptr) return -1;
  rewinddir(dir);
  delete dir;
  return 0;
}

}  // namespace ztfiles
