/*
 * Looks up the version section through a reader over one open descriptor and copies the record out
 * only once its magic matches.
 */
#include "platform/base/module_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/elf_sections.h"

bool ModuleVersionRead(const char* path, struct zt_version_record* out) {
  if (!path || !out) return false;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool found = false;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // pread may return fewer bytes than asked, so this loops until length is met; an error or end
    // of file fails the read.
    ElfReader read = [fd](uint64_t offset, void* into, size_t length) {
      size_t done = 0;
      while (done < length) {
        const ssize_t n = pread(fd, static_cast<char*>(into) + done, length - done,
                                static_cast<off_t>(offset + done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
      }
      return true;
    };
    ElfSection section;
    zt_version_record record{};
    // A section larger than the record passes, and only its start is read; on failure *out stays
    // untouched.
    if (ElfFindSection(read, static_cast<uint64_t>(info.st_size), ZT_VERSION_SECTION, &section) &&
        section.size >= sizeof record && read(section.offset, &record, sizeof record) &&
        record.magic == ZT_VERSION_MAGIC) {
      *out = record;
      found = true;
    }
  }
  close(fd);
  return found;
}
