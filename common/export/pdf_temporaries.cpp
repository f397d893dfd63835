/*
 * Keeps, for each target path, the name, device and inode numbers, and open descriptor of a
 * temporary TIFF, together with the document that writes it. A claim stores the record, a lookup
 * hands it back only while the name still leads to the same inode, and a release drops it. One
 * mutex guards the shared map, and the helpers expect it to be held.
 */
#include "common/export/pdf_temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <utility>

namespace {

using FileId = std::pair<dev_t, ino_t>;

// The open descriptor keeps the file's inode alive, so a file put in its
// place later can never carry the same identity.
struct Temporary {
  std::string name;
  FileId id;
  int fd;
  std::unique_ptr<TiffDocument> document;
};

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, Temporary>& Claimed() {
  static std::map<std::string, Temporary> claimed;
  return claimed;
}

bool IdOf(const std::string& path, FileId* id) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link put at the name fails the regular-file test.
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *id = {st.st_dev, st.st_ino};
  return true;
}

// The recorded temporary of path when the file there is still it; null otherwise.
const Temporary* OwnedLocked(const std::string& path) {
  const auto it = Claimed().find(path);
  FileId id;
  if (it == Claimed().end() || !IdOf(it->second.name, &id) || id != it->second.id) return nullptr;
  return &it->second;
}

void Forget(const std::string& path) {
  const auto it = Claimed().find(path);
  if (it == Claimed().end()) return;
  if (it->second.document) it->second.document->Close();
  close(it->second.fd);
  Claimed().erase(it);
}

}  // namespace

std::string PdfTemporaryCandidate(const std::string& path, int attempt) {
  std::string name = path + ".tmp";
  if (attempt > 0) name += "." + std::to_string(getpid()) + "." + std::to_string(attempt);
  return name;
}

void ClaimPdfTemporary(const std::string& path, const std::string& temporary,
                       std::unique_ptr<TiffDocument> document) {
  std::lock_guard<std::mutex> hold(Lock());
  Forget(path);
  const int fd = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  FileId id;
  // The record is made only if the descriptor and the name agree on one regular file. On a
  // mismatch, as on a failed open, the document is destroyed on return and so closed.
  if (fstat(fd, &st) != 0 || !IdOf(temporary, &id) || id != FileId{st.st_dev, st.st_ino}) {
    close(fd);
    return;
  }
  Claimed()[path] = Temporary{temporary, id, fd, std::move(document)};
}

std::string OwnedPdfTemporary(const std::string& path, TiffDocument** document) {
  std::lock_guard<std::mutex> hold(Lock());
  const Temporary* owned = OwnedLocked(path);
  if (document != nullptr) *document = owned != nullptr ? owned->document.get() : nullptr;
  return owned != nullptr ? owned->name : std::string();
}

void ReleasePdfTemporary(const std::string& path) {
  std::lock_guard<std::mutex> hold(Lock());
  // The unlink comes first because Forget erases the record that owned points into.
  if (const Temporary* owned = OwnedLocked(path)) unlink(owned->name.c_str());
  Forget(path);
}
