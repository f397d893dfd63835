/*
 * Reads and writes files by path through plain descriptors that are opened and closed within one
 * call, so no state is carried from call to call. The writers end in WriteAndClose, and the
 * readers share ReadUpTo for the data itself. Result flags are set to 0 first and to 1 only after
 * the work succeeded, so every early return reports failure.
 */
#include "common/files/file_blocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/files/unique_file.h"

namespace {

// Writes and closes fd; true only when both succeeded.
bool WriteAndClose(int fd, const void* data, int64_t length) {
  bool written = ztfiles::WriteAll(fd, data, static_cast<size_t>(length));
  // close stands first in the condition so that the descriptor is released even after a failed
  // write.
  return close(fd) == 0 && written;
}

// Reads up to size bytes, resuming after short reads, until the file ends.
// -1 when a read fails.
int64_t ReadUpTo(int fd, void* buffer, int64_t size) {
  char* at = static_cast<char*>(buffer);
  int64_t total = 0;
  while (total < size) {
    ssize_t got = read(fd, at + total, static_cast<size_t>(size - total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // An early end is no error here: ReadFilePart passes the smaller count on as success, while
    // ReadWholeFile compares it with the expected size.
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

int StatFile(const char* path, struct stat* status) {
  // Filled locally, so the caller's record changes only on success.
  struct stat found;
  if (stat(path, &found) != 0) return -1;
  *status = found;
  return 0;
}

void AppendToFile(const char* path, int64_t length, const void* data, int32_t* ok) {
  *ok = 0;
  if (length < 0) return;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return;
  *ok = WriteAndClose(fd, data, length) ? 1 : 0;
}

void WriteFilePart(const char* path, int64_t offset, int64_t length, const void* data, int32_t* ok) {
  *ok = 0;
  if (offset < 0 || length < 0) return;
  // Only offset 0 creates or truncates. A file written in pieces must therefore start with the
  // piece at 0, or later pieces fail or land in old contents.
  int flags = offset == 0 ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY;
  int fd = open(path, flags | O_CLOEXEC, 0666);
  if (fd < 0) return;
  if (offset != 0 && lseek(fd, offset, SEEK_SET) != offset) {
    close(fd);
    return;
  }
  *ok = WriteAndClose(fd, data, length) ? 1 : 0;
}

void WriteWholeFile(const char* path, int64_t length, const void* data, int32_t* ok) {
  WriteFilePart(path, 0, length, data, ok);
}

void ReadFilePart(const char* path, int64_t offset, int64_t length, void* buffer,
                  int64_t* bytesRead, int32_t* ok) {
  *bytesRead = 0;
  *ok = 0;
  // This size query comes before the range check, so offset is ignored here.
  if (length == 0) {
    struct stat status;
    if (stat(path, &status) != 0) return;
    *bytesRead = status.st_size;
    *ok = 1;
    return;
  }
  if (offset < 0 || length < 0) return;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  int64_t got = -1;
  if (lseek(fd, offset, SEEK_SET) == offset) got = ReadUpTo(fd, buffer, length);
  close(fd);
  if (got < 0) return;
  *bytesRead = got;
  *ok = 1;
}

void ReadWholeFile(const char* path, int64_t* length, unsigned char** data, int32_t* ok) {
  *length = 0;
  *data = nullptr;
  *ok = 0;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status;
  unsigned char* block = nullptr;
  int64_t size = 0;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    size = status.st_size;
    // The extra byte holds the closing zero and also keeps the request above zero for an empty
    // file, so a null block means failure.
    block = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1));
  }
  // A file that shrinks while it is read is a failure, not a shorter block.
  bool read = block != nullptr && ReadUpTo(fd, block, size) == size;
  close(fd);
  if (!read) {
    std::free(block);
    return;
  }
  block[size] = 0;
  *length = size;
  *data = block;
  *ok = 1;
}
