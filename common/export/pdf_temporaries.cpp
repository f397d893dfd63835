#include "common/export/pdf_temporaries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>

namespace {

using FileId = std::pair<dev_t, ino_t>;

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, FileId>& Claimed() {
  static std::map<std::string, FileId> claimed;
  return claimed;
}

bool IdOf(const std::string& path, FileId* id) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *id = {st.st_dev, st.st_ino};
  return true;
}

bool OwnsLocked(const std::string& path) {
  const auto it = Claimed().find(path);
  FileId id;
  return it != Claimed().end() && IdOf(path, &id) && id == it->second;
}

}  // namespace

void ClaimPdfTemporary(const std::string& path) {
  std::lock_guard<std::mutex> hold(Lock());
  FileId id;
  if (IdOf(path, &id)) Claimed()[path] = id;
}

bool OwnsPdfTemporary(const std::string& path) {
  std::lock_guard<std::mutex> hold(Lock());
  return OwnsLocked(path);
}

void ReleasePdfTemporary(const std::string& path) {
  std::lock_guard<std::mutex> hold(Lock());
  if (OwnsLocked(path)) unlink(path.c_str());
  Claimed().erase(path);
}
