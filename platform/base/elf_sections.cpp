/*
 * Finds a section by walking the section headers of an ELF file, reaching the bytes only through
 * the reader it is given. The identification bytes choose the 32- or 64-bit layout, and one
 * template then does the search for both. The in-memory form wraps its buffer in such a reader and
 * takes the same path.
 */
#include "platform/base/elf_sections.h"

#include <elf.h>

#include <cstring>
#include <string>

namespace {

// More section headers than any real module has; bounds the scan.
constexpr uint64_t kMaxSections = 1u << 20;

bool InFile(uint64_t offset, uint64_t length, uint64_t file_size) {
  // Subtracts instead of adding, since offset + length could wrap: in a file of 100 bytes, offset
  // 90 with length 20 fails because 20 > 10.
  return offset <= file_size && length <= file_size - offset;
}

template <class Ehdr, class Shdr>
bool FindIn(const ElfReader& read, uint64_t file_size, const char* name, ElfSection* out) {
  Ehdr header;
  if (!InFile(0, sizeof header, file_size) || !read(0, &header, sizeof header)) return false;
  if (header.e_shoff == 0 || header.e_shentsize < sizeof(Shdr)) return false;

  auto read_section = [&](uint64_t index, Shdr* section) {
    const uint64_t at = header.e_shoff + index * header.e_shentsize;
    // An index large enough to wrap the sum gives an offset below e_shoff, which the first test
    // catches.
    return at >= header.e_shoff && InFile(at, sizeof(Shdr), file_size) && read(at, section, sizeof(Shdr));
  };

  // Counts too large for the header live in the first section header.
  uint64_t count = header.e_shnum;
  uint64_t names_index = header.e_shstrndx;
  if (count == 0 || names_index == SHN_XINDEX) {
    Shdr first;
    if (!read_section(0, &first)) return false;
    if (count == 0) count = first.sh_size;
    if (names_index == SHN_XINDEX) names_index = first.sh_link;
  }
  if (count == 0 || count > kMaxSections || names_index >= count) return false;
  // With count at most 2^20 and a 16-bit entry size the product stays below 2^36, so it cannot
  // overflow.
  if (!InFile(header.e_shoff, count * header.e_shentsize, file_size)) return false;

  Shdr names;
  if (!read_section(names_index, &names) || names.sh_type == SHT_NOBITS ||
      !InFile(names.sh_offset, names.sh_size, file_size)) {
    return false;
  }

  const size_t wanted = std::strlen(name) + 1;  // the name with its terminator
  std::string candidate(wanted, '\0');
  for (uint64_t i = 0; i < count; ++i) {
    Shdr section;
    if (!read_section(i, &section)) return false;
    // The name must have room for its terminator inside the name table; a header that points
    // elsewhere is passed over, not an error.
    if (section.sh_name >= names.sh_size || names.sh_size - section.sh_name < wanted) continue;
    if (!read(names.sh_offset + section.sh_name, candidate.data(), wanted)) return false;
    // Comparing the terminator too keeps ".text" from matching ".text.hot": the sixth byte is '.'
    // and not zero.
    if (std::memcmp(candidate.data(), name, wanted) != 0) continue;
    // The first section of that name decides; a later one is not tried when this one has no bytes
    // in the file.
    if (section.sh_type == SHT_NOBITS || !InFile(section.sh_offset, section.sh_size, file_size)) return false;
    out->offset = section.sh_offset;
    out->size = section.sh_size;
    return true;
  }
  return false;
}

}  // namespace

bool ElfFindSection(const ElfReader& read, uint64_t file_size, const char* name, ElfSection* out) {
  if (!name || !out) return false;
  unsigned char ident[EI_NIDENT];
  if (!InFile(0, sizeof ident, file_size) || !read(0, ident, sizeof ident)) return false;
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return false;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (ident[EI_DATA] != ELFDATA2LSB) return false;
#else
  if (ident[EI_DATA] != ELFDATA2MSB) return false;
#endif
  switch (ident[EI_CLASS]) {
    case ELFCLASS32:
      return FindIn<Elf32_Ehdr, Elf32_Shdr>(read, file_size, name, out);
    case ELFCLASS64:
      return FindIn<Elf64_Ehdr, Elf64_Shdr>(read, file_size, name, out);
    default:
      return false;
  }
}

bool ElfFindSectionInMemory(const void* data, size_t size, const char* name, ElfSection* out) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  ElfReader read = [bytes, size](uint64_t offset, void* into, size_t length) {
    if (!InFile(offset, length, size)) return false;
    if (length) std::memcpy(into, bytes + offset, length);
    return true;
  };
  return ElfFindSection(read, size, name, out);
}
