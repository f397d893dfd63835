/*
 * Copies a document into a fresh private folder for a converter and removes that folder when the
 * DocumentCopy goes. Make opens the source once and does its checks and its copying through that
 * descriptor, so the file checked is the file copied. ReadWholeFile brings a result back into
 * memory.
 */
#include "print/shell/document_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/base/system_folders.h"
#include "platform/base/win_error.h"

namespace ztshell {
namespace {

HRESULT ErrnoResult(int error) { return HRESULT_FROM_WIN32(static_cast<LONG>(WinErrorFromErrno(error))); }

// The size is tested first, so a file shorter than a mark is not compared beyond the bytes read.
bool LooksLikeProgram(const char* head, ssize_t size) {
  return (size >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
         (size >= 2 && head[0] == '#' && head[1] == '!');
}

}  // namespace

DocumentCopy::~DocumentCopy() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);  // does not follow links
}

// Meant for one call per object: folder_ holds a single name, and the destructor removes only that
// folder.
HRESULT DocumentCopy::Make(const std::string& path, const std::string& extension) {
  extension_ = extension;
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the regular-file test below
  // then refuses it.
  const int source = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (source < 0) return ErrnoResult(errno);
  struct stat info {};
  if (fstat(source, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0111) != 0) {
    close(source);
    return E_ACCESSDENIED;
  }
  std::string pattern = TempFolderPath() + "ztprshtl.XXXXXX";
  if (!mkdtemp(pattern.data())) {
    const int error = errno;
    close(source);
    return ErrnoResult(error);
  }
  // Set only once the folder exists, so the destructor also clears up after each later failure.
  folder_ = pattern;
  const int copy = open(input_path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (copy < 0) {
    const int error = errno;
    close(source);
    return ErrnoResult(error);
  }
  std::vector<char> buffer(65536);
  HRESULT result = S_OK;
  bool first = true;
  for (;;) {
    const ssize_t got = read(source, buffer.data(), buffer.size());
    if (got < 0) {
      result = ErrnoResult(errno);
      break;
    }
    if (got == 0) break;
    // Only the first block can hold the header, and it is tested before anything is written.
    if (first && LooksLikeProgram(buffer.data(), got)) {
      result = E_ACCESSDENIED;
      break;
    }
    first = false;
    if (write(copy, buffer.data(), static_cast<size_t>(got)) != got) {
      result = ErrnoResult(errno);
      break;
    }
  }
  close(source);
  // A write error may show only at close; it is reported unless an earlier failure is already
  // held.
  if (close(copy) != 0 && result == S_OK) result = ErrnoResult(errno);
  return result;
}

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  // O_NOFOLLOW makes the open fail when the path's last part is a symbolic link, such as one left
  // in place of the output.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  char buffer[65536];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes->append(buffer, static_cast<size_t>(got));
  close(fd);
  // The loop ends on 0 at the end of the file or on -1 for an error; only the first is success.
  return got == 0;
}

}  // namespace ztshell
