// A job's data while it waits and prints: a file of its own in the
// spooler's spool folder, which only the spooler's account may enter. The
// folder is $ZT_SPOOL_DIR when set, else $XDG_STATE_HOME/zentra/spool, else
// $HOME/.local/state/zentra/spool; it is made with mode 0700 when missing and
// refused when it is no real folder of that account or others may enter it.
// Files are named "<spooler's process id>.<job id>.spl"; those of spoolers
// that no longer run are removed before a spooler's first job.
// Internal to the spooler.
#ifndef ZT_PLATFORM_SPOOL_SPOOL_FILE_H
#define ZT_PLATFORM_SPOOL_SPOOL_FILE_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/win_types.h"

namespace zt_spool {

// The spool folder's path (not made here).
std::string SpoolFolderPath();

class SpoolFile {
 public:
  // A new, empty file (mode 0600) for the job; null with the last error
  // (ERROR_ACCESS_DENIED for a folder that cannot be trusted).
  static std::unique_ptr<SpoolFile> Create(DWORD job_id);
  // Closes and removes the file.
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Appends every byte; false with the last error (ERROR_DISK_FULL, ...).
  bool Append(const void* bytes, size_t size);
  // Up to size bytes from offset into buffer; their count, or -1 with the
  // last error.
  long long ReadAt(void* buffer, size_t size, std::uint64_t offset) const;
  std::uint64_t size() const { return size_; }

 private:
  SpoolFile(int folder, int fd, std::string name) : folder_(folder), fd_(fd), name_(std::move(name)) {}
  int folder_;
  int fd_;
  std::string name_;
  std::uint64_t size_ = 0;
};

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
