// The account and the folders a program asks the system for.
#include "platform/base/system_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/module_path.h"
#include "platform/base/win_error.h"
#include "tests/platform/base/scoped_env.h"

namespace {

struct FolderCase {
  const char* name;
  const char* variable;
  const char* value;  // null: unset
  std::string expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

std::string ProgramFolder() { return std::filesystem::path(ModulePathOfProgram()).parent_path().string(); }

class Folders : public testing::TestWithParam<FolderCase> {};

// The Windows form and the C++ form answer the same, with the Windows
// buffer rules: too small a buffer gets nothing and learns the size.
TEST_P(Folders, FollowTheirVariableElseTheirDefault) {
  ScopedEnv set(GetParam().variable, GetParam().value);
  const bool temp = std::string(GetParam().variable) == "TMPDIR";
  EXPECT_EQ(temp ? TempFolderPath() : InstallationLibraryFolder(), GetParam().expected);
  char buffer[512] = "untouched";
  const DWORD length = temp ? GetTempPath(sizeof buffer, buffer) : GetSystemDirectory(buffer, sizeof buffer);
  EXPECT_EQ(length, GetParam().expected.size());
  EXPECT_EQ(std::string(buffer), GetParam().expected);
  char small[2] = "x";
  const DWORD needed = temp ? GetTempPath(sizeof small, small) : GetSystemDirectory(small, sizeof small);
  EXPECT_EQ(needed, GetParam().expected.size() + 1);
  EXPECT_EQ(std::string(small), "x");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Folders,
    testing::Values(FolderCase{"TempSet", "TMPDIR", "/var/tmp", "/var/tmp/"},
                    FolderCase{"TempWithSlash", "TMPDIR", "/var/tmp/", "/var/tmp/"},
                    FolderCase{"TempEmpty", "TMPDIR", "", "/tmp/"},
                    FolderCase{"TempUnset", "TMPDIR", nullptr, "/tmp/"},
                    FolderCase{"LibrarySet", "ZT_MAPI_LIBDIR", "/opt/zentra/lib", "/opt/zentra/lib"},
                    FolderCase{"LibraryUnset", "ZT_MAPI_LIBDIR", nullptr, ProgramFolder()}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

TEST(UserName, IsTheEffectiveAccountsName) {
  const std::string expected = getpwuid(geteuid())->pw_name;
  EXPECT_EQ(CurrentUserName(), expected);
  char buffer[256];
  DWORD size = sizeof buffer;
  ASSERT_TRUE(GetUserName(buffer, &size));
  EXPECT_EQ(std::string(buffer), expected);
  EXPECT_EQ(size, expected.size() + 1) << "with the NUL";
  size = 1;
  EXPECT_FALSE(GetUserName(buffer, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, expected.size() + 1);
}

}  // namespace
