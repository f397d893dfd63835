// Folder iteration.
#include <dirent.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/os/os.h"

// The state of one iteration, from OsOpenDir to OsCloseDir. entry points into name of the same
// object, so an OsDir must not be copied, and each successful read overwrites the previous name.
struct OsDir {
  long count = 0;
  std::string pattern;      // the folder followed by "/*"
  DIR* search = nullptr;    // open from the first OsReadDir on
  bool started = false;
  char name[256] = {};      // the current entry's name
  OsDirEntry entry{name};
};

extern "C" {

OsDir* OsOpenDir(const char* path) {
  if (!path || std::strlen(path) + 3 > OS_MAX_PATH) return nullptr;
  OsDir* dir = new (std::nothrow) OsDir;
  if (!dir) return nullptr;
  dir->pattern = std::string(path) + "/*";
  return dir;
}

OsDirEntry* OsReadDir(OsDir* dir) {
  if (!dir) return nullptr;
  if (!dir->started) {
    // Set before opening, so a folder that fails to open is not tried again.
    dir->started = true;
    const std::string folder = dir->pattern.substr(0, dir->pattern.size() - 2);
    dir->search = opendir(folder.empty() ? "/" : folder.c_str());
  }
  if (!dir->search) return nullptr;
  const dirent* found = readdir(dir->search);
  if (!found) return nullptr;
  std::snprintf(dir->name, sizeof dir->name, "%s", found->d_name);
  ++dir->count;
  return &dir->entry;
}

int OsCloseDir(OsDir* dir) {
  if (!dir) return -1;
  if (dir->search) closedir(dir->search);
  delete dir;
  return 0;
}

}  // extern "C"
