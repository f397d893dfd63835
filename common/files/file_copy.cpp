#include "common/files/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/files/unique_file.h"

void CopyFileRaw(const char* source, const char* destination, int32_t* ok) {
  *ok = 0;
  int in = open(source, O_RDONLY | O_CLOEXEC);
  if (in < 0) return;
  // Opened without O_TRUNC so that copying a file onto itself is caught
  // before its contents are gone.
  int out = open(destination, O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (out < 0) {
    close(in);
    return;
  }
  struct stat from, to;
  bool copied = fstat(in, &from) == 0 && fstat(out, &to) == 0 &&
                !(from.st_dev == to.st_dev && from.st_ino == to.st_ino) && ftruncate(out, 0) == 0;
  char buffer[8192];
  while (copied) {
    ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    copied = ztfiles::WriteAll(out, buffer, static_cast<size_t>(got));
  }
  close(in);
  copied = close(out) == 0 && copied;
  *ok = copied ? 1 : 0;
}

bool CopyFileStdio(const char* source, const char* destination) {
  errno = 0;
  std::FILE* in = std::fopen(source, "rb");
  if (in == nullptr) return false;
  std::FILE* out = std::fopen(destination, "wb");
  if (out == nullptr) {
    int error = errno;
    std::fclose(in);
    errno = error;
    return false;
  }
  static constexpr size_t kPiece = 32768;
  char buffer[kPiece];
  int error = 0;
  for (;;) {
    size_t got = std::fread(buffer, 1, kPiece, in);
    if (got > 0 && std::fwrite(buffer, 1, got, out) != got) {
      error = errno != 0 ? errno : EIO;
      break;
    }
    if (got < kPiece) {
      if (std::ferror(in) != 0) error = errno != 0 ? errno : EIO;
      break;
    }
  }
  std::fclose(in);
  // Buffered data reaches the file only here, so a failed close is a failed
  // copy; it never hides the error of the copy itself.
  errno = 0;
  if (std::fclose(out) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  errno = error;
  return error == 0;
}
