/*
 * Wraps the system's rename, unlink, link and access calls, and adds a wildcard delete and the
 * part letter. The wrappers keep no state and differ mainly in how they tell failure: a message, a
 * flag or nothing.
 */
#include "common/files/file_names.h"

#include <glob.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/util/link_file.h"

int32_t MoveFileReplace(const char* from, const char* to) {
  if (std::rename(from, to) == 0) return 1;
  std::fprintf(stderr, "can't rename %s to %s, errno=%d\n", from, to, errno);
  return 0;
}

// ENOENT counts as success, since the path is then gone as wanted; any other unlink error gives 0.
void RemoveIfExists(const char* path, int32_t* ok) {
  *ok = unlink(path) == 0 || errno == ENOENT ? 1 : 0;
}

void RemoveFile(const char* path) { unlink(path); }

void RenameFile(const char* from, const char* to, int32_t* ok) {
  *ok = std::rename(from, to) == 0 ? 1 : 0;
}

void RenameNoCheck(const char* from, const char* to) { std::rename(from, to); }

void MakeHardLink(const char* existing, const char* newName, int32_t* ok) {
  *ok = BackupLinkFile(existing, newName) == 0 ? 1 : 0;
}

bool IsWritable(const char* path) { return access(path, W_OK) == 0; }

int DeleteByPattern(const char* pattern) {
  std::string normalised = pattern;
  for (char& c : normalised) {
    if (c == '\\') c = '/';
  }
  glob_t found;
  // Like the command interpreter's wildcards, * and ? also match a leading
  // dot; with the backslashes gone nothing in the pattern is an escape.
  int result = glob(normalised.c_str(), GLOB_NOESCAPE | GLOB_PERIOD | GLOB_NOSORT, nullptr, &found);
  int removed = 0;
  // The loop tests result too, so a glob without matches or with an error removes nothing and the
  // function returns 0.
  for (size_t i = 0; result == 0 && i < found.gl_pathc; ++i) {
    if (unlink(found.gl_pathv[i]) == 0) ++removed;
  }
  globfree(&found);
  return removed;
}

// The range is not checked here: 0 gives 'a' and 16 gives 'q'.
char PartLetter(int part) { return static_cast<char>('a' + part); }
