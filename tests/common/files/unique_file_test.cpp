/*
 * Checks that CreateUniqueFile hands back an open descriptor and a fresh path in the given folder,
 * and how it fails. On failure the result is -1, the cause is in errno and the caller's path
 * string keeps its old value.
 */
#include "common/files/unique_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "tests/common/files/files_test_folder.h"

namespace {

class UniqueFile : public FilesTestFolder {};

TEST_F(UniqueFile, CreatesAnOwnFileUnderAFreshNameWithPrefixAndSuffix) {
  std::string first, second;
  const int a = ztfiles::CreateUniqueFile(folder_.string(), "zt", ".tmp", 0600, &first);
  const int b = ztfiles::CreateUniqueFile(folder_.string(), "zt", ".tmp", 0600, &second);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // The descriptors belong to the caller, so the test closes them; the files stay and are examined
  // by name below.
  close(a);
  close(b);
  EXPECT_NE(first, second);
  for (const std::string& name : {first, second}) {
    EXPECT_EQ(name.rfind(folder_.string() + "/zt", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
    struct stat st {};
    ASSERT_EQ(lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
  }
}

// Only a taken name is worth another try: any other failure ends the
// creation at once with its own error.
TEST_F(UniqueFile, ErrorOtherThanATakenNameIsReportedAsItIs) {
  // A regular file used as a folder gives ENOTDIR, an error distinct from the ENOENT of a missing
  // folder.
  std::ofstream(PathOf("plain")) << "a file, not a folder";
  const struct {
    std::string folder;
    int error;
  } cases[] = {
      {PathOf("missing"), ENOENT},
      {PathOf("plain"), ENOTDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    std::string path = "untouched";
    // Cleared so that the value compared below must come from this call.
    errno = 0;
    EXPECT_EQ(ztfiles::CreateUniqueFile(c.folder, "zt", "", 0600, &path), -1);
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(path, "untouched");
  }
}

}  // namespace
