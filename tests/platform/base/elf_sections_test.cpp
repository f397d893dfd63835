/*
 * Runs the section finder over a real module read into memory, first whole and then damaged in one
 * way at a time. A sound file must yield the version section with its record; a damaged one must
 * give false, however its offsets, sizes and counts lie. Each test reads its own copy, so damage
 * never carries over to another.
 */
#include "platform/base/elf_sections.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/base/version_record.h"

namespace {

std::string ReadModule() {
  std::ifstream in(ZT_STAMPED_LIB, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Points into the string's own buffer, so writes through it change the file image, and a resize
// may leave it dangling.
Elf64_Ehdr* HeaderOf(std::string& file) { return reinterpret_cast<Elf64_Ehdr*>(file.data()); }

TEST(ElfSections, FindsTheVersionSectionOfARealModule) {
  const std::string file = ReadModule();
  ElfSection section;
  ASSERT_TRUE(ElfFindSectionInMemory(file.data(), file.size(), ZT_VERSION_SECTION, &section));
  ASSERT_GE(section.size, sizeof(zt_version_record));
  zt_version_record record;
  // Copied out because a section's offset in the buffer need not suit the record's alignment.
  std::memcpy(&record, file.data() + section.offset, sizeof record);
  EXPECT_EQ(record.magic, ZT_VERSION_MAGIC);
  EXPECT_TRUE(ElfFindSectionInMemory(file.data(), file.size(), ".text", &section));
  EXPECT_FALSE(ElfFindSectionInMemory(file.data(), file.size(), "zt_versio", &section)) << "whole names only";
  EXPECT_FALSE(ElfFindSectionInMemory(file.data(), file.size(), "zt_version_", &section));
}

// The damage works in place on the whole image and may also shorten it.
struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedElf : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedElf, IsNotFoundRatherThanReadOutOfBounds) {
  std::string file = ReadModule();
  // The damage functions write through header pointers without checks of their own, so a missing
  // or tiny module has to stop the test here.
  ASSERT_GT(file.size(), sizeof(Elf64_Ehdr));
  GetParam().damage(file);
  ElfSection section;
  EXPECT_FALSE(ElfFindSectionInMemory(file.data(), file.size(), ZT_VERSION_SECTION, &section));
}

// The offsets aim at checks that add carelessly: ~0 - 8 plus one 64-byte header wraps round to 55,
// which looks like a place inside the file. The name table index is set to the section count, one
// past the last valid index. The names become parts of test names, so they hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedElf,
    testing::Values(
        DamageCase{"Empty", [](std::string& f) { f.clear(); }},
        DamageCase{"OnlyTheIdent", [](std::string& f) { f.resize(EI_NIDENT); }},
        DamageCase{"NoMagic", [](std::string& f) { f[1] = 'X'; }},
        DamageCase{"OtherByteOrder", [](std::string& f) { f[EI_DATA] = ELFDATA2MSB; }},
        DamageCase{"UnknownClass", [](std::string& f) { f[EI_CLASS] = 7; }},
        DamageCase{"SectionHeadersBehindTheEnd", [](std::string& f) { HeaderOf(f)->e_shoff = f.size(); }},
        DamageCase{"SectionHeadersWrapAround", [](std::string& f) { HeaderOf(f)->e_shoff = ~0ull - 8; }},
        DamageCase{"NoSectionHeaders", [](std::string& f) { HeaderOf(f)->e_shoff = 0; }},
        DamageCase{"EntriesTooSmall", [](std::string& f) { HeaderOf(f)->e_shentsize = 8; }},
        DamageCase{"NameTableIndexOutOfRange", [](std::string& f) { HeaderOf(f)->e_shstrndx = HeaderOf(f)->e_shnum; }},
        DamageCase{"TooManySections", [](std::string& f) { HeaderOf(f)->e_shnum = 0xFFFF; }},
        DamageCase{"CountFromAHugeFirstEntry",
                   [](std::string& f) {
                     Elf64_Ehdr* h = HeaderOf(f);
                     auto* first = reinterpret_cast<Elf64_Shdr*>(f.data() + h->e_shoff);
                     // In ELF a count of 0 with a section table present means that the real count
                     // stands in sh_size of the first header. The huge value there overflows 64
                     // bits once multiplied by the entry size.
                     h->e_shnum = 0;
                     first->sh_size = ~0ull;
                   }},
        DamageCase{"NameTableBehindTheEnd",
                   [](std::string& f) {
                     Elf64_Ehdr* h = HeaderOf(f);
                     // Header number n lies at e_shoff + n * e_shentsize; e_shstrndx is the number
                     // of the section that holds the names.
                     auto* names = reinterpret_cast<Elf64_Shdr*>(f.data() + h->e_shoff + h->e_shstrndx * h->e_shentsize);
                     // Leaves two bytes before the end of the file, so the table starts inside it
                     // but runs out of it.
                     names->sh_offset = f.size() - 2;
                   }},
        DamageCase{"SectionContentsBehindTheEnd",
                   [](std::string& f) {
                     Elf64_Ehdr* h = HeaderOf(f);
                     for (int i = 0; i < h->e_shnum; ++i) {
                       auto* s = reinterpret_cast<Elf64_Shdr*>(f.data() + h->e_shoff + i * h->e_shentsize);
                       // About 2^63: added to an offset within the file it does not wrap, but ends
                       // far behind the file. Every header gets it, the name table's included, so
                       // the search may fail at the names or at the section itself.
                       s->sh_size = ~0ull / 2;
                     }
                   }},
        DamageCase{"CutInTheSectionHeaders", [](std::string& f) { f.resize(f.size() - 10); }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// The name, the result and the data are each null in turn, with the other pointers valid, so one
// missing check cannot hide behind another.
TEST(ElfSections, NullArgumentsFindNothing) {
  const std::string file = ReadModule();
  ElfSection section;
  EXPECT_FALSE(ElfFindSectionInMemory(file.data(), file.size(), nullptr, &section));
  EXPECT_FALSE(ElfFindSectionInMemory(file.data(), file.size(), ZT_VERSION_SECTION, nullptr));
  EXPECT_FALSE(ElfFindSectionInMemory(nullptr, 0, ZT_VERSION_SECTION, &section));
}

}  // namespace
