#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/base/config_folder.h"
#include "platform/base/stale_files.h"
#include "platform/registry/registry.h"

namespace zt::registry {
namespace {

const char* RootName(Root root) {
  switch (root) {
    case Root::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case Root::CurrentUser: return "HKEY_CURRENT_USER";
    case Root::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case Root::Users: return "HKEY_USERS";
  }
  return "HKEY_UNKNOWN";
}

// Closes the descriptor it holds when it goes or takes another.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& o) noexcept {
    if (this != &o) {
      if (fd_ >= 0) close(fd_);
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// What the cached tree was read from; a different file means re-read.
// Stat alone cannot tell every version apart: ext4 hands a freed inode out
// again at once and the modification time moves in coarse ticks, so two
// rewrites of one size within a tick can look alike. Hence the cache keeps
// the file it read open, which keeps its inode from being reused (a file
// with the same inode number is that file), and compares the generation on
// the file's first line, which catches a rewrite in place.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  bool SameAs(const struct stat& st) const {
    return dev == st.st_dev && ino == st.st_ino && size == st.st_size &&
           mtime.tv_sec == st.st_mtim.tv_sec && mtime.tv_nsec == st.st_mtim.tv_nsec;
  }
};

struct CachedRoot {
  FileDescriptor file;  // what tree was read from; none while the file is missing
  FileStamp stamp;
  uint64_t generation = 0;
  Key tree;
};

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

// The cached roots of one registry folder; another folder empties it, so
// the files of a folder no longer used are not held open.
std::map<std::string, CachedRoot>& Cache() {
  static std::map<std::string, CachedRoot> cache;
  static std::string folder;
  if (std::string now = StoreFolder(); now != folder) {
    cache.clear();
    folder = std::move(now);
  }
  return cache;
}

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  return s;
}

// Reads up to size bytes at offset; the count read, or -1.
ssize_t ReadAt(int fd, char* buf, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, buf + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool ReadWhole(int fd, std::string* out) {
  out->clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ReadAt(fd, buf, sizeof buf, static_cast<off_t>(out->size()));
    if (n < 0) return false;
    if (n == 0) return true;
    out->append(buf, static_cast<size_t>(n));
  }
}

// The generation on the first line of the open file, or -1 when it cannot
// be read.
int64_t HeldGeneration(int fd) {
  char head[kGenerationHeadSize];
  const ssize_t n = ReadAt(fd, head, sizeof head, 0);
  if (n < 0) return -1;
  return static_cast<int64_t>(GenerationOf(std::string_view(head, static_cast<size_t>(n))));
}

class FileLock;

// The open batch: the roots it holds locked and those it changed.
struct OpenBatch {
  int depth = 0;
  std::map<std::string, std::unique_ptr<FileLock>> locks;
  std::set<std::string> changed;
  bool failed = false;
};

OpenBatch& Batch() {
  static OpenBatch batch;
  return batch;
}

// Whether cached still is what the file at path holds.
bool StillCurrent(const CachedRoot& cached, const struct stat& st) {
  if (cached.file.get() < 0 || !cached.stamp.SameAs(st)) return false;
  const int64_t generation = HeldGeneration(cached.file.get());
  return generation >= 0 && static_cast<uint64_t>(generation) == cached.generation;
}

// The current root of path (from the cache when the file is unchanged).
LONG Load(const std::string& path, CachedRoot** root) {
  auto& cache = Cache();
  // A root the open batch changed is ahead of its file, which nobody else
  // writes while the batch holds its lock.
  if (Batch().changed.count(path) && cache.count(path)) {
    *root = &cache[path];
    return ERROR_SUCCESS;
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      cache.erase(path);
      return ERROR_CANTREAD;
    }
    CachedRoot& cached = cache[path];
    cached = CachedRoot{};
    *root = &cached;
    return ERROR_SUCCESS;
  }
  CachedRoot& cached = cache[path];
  if (!StillCurrent(cached, st)) {
    // The stamp comes from the file opened, not the stat above: a rename
    // in between must not pair one file's stamp with another's text.
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text, error;
    Key fresh;
    if (file.get() < 0 || fstat(file.get(), &st) != 0 || !ReadWhole(file.get(), &text)) {
      cache.erase(path);
      return ERROR_CANTREAD;
    }
    if (!Parse(text, &fresh, &error)) {
      cache.erase(path);
      return ERROR_BADDB;
    }
    cached.file = std::move(file);
    cached.stamp = StampOf(st);
    cached.generation = GenerationOf(text);
    cached.tree = std::move(fresh);
  }
  *root = &cached;
  return ERROR_SUCCESS;
}

bool MakeFolders(const std::string& folder) {
  std::string partial;
  for (size_t i = 0; i <= folder.size(); ++i) {
    if (i == folder.size() || (folder[i] == '/' && i > 0)) {
      partial = folder.substr(0, i);
      if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

// Writes text to a temporary renamed over path; *written is the new file,
// open for reading, and *stamp what it is known by (taken from the file
// itself, which the rename keeps).
bool WriteWholeFile(const std::string& path, const std::string& text, FileDescriptor* written,
                    FileStamp* stamp) {
  std::string temp = path + ".tmp." + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  FileDescriptor reader(open(temp.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  const bool stamped = reader.get() >= 0 && fstat(reader.get(), &st) == 0;
  // On disk before the rename, so that a power loss leaves the old store or
  // the new one whole.
  const bool synced = fsync(fd) == 0;
  if (close(fd) != 0 || !synced || !stamped || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  *written = std::move(reader);
  *stamp = StampOf(st);
  return true;
}

// Holds the root's lock file for a read-modify-write cycle between processes.
// The folder is made only when the lock file cannot be opened for want of
// it, which spares the common case a mkdir per folder level.
class FileLock {
 public:
  FileLock(const std::string& folder, const std::string& path) {
    const std::string name = path + ".lock";
    fd_ = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno == ENOENT && MakeFolders(folder))
      fd_ = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);
  }
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

std::string StoreFolder() { return ConfigFolder("ZT_REGISTRY_DIR", "registry"); }

std::string RootFile(Root root) { return StoreFolder() + "/" + RootName(root) + ".reg"; }

LONG ReadRoot(Root root, const std::function<LONG(const Key&)>& read) {
  std::lock_guard<std::mutex> guard(StoreMutex());
  CachedRoot* cached = nullptr;
  LONG rc = Load(RootFile(root), &cached);
  if (rc != ERROR_SUCCESS) return rc;
  return read(cached->tree);
}

// The change works on the cached tree itself, not a copy: a root is copied
// and written whole for every value otherwise. Whenever the cache may no
// longer match the file (the change failed, the write failed) it is dropped,
// so the next call reads the file again. The generation written follows the
// one of the file read under the lock, so no two versions share one.
namespace {

// Writes the cached tree of the root back as its next generation.
LONG WriteBack(const std::string& path, CachedRoot& cached) {
  const uint64_t generation = cached.generation + 1;
  FileDescriptor written;
  FileStamp stamp;
  if (!WriteWholeFile(path, Serialize(cached.tree, generation), &written, &stamp)) {
    Cache().erase(path);
    return ERROR_CANTWRITE;
  }
  cached.file = std::move(written);
  cached.stamp = stamp;
  cached.generation = generation;
  return ERROR_SUCCESS;
}

}  // namespace

LONG UpdateRoot(Root root, const std::function<LONG(Key&, bool* changed)>& change) {
  std::lock_guard<std::mutex> guard(StoreMutex());
  std::string path = RootFile(root);
  OpenBatch& batch = Batch();
  std::unique_ptr<FileLock> own;
  FileLock* lock = nullptr;
  bool taken = false;  // the lock is taken by this call, not held from before
  if (batch.depth > 0) {
    auto& held = batch.locks[path];
    if (!held) {
      held = std::make_unique<FileLock>(StoreFolder(), path);
      taken = true;
    }
    lock = held.get();
  } else {
    own = std::make_unique<FileLock>(StoreFolder(), path);
    lock = own.get();
    taken = true;
  }
  if (!lock->Held()) {
    if (batch.depth > 0) batch.locks.erase(path);
    return ERROR_CANTWRITE;
  }
  // The temporaries of writers killed before their rename.
  if (taken) RemoveFilesOfDeadProcesses(StoreFolder(), path.substr(path.rfind('/') + 1) + ".tmp.");
  CachedRoot* cached = nullptr;
  LONG rc = Load(path, &cached);
  if (rc != ERROR_SUCCESS) return rc;
  bool changed = false;
  rc = change(cached->tree, &changed);
  if (rc != ERROR_SUCCESS) {
    Cache().erase(path);
    // What the batch changed before in this root went with the tree.
    if (batch.changed.erase(path)) batch.failed = true;
    return rc;
  }
  if (!changed) return ERROR_SUCCESS;
  if (batch.depth > 0) {
    batch.changed.insert(path);
    return ERROR_SUCCESS;
  }
  return WriteBack(path, *cached);
}

UpdateBatch::UpdateBatch() {
  std::lock_guard<std::mutex> guard(StoreMutex());
  ++Batch().depth;
}

UpdateBatch::~UpdateBatch() { Finish(); }

LONG UpdateBatch::Finish() {
  std::lock_guard<std::mutex> guard(StoreMutex());
  if (finished_) return ERROR_SUCCESS;
  finished_ = true;
  OpenBatch& batch = Batch();
  if (--batch.depth > 0) return ERROR_SUCCESS;
  LONG rc = batch.failed ? ERROR_CANTWRITE : ERROR_SUCCESS;
  for (const std::string& path : batch.changed) {
    auto cached = Cache().find(path);
    const LONG written = cached == Cache().end() ? ERROR_CANTWRITE : WriteBack(path, cached->second);
    if (written != ERROR_SUCCESS) rc = written;
  }
  batch.changed.clear();
  batch.locks.clear();
  batch.failed = false;
  return rc;
}

}  // namespace zt::registry
