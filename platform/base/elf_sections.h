// Finding a named section in an ELF file from its section headers, with
// every offset and count checked against the file, so a damaged or foreign
// file gives "not found" and nothing worse.
#ifndef ZT_PLATFORM_BASE_ELF_SECTIONS_H
#define ZT_PLATFORM_BASE_ELF_SECTIONS_H
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>
#include <functional>

// Reads length bytes at offset of the file into out; false when it cannot.
using ElfReader = std::function<bool(uint64_t offset, void* out, size_t length)>;

// Where a section's contents lie in the file.
struct ElfSection {
  uint64_t offset = 0;
  uint64_t size = 0;
};

// Looks for the section called name in a file of file_size bytes of this
// machine's byte order (32- or 64-bit). True with *out set when found and its
// contents lie inside the file.
bool ElfFindSection(const ElfReader& read, uint64_t file_size, const char* name, ElfSection* out);

// The same over a file held in memory.
bool ElfFindSectionInMemory(const void* data, size_t size, const char* name, ElfSection* out);

#pragma GCC visibility pop
#endif
