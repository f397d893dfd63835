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

FileStamp StampOf(const std::string& path) {
  FileStamp s;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  return s;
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
LONG Load(const std::string& path, const Key** tree) {
  FileStamp stamp = StampOf(path);
  CachedRoot& cached = Cache()[path];
  if (!(cached.stamp == stamp) || !stamp.exists) {
    Key fresh;
    if (stamp.exists) {
      std::string text, error;
      if (!ReadWholeFile(path, &text)) return ERROR_CANTREAD;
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

bool WriteWholeFile(const std::string& path, const std::string& text) {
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
  if (close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

// Holds the root's lock file for a read-modify-write cycle between processes.
class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
  const Key* tree = nullptr;
  LONG rc = Load(RootFile(root), &tree);
  if (rc != ERROR_SUCCESS) return rc;
  return read(*tree);
}

LONG UpdateRoot(Root root, const std::function<LONG(Key&, bool* changed)>& change) {
  std::lock_guard<std::mutex> guard(StoreMutex());
  std::string folder = StoreFolder();
  std::string path = RootFile(root);
  if (!MakeFolders(folder)) return ERROR_CANTWRITE;
  FileLock lock(path);
  if (!lock.Held()) return ERROR_CANTWRITE;
  const Key* current = nullptr;
  LONG rc = Load(path, &current);
  if (rc != ERROR_SUCCESS) return rc;
  Key working = *current;
  bool changed = false;
  rc = change(working, &changed);
  if (rc != ERROR_SUCCESS || !changed) return rc;
  if (!WriteWholeFile(path, Serialize(working))) return ERROR_CANTWRITE;
  CachedRoot& cached = Cache()[path];
  cached.tree = std::move(working);
  cached.stamp = StampOf(path);
  return ERROR_SUCCESS;
}

}  // namespace zt::registry
