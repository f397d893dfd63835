#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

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

// What the cached tree was read from; a different file means re-read.
struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

struct CachedRoot {
  FileStamp stamp;
  Key tree;
};

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, CachedRoot>& Cache() {
  static std::map<std::string, CachedRoot> cache;
  return cache;
}

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  return s;
}

FileStamp StampOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? StampOf(st) : FileStamp{};
}

bool ReadWholeFile(const std::string& path, std::string* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out->clear();
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return n == 0;
    }
    out->append(buf, static_cast<size_t>(n));
  }
}

// The current tree of path (from the cache when the file is unchanged).
LONG Load(const std::string& path, Key** tree) {
  FileStamp stamp = StampOf(path);
  CachedRoot& cached = Cache()[path];
  if (!(cached.stamp == stamp) || !stamp.exists) {
    Key fresh;
    if (stamp.exists) {
      std::string text, error;
      if (!ReadWholeFile(path, &text)) {
        Cache().erase(path);
        return ERROR_CANTREAD;
      }
      if (!Parse(text, &fresh, &error)) {
        Cache().erase(path);
        return ERROR_BADDB;
      }
    }
    cached.tree = std::move(fresh);
    cached.stamp = stamp;
  }
  *tree = &cached.tree;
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

// Writes text to a temporary renamed over path; *stamp is what the new file
// is known by (taken from the written file itself, which the rename keeps).
bool WriteWholeFile(const std::string& path, const std::string& text, FileStamp* stamp) {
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
  struct stat st;
  const bool stamped = fstat(fd, &st) == 0;
  if (close(fd) != 0 || !stamped || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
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

std::string StoreFolder() {
  if (const char* dir = std::getenv("ZT_REGISTRY_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::string(xdg) + "/zentra/registry";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/zentra/registry";
}

std::string RootFile(Root root) { return StoreFolder() + "/" + RootName(root) + ".reg"; }

LONG ReadRoot(Root root, const std::function<LONG(const Key&)>& read) {
  std::lock_guard<std::mutex> guard(StoreMutex());
  Key* tree = nullptr;
  LONG rc = Load(RootFile(root), &tree);
  if (rc != ERROR_SUCCESS) return rc;
  return read(*tree);
}

// The change works on the cached tree itself, not a copy: a root is copied
// and written whole for every value otherwise. Whenever the cache may no
// longer match the file (the change failed, the write failed) it is dropped,
// so the next call reads the file again.
LONG UpdateRoot(Root root, const std::function<LONG(Key&, bool* changed)>& change) {
  std::lock_guard<std::mutex> guard(StoreMutex());
  std::string path = RootFile(root);
  FileLock lock(StoreFolder(), path);
  if (!lock.Held()) return ERROR_CANTWRITE;
  Key* tree = nullptr;
  LONG rc = Load(path, &tree);
  if (rc != ERROR_SUCCESS) return rc;
  bool changed = false;
  rc = change(*tree, &changed);
  if (rc != ERROR_SUCCESS) {
    Cache().erase(path);
    return rc;
  }
  if (!changed) return ERROR_SUCCESS;
  FileStamp written;
  if (!WriteWholeFile(path, Serialize(*tree), &written)) {
    Cache().erase(path);
    return ERROR_CANTWRITE;
  }
  Cache()[path].stamp = written;
  return ERROR_SUCCESS;
}

}  // namespace zt::registry
