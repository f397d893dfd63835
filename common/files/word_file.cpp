/*
 * Stores 32-bit values as big-endian bytes, whatever the byte order of the host. Reading decodes
 * value by value and reports a count only if nothing went wrong. Writing encodes everything in
 * memory first, then goes through a new file and a rename.
 */
#include "common/files/word_file.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/files/unique_file.h"

void ReadWordFile(const char* path, int32_t* values, int16_t* count) {
  *count = 0;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return;
  int16_t read = 0;
  bool cut = false;
  unsigned char bytes[4];
  // Anything after the thousandth value stays unread and is no error.
  while (read < kWordFileMaxValues) {
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    if (got == 0) break;
    if (got < sizeof bytes) {
      cut = true;
      break;
    }
    // The bytes are widened to unsigned first, so shifting a high byte by 24 cannot overflow a
    // signed int. Bytes 0, 0, 1, 2 give 258.
    values[read++] = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 |
                                          static_cast<uint32_t>(bytes[1]) << 16 |
                                          static_cast<uint32_t>(bytes[2]) << 8 | bytes[3]);
  }
  cut = cut || std::ferror(file) != 0;
  std::fclose(file);
  // On failure values may already be partly overwritten; only the count of 0 tells.
  if (!cut) *count = read;
}

namespace {

// The folder and base name of path, as CreateUniqueFile wants them.
void SplitPath(const std::string& path, std::string* folder, std::string* base) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder->clear();
    *base = path;
  } else {
    *folder = path.substr(0, slash + 1);
    *base = path.substr(slash + 1);
  }
}

}  // namespace

void WriteWordFile(const char* path, const int32_t* values, int16_t count, int32_t* ok) {
  *ok = 0;
  if (count < 0) return;
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<size_t>(count) * 4);
  for (int16_t i = 0; i < count; ++i) {
    uint32_t value = static_cast<uint32_t>(values[i]);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
  }
  std::string folder, base, aside;
  SplitPath(path, &folder, &base);
  // Using the same folder keeps the rename within one directory, where it can replace path in one
  // step.
  int fd = ztfiles::CreateUniqueFile(folder, "." + base + ".", ".new", 0666, &aside);
  if (fd < 0) return;
  bool written = ztfiles::WriteAll(fd, bytes.data(), bytes.size());
  // close comes first in the expression so that it also runs after a failed write.
  written = close(fd) == 0 && written;
  if (written && std::rename(aside.c_str(), path) == 0) {
    *ok = 1;
    return;
  }
  unlink(aside.c_str());
}
