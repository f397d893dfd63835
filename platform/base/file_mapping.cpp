// File mappings: shared memory made fresh (in its named record, or in an
// anonymous memory file when unnamed) or over a file the caller opened, and
// the views of it that MapViewOfFile hands out.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/base/kernel_handle.h"
#include "platform/base/kernel_objects.h"

namespace zt_kernel {

namespace {

// A mapping behind a handle. It owns fd_ and closes it at the end, and it holds on to the named
// record, if there is one, for as long as it lives. Offsets given to MapViewOfFile count from
// base_, not from the start of the descriptor.
class MappingObject : public KernelObject {
 public:
  MappingObject(std::shared_ptr<NamedRecord> record, int fd, off_t base, std::uint64_t size, bool writable)
      : record_(std::move(record)), fd_(fd), base_(base), size_(size), writable_(writable) {}
  ~MappingObject() override { close(fd_); }

  int fd() const { return fd_; }
  off_t base() const { return base_; }
  std::uint64_t size() const { return size_; }
  bool writable() const { return writable_; }

 private:
  std::shared_ptr<NamedRecord> record_;  // null when unnamed
  int fd_;                               // the bytes, from base_ on
  off_t base_;
  std::uint64_t size_;
  bool writable_;
};

// The length of each mapped view by its start address: munmap needs a length, but UnmapViewOfFile
// is given only the address.
struct Views {
  std::mutex lock;
  std::map<const void*, size_t> lengths;
};

// Made on first use and never destroyed, so views can still be unmapped while static objects are
// torn down at exit.
Views& TheViews() {
  static Views* views = new Views;
  return *views;
}

// Sets the last error and gives false, so a record's init function can refuse in one statement.
bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

// A descriptor of the backing file a named record gives, if it is still the
// file its creator mapped; -1 with the last error.
int OpenBacking(const RecordHeader& header) {
  // One byte longer than the field, because the stored path need not end in a terminator.
  char path[sizeof header.backing_path + 1];
  std::memcpy(path, header.backing_path, sizeof header.backing_path);
  path[sizeof header.backing_path] = '\0';
  const int fd = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  // The path may lead to another file by now, so device and inode must both match what the creator
  // recorded.
  if (fd >= 0 && fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == header.backing_dev &&
      static_cast<std::uint64_t>(st.st_ino) == header.backing_ino)
    return fd;
  if (fd >= 0) close(fd);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return -1;
}

// Whether a file of file_size bytes holds data_size bytes from base on: a
// view past its end would fault on first touch.
bool Holds(off_t file_size, off_t base, std::uint64_t data_size) {
  // The first test keeps the difference from going negative. A file of 5000 bytes with base 4096
  // holds 904 bytes of data, but not 905.
  return file_size >= base && static_cast<std::uint64_t>(file_size - base) >= data_size;
}

// The object of a named record just opened: its own bytes, or its file's.
// A record that another user made is trusted with its own bytes only: the
// path of a backing file in it could name any file the opener may write.
HANDLE AddNamed(std::shared_ptr<NamedRecord> record, int caller_fd) {
  // Kept from the opening of the record and put back at the end, since the calls in between may
  // change it.
  const DWORD error = GetLastError();
  const RecordHeader& header = *record->header();
  int fd;
  off_t base = 0;
  struct stat st;
  struct stat own;
  if (fstat(record->fd(), &own) != 0) {
    SetLastError(WinErrorFromErrno(errno));
    return nullptr;
  }
  // Inode 0 marks a record that carries the data itself, from kRecordDataOffset on.
  if (header.backing_ino == 0) {
    base = static_cast<off_t>(kRecordDataOffset);
    fd = dup(record->fd());
  } else if (caller_fd >= 0 && fstat(caller_fd, &st) == 0 &&
             static_cast<std::uint64_t>(st.st_ino) == header.backing_ino &&
             static_cast<std::uint64_t>(st.st_dev) == header.backing_dev) {
    // The caller already holds the very file the record names, so its descriptor serves and the
    // path is not followed, whoever made the record.
    fd = dup(caller_fd);
  } else if (own.st_uid != geteuid()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  } else {
    fd = OpenBacking(header);
    if (fd < 0) return nullptr;
  }
  if (fd < 0) {
    SetLastError(WinErrorFromErrno(errno));
    return nullptr;
  }
  // The size comes from the record. Someone who creates a mapping under a name already in use gets
  // the size of the first one, not the size asked for.
  const std::uint64_t size = header.data_size;
  if (size == 0 || fstat(fd, &st) != 0 || !Holds(st.st_size, base, size)) {
    close(fd);
    SetLastError(ERROR_FILE_INVALID);
    return nullptr;
  }
  HANDLE handle = HandleAdd(std::make_shared<MappingObject>(std::move(record), fd, base, size, true));
  SetLastError(error);
  return handle;
}

}  // namespace

}  // namespace zt_kernel

using zt_kernel::MappingObject;
using zt_kernel::NamedRecord;
using zt_kernel::RecordKind;

HANDLE CreateFileMapping(HANDLE file, const SECURITY_ATTRIBUTES* /*attributes*/, DWORD protect,
                         DWORD size_high, DWORD size_low, const char* name) {
  if (protect != PAGE_READWRITE && protect != PAGE_READONLY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool writable = protect == PAGE_READWRITE;
  // Joins the two halves: size_high 1 with size_low 0 is 4294967296 bytes.
  std::uint64_t size = (static_cast<std::uint64_t>(size_high) << 32) | size_low;
  const bool paged = file == INVALID_HANDLE_VALUE;
  const int file_fd = paged ? -1 : zt_kernel::FileDescriptorOf(file);
  if (!paged && file_fd < 0) return nullptr;
  if (paged && size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Leaves room for the record's header, so that the data offset plus the size still fits a signed
  // 64-bit file offset.
  if (size > static_cast<std::uint64_t>(LLONG_MAX) - zt_kernel::kRecordDataOffset) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (!paged) {
    struct stat st;
    if (fstat(file_fd, &st) != 0) {
      SetLastError(WinErrorFromErrno(errno));
      return nullptr;
    }
    // Size 0 means the whole file as it is now; an empty file has nothing to map and is refused.
    if (size == 0) size = static_cast<std::uint64_t>(st.st_size);
    if (size == 0) {
      SetLastError(ERROR_FILE_INVALID);
      return nullptr;
    }
    // A writable mapping grows its file to the size asked for.
    if (size > static_cast<std::uint64_t>(st.st_size)) {
      if (!writable) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
      }
      if (ftruncate(file_fd, static_cast<off_t>(size)) != 0) {
        SetLastError(WinErrorFromErrno(errno));
        return nullptr;
      }
    }
  }

  if (!name || !*name) {
    // The duplicate lets the mapping outlive the file handle it was made from. A new memory file
    // is empty and needs the ftruncate below before its pages can be touched.
    int fd = paged ? memfd_create("zt-file-mapping", MFD_CLOEXEC) : dup(file_fd);
    if (fd >= 0 && paged && ftruncate(fd, static_cast<off_t>(size)) != 0) {
      close(fd);
      fd = -1;
    }
    if (fd < 0) {
      SetLastError(WinErrorFromErrno(errno));
      return nullptr;
    }
    HANDLE handle = zt_kernel::HandleAdd(std::make_shared<MappingObject>(nullptr, fd, 0, size, writable));
    SetLastError(ERROR_SUCCESS);
    return handle;
  }

  bool created = false;
  // Describes the backing file in a new record, for AddNamed to compare with or reopen later. A
  // mapping without a file has nothing to describe.
  auto init = [&](NamedRecord& fresh) {
    if (paged) return true;
    zt_kernel::RecordHeader* header = fresh.header();
    struct stat st;
    const std::string link = "/proc/self/fd/" + std::to_string(file_fd);
    const ssize_t n = readlink(link.c_str(), header->backing_path, sizeof header->backing_path - 1);
    // readlink cuts a long path without an error and adds no terminator. A result that fills the
    // room given may have been cut, so it is refused.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof header->backing_path - 1) || fstat(file_fd, &st) != 0)
      return zt_kernel::Fail(ERROR_FILENAME_EXCED_RANGE);
    header->backing_dev = st.st_dev;
    header->backing_ino = st.st_ino;
    header->data_size = size;
    return true;
  };
  // With a file behind it the record asks for no data bytes of its own, and init stores the size
  // instead.
  std::shared_ptr<NamedRecord> record =
      NamedRecord::Open(name, RecordKind::kMapping, true, paged ? size : 0, init, &created);
  if (!record) return nullptr;
  return zt_kernel::AddNamed(std::move(record), file_fd);
}

HANDLE OpenFileMapping(DWORD /*access*/, BOOL /*inherit*/, const char* name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool created = false;
  // Opening must not create, so the init function refuses with ERROR_FILE_NOT_FOUND.
  std::shared_ptr<NamedRecord> record = NamedRecord::Open(
      name, RecordKind::kMapping, false, 0, [](NamedRecord&) { return zt_kernel::Fail(ERROR_FILE_NOT_FOUND); },
      &created);
  if (!record) return nullptr;
  // There is no file of the caller's to compare with, so a record backed by a file is reopened by
  // its path, and only if this user owns the record.
  return zt_kernel::AddNamed(std::move(record), -1);
}

void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low, size_t bytes) {
  std::shared_ptr<MappingObject> object = zt_kernel::HandleGetAs<MappingObject>(mapping);
  if (!object) return nullptr;
  const std::uint64_t offset = (static_cast<std::uint64_t>(offset_high) << 32) | offset_low;
  const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // mmap takes only offsets that are a multiple of the page size; as base is added below, it must
  // be one too. Comparing bytes with the remainder avoids a sum that could wrap.
  if (offset % page != 0 || offset >= object->size() || bytes > object->size() - offset) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Zero bytes means up to the end: a mapping of 10000 bytes viewed from offset 8192 gives 1808.
  if (bytes == 0) bytes = static_cast<size_t>(object->size() - offset);
  const bool write = (access & FILE_MAP_WRITE) != 0;
  if (write && !object->writable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // The view keeps its own hold on the pages, so it stays usable after the mapping's handle is
  // closed.
  void* view = mmap(nullptr, bytes, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, object->fd(),
                    object->base() + static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(WinErrorFromErrno(errno));
    return nullptr;
  }
  zt_kernel::Views& views = zt_kernel::TheViews();
  std::lock_guard<std::mutex> guard(views.lock);
  views.lengths[view] = bytes;
  return view;
}

BOOL UnmapViewOfFile(const void* view) {
  zt_kernel::Views& views = zt_kernel::TheViews();
  std::lock_guard<std::mutex> guard(views.lock);
  const auto found = views.lengths.find(view);
  // Only the exact address MapViewOfFile returned is known; one inside a view is refused.
  if (found == views.lengths.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Done under the same lock as the erase. Once unmapped, the address may go to a new view in
  // another thread, whose entry must not be added until the old one is gone.
  munmap(const_cast<void*>(view), found->second);
  views.lengths.erase(found);
  return TRUE;
}
