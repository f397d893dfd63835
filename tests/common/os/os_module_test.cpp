/*
 * Checks loading a library, finding a symbol in it and reading version stamps. A stamp is the
 * module's file name and its version; a null module stands for the running program. A module
 * without a stamp gets a fixed text, even if a library it depends on has one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/os/os.h"

namespace {

TEST(OsModules, LoadFindAndFree) {
  OsModule module = OsLoadLibrary(ZT_STAMPED_LIB);
  ASSERT_NE(module, nullptr);
  auto answer = reinterpret_cast<int (*)()>(OsGetProcAddress(module, "zt_test_stamped_answer"));
  ASSERT_NE(answer, nullptr);
  // Called while the module is still loaded; after OsFreeLibrary the pointer may no longer lead to
  // mapped code.
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(OsGetProcAddress(module, "missing"), nullptr);
  EXPECT_TRUE(OsFreeLibrary(module));
  EXPECT_EQ(OsLoadLibrary("/nonexistent/libx.so"), nullptr);
  EXPECT_FALSE(OsFreeLibrary(nullptr));
}

struct StampCase {
  const char* name;
  const char* library;  // null: the program
  const char* expected;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

class VersionStamps : public testing::TestWithParam<StampCase> {};

TEST_P(VersionStamps, NameTheModuleFileAndItsOwnVersion) {
  OsModule module = nullptr;
  if (GetParam().library) {
    module = OsLoadLibrary(GetParam().library);
    ASSERT_NE(module, nullptr);
  }
  char buffer[OS_MAX_PATH];
  // The return value is the caller's own buffer, so the call can be used directly as a string.
  EXPECT_EQ(OsVersionStamp(module, buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, GetParam().expected);
  if (module) OsFreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, VersionStamps,
    testing::Values(StampCase{"Program", nullptr, "test_common_os 5.6.7.8"},
                    StampCase{"StampedLibrary", ZT_STAMPED_LIB, "libzt_test_stamped.so 1.2.3.4"},
                    // Its dependency is stamped; the module itself is not.
                    StampCase{"UnstampedLibrary", ZT_UNSTAMPED_LIB, "(no version stamp)"}),
    [](const testing::TestParamInfo<StampCase>& info) { return info.param.name; });

TEST(VersionStamp, CutToTheBuffer) {
  char small[8];
  // The filling leaves no zero byte, so the string comparison depends on the call ending the text
  // itself. Eight bytes hold "test_co" and the terminator.
  std::memset(small, 'z', sizeof small);
  OsVersionStamp(nullptr, small, sizeof small);
  EXPECT_STREQ(small, "test_co");
  EXPECT_EQ(OsVersionStamp(nullptr, nullptr, 0), nullptr);
}

}  // namespace
