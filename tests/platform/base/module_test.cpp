// Module paths, dynamic loading and the version records read from module
// files, on the test's own stamped program and two test libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/base/dynamic_library.h"
#include "platform/base/module_path.h"
#include "platform/base/module_version.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

// Expected paths are resolved through links first, since the build may name a library by a
// relative or linked path; a path that cannot be resolved gives an empty string.
std::string RealPath(const char* path) {
  char resolved[PATH_MAX];
  return realpath(path, resolved) ? resolved : "";
}

// Its address lies in the test program's own code, which makes it a probe for the module of an
// address.
int LocalFunction() { return 1; }

TEST(ModulePath, ProgramIsTheRunningExecutable) {
  const std::string program = ModulePathOfProgram();
  EXPECT_EQ(program, RealPath("/proc/self/exe"));
  EXPECT_EQ(ModulePathOfAddress(reinterpret_cast<const void*>(&LocalFunction)), program);
  EXPECT_EQ(ModulePathOfHandle(nullptr), program);
}

TEST(ModulePath, LibraryPathsFromAnAddressAndFromItsHandle) {
  void* library = DynamicLibraryOpen(ZT_STAMPED_LIB);
  ASSERT_NE(library, nullptr) << DynamicLibraryError();
  void* symbol = DynamicLibrarySymbol(library, "zt_test_stamped_answer");
  ASSERT_NE(symbol, nullptr);
  // A symbol's address and the library's handle are separate ways in, and both must end at the
  // same resolved file.
  EXPECT_EQ(ModulePathOfAddress(symbol), RealPath(ZT_STAMPED_LIB));
  EXPECT_EQ(ModulePathOfHandle(library), RealPath(ZT_STAMPED_LIB));
  EXPECT_TRUE(DynamicLibraryClose(library));
}

TEST(ModulePath, AddressOutsideEveryModuleHasNoPath) {
  EXPECT_EQ(ModulePathOfAddress(nullptr), "");
  // A stack variable has a valid address that belongs to no loaded module, which is a different
  // case from null.
  int on_stack = 0;
  EXPECT_EQ(ModulePathOfAddress(&on_stack), "");
}

TEST(DynamicLibrary, LoadsCallsAndUnloads) {
  void* library = DynamicLibraryOpen(ZT_UNSTAMPED_LIB);
  ASSERT_NE(library, nullptr) << DynamicLibraryError();
  // The cast must match the function's real signature, as nothing checks it when the call is made.
  auto answer = reinterpret_cast<int (*)()>(DynamicLibrarySymbol(library, "zt_test_unstamped_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 43);
  EXPECT_TRUE(DynamicLibraryClose(library));
}

TEST(DynamicLibrary, FailuresGiveNullAndTheLoadersText) {
  EXPECT_EQ(DynamicLibraryOpen("/nonexistent/libnothing.so"), nullptr);
  EXPECT_NE(DynamicLibraryError().find("libnothing"), std::string::npos) << DynamicLibraryError();
  // A null name is refused here, although dlopen itself would answer it with a handle for the main
  // program.
  EXPECT_EQ(DynamicLibraryOpen(nullptr), nullptr);
  EXPECT_EQ(DynamicLibraryOpen(""), nullptr);

  void* library = DynamicLibraryOpen(ZT_STAMPED_LIB);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(DynamicLibrarySymbol(library, "no_such_symbol"), nullptr);
  // The text must name the symbol that was looked for, so the earlier failure to open a file
  // cannot satisfy this check.
  EXPECT_NE(DynamicLibraryError().find("no_such_symbol"), std::string::npos) << DynamicLibraryError();
  EXPECT_EQ(DynamicLibrarySymbol(library, nullptr), nullptr);
  EXPECT_EQ(DynamicLibrarySymbol(nullptr, "x"), nullptr);
  EXPECT_TRUE(DynamicLibraryClose(library));
  EXPECT_FALSE(DynamicLibraryClose(nullptr));
}

// One module and what reading it should give; expected counts only when found is true.
struct VersionCase {
  const char* name;
  std::string path;
  bool found;
  zt_version_record expected;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class ModuleVersions : public testing::TestWithParam<VersionCase> {};

TEST_P(ModuleVersions, ReadTheModulesOwnRecord) {
  zt_version_record record{};
  ASSERT_EQ(ModuleVersionRead(GetParam().path.c_str(), &record), GetParam().found) << GetParam().path;
  // Modules without a record have been fully checked by the refusal above, and their expected
  // fields are empty.
  if (!GetParam().found) return;
  EXPECT_EQ(record.magic, ZT_VERSION_MAGIC);
  EXPECT_EQ(record.major, GetParam().expected.major);
  EXPECT_EQ(record.minor, GetParam().expected.minor);
  EXPECT_EQ(record.build, GetParam().expected.build);
  EXPECT_EQ(record.revision, GetParam().expected.revision);
}

// The function at the end turns each case's name into part of the test's name, so names are kept
// to letters; GoogleTest refuses spaces and punctuation there.
INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleVersions,
    testing::Values(VersionCase{"Program", ModulePathOfProgram(), true, {ZT_VERSION_MAGIC, 5, 6, 7, 8}},
                    VersionCase{"StampedLibrary", ZT_STAMPED_LIB, true, {ZT_VERSION_MAGIC, 1, 2, 3, 4}},
                    // It links the stamped library, yet its own file has no record.
                    VersionCase{"UnstampedLibraryOnAStampedOne", ZT_UNSTAMPED_LIB, false, {}},
                    VersionCase{"MissingFile", "/nonexistent/module", false, {}},
                    VersionCase{"Folder", "/tmp", false, {}}),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

class ModuleVersionFiles : public ScratchFolder {};

TEST_F(ModuleVersionFiles, ForeignAndDamagedFilesHaveNoRecord) {
  zt_version_record record{};
  EXPECT_FALSE(ModuleVersionRead(Write("empty", "").c_str(), &record));
  EXPECT_FALSE(ModuleVersionRead(Write("text", "just some text, no module").c_str(), &record));
  std::string module = ReadFileBytes(ZT_STAMPED_LIB);
  // The first half still begins like a module, so a look at the opening bytes alone would not turn
  // it away.
  EXPECT_FALSE(ModuleVersionRead(Write("cut", module.substr(0, module.size() / 2)).c_str(), &record))
      << "the section headers sit at the end of the file";
  EXPECT_FALSE(ModuleVersionRead(nullptr, &record));
  // The file is a good one here, so the refusal comes from the missing place to put the record.
  EXPECT_FALSE(ModuleVersionRead(ZT_STAMPED_LIB, nullptr));
}

TEST_F(ModuleVersionFiles, RecordWithoutTheMagicIsNoRecord) {
  std::string module = ReadFileBytes(ZT_STAMPED_LIB);
  // The constant is put in a variable so that its bytes can be searched for in the order they have
  // in memory, which is how the library holds them.
  const uint32_t magic = ZT_VERSION_MAGIC;
  const size_t at = module.find(std::string(reinterpret_cast<const char*>(&magic), sizeof magic));
  ASSERT_NE(at, std::string::npos);
  // An exclusive-or with a non-zero value is sure to change the byte. The file keeps its length
  // and all its other bytes, so the magic is the one reason left to refuse it.
  module[at] ^= 0x55;
  zt_version_record record{};
  EXPECT_FALSE(ModuleVersionRead(Write("bad_magic.so", module).c_str(), &record));
}

}  // namespace
