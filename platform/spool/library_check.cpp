#include "platform/spool/library_check.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/object_folder.h"
#include "platform/spool/spool_types.h"

namespace zt_spool {

namespace {

// Why the entry at path cannot be trusted, or empty when it can. A link
// is judged by where it lies; what it names is judged on the resolved path.
std::string Doubt(const std::string& path, bool folder) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "cannot be examined";
  if (!zt_kernel::TrustedServiceUser(st.st_uid)) return "belongs to another account";
  if (S_ISLNK(st.st_mode)) return {};
  if (folder && !S_ISDIR(st.st_mode)) return "is no folder";
  if (!folder && !S_ISREG(st.st_mode)) return "is no regular file";
  if ((st.st_mode & 022) != 0 && !(folder && (st.st_mode & S_ISVTX))) return "may be written by others";
  return {};
}

// The first doubt about path: "/", each folder below it, then the file.
std::string DoubtOnTheWay(const std::string& path, std::string* where) {
  std::vector<std::string> folders = {"/"};
  for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1))
    folders.push_back(path.substr(0, end));
  for (const std::string& folder : folders) {
    if (std::string doubt = Doubt(folder, true); !doubt.empty()) {
      *where = folder;
      return doubt;
    }
  }
  *where = path;
  return Doubt(path, false);
}

}  // namespace

BOOL LibraryTrusted(const std::string& path) {
  std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  if (!resolved) {
    if (errno == ENOENT || errno == ENOTDIR) return TRUE;  // the loader tells it is missing
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  for (const std::string& candidate : {path, std::string(resolved.get())}) {
    std::string where;
    const std::string doubt = DoubtOnTheWay(candidate, &where);
    if (!doubt.empty()) {
      const std::string text = "zt-spooler: refusing the library " + path + ": " + where + " " + doubt + "\n";
      OutputDebugStringA(text.c_str());
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace zt_spool
