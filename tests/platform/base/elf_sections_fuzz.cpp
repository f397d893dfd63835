// Any bytes handed to the section finder: it must never read outside them.
#include <cstddef>
#include <cstdint>

#include "platform/base/elf_sections.h"
#include "platform/base/version_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ElfSection section;
  if (ElfFindSectionInMemory(data, size, ZT_VERSION_SECTION, &section)) {
    if (section.offset > size || section.size > size - section.offset) __builtin_trap();
  }
  ElfFindSectionInMemory(data, size, ".shstrtab", &section);
  return 0;
}
