/*
 * Creates files under random names and writes whole buffers to descriptors. CreateUniqueFile draws
 * a name and lets open decide whether it is free, so no separate check can race with another
 * process. The caller owns the descriptor and the file.
 */
#include "common/files/unique_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace ztfiles {

namespace {

constexpr char kNameAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr int kUniqueChars = 6;
constexpr int kAttempts = 100;

std::string RandomPart() {
  unsigned char bytes[kUniqueChars];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's randomness the names are only less surprising;
    // O_EXCL still keeps them exclusive.
    static std::atomic<unsigned> counter{0};
    // The counter gives successive calls in one process different seeds.
    unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u + ++counter;
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(seed >>= 3);
  }
  std::string part;
  // sizeof counts the terminator, so the divisor is 62: byte 255 gives index 7, 'h'.
  for (unsigned char byte : bytes) part += kNameAlphabet[byte % (sizeof kNameAlphabet - 1)];
  return part;
}

}  // namespace

int CreateUniqueFile(const std::string& folder, const std::string& prefix,
                     const std::string& suffix, mode_t mode, std::string* path) {
  std::string lead = folder;
  // An empty folder gets no slash, which would otherwise turn it into the root.
  if (!lead.empty() && lead.back() != '/') lead += '/';
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = lead + prefix + RandomPart() + suffix;
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      *path = name;
      return fd;
    }
    // Another name helps only when this one is taken; errno stays as open set it.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = write(fd, at, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // After a short write of 4 out of 10 bytes, the next call starts at byte 4 with 6 left.
    at += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace ztfiles
