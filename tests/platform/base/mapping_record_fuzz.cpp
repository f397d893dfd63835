// Any bytes as the record file of a named file mapping that another process
// holds: opening it is refused, or gives views whose every byte can be read.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/kernel_objects.h"

namespace {

const std::string& RecordFile() {
  static const std::string file = [] {
    char folder[] = "/tmp/zt_record_fuzz_XXXXXX";
    if (!mkdtemp(folder)) __builtin_trap();
    setenv("ZT_RUNTIME_DIR", folder, 1);
    static std::string made = folder;
    atexit([] { std::filesystem::remove_all(made); });
    // Makes the shared folder the record lies in.
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, "Global\\zt.fuzz.folder");
    if (!event) __builtin_trap();
    CloseHandle(event);
    return std::string(folder) + "/global/map.zt.fuzz";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;  // never opens: shorter than a header
  const int fd = open(RecordFile().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) __builtin_trap();
  // Held, as its maker would hold it: the record is live, not stale.
  flock(fd, LOCK_SH);
  HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, "Global\\zt.fuzz");
  if (mapping) {
    if (const auto* view = static_cast<const volatile char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0))) {
      // The view spans the size the record gives: a byte of each of its
      // pages is read, in its first megabyte.
      std::uint64_t length = 0;
      std::memcpy(&length, data + 8, sizeof length);
      char sum = 0;
      for (std::uint64_t i = 0; i < length && i < (1u << 20); i += 4096) sum ^= view[i];
      UnmapViewOfFile(const_cast<const char*>(view));
      (void)sum;
    }
    CloseHandle(mapping);
  }
  close(fd);
  unlink(RecordFile().c_str());
  return 0;
}
