/*
 * Checks how a failed assertion ends the process and how a backup link to a file is made. The
 * assertion runs in a child process of a death test, which compares what the child wrote to
 * standard error. The link tests use real files in a scratch folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/util/assert_failed.h"
#include "common/util/link_file.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

TEST(AssertFailedDeathTest, WritesTheAssertionWithErrnoAndEndsTheProcess) {
  // The expected text is a regular expression, so the parentheses around errno are escaped.
  EXPECT_DEATH(
      {
        errno = ENOENT;
        AssertFailed("list->count < list->size", "overlay.cpp", 123);
      },
      "Failed assertion `list->count < list->size' at line 123 of `overlay.cpp'\n"
      "\\(errno = 2\\): No such file or directory\n");
}

class BackupLink : public ScratchFolder {};

TEST_F(BackupLink, MakesAHardLinkToTheSameFile) {
  const std::string original = Write("original", "content");
  const std::string link = PathOf("link");
  ASSERT_EQ(BackupLinkFile(original.c_str(), link.c_str()), 0);
  struct stat a {}, b {};
  ASSERT_EQ(stat(original.c_str(), &a), 0);
  ASSERT_EQ(stat(link.c_str(), &b), 0);
  // The same inode and a link count of 2 tell a hard link from a copy.
  EXPECT_EQ(a.st_ino, b.st_ino);
  EXPECT_EQ(a.st_nlink, 2u);
  std::filesystem::remove(original);
  EXPECT_EQ(ReadFileBytes(link), "content") << "the link keeps the data";
}

TEST_F(BackupLink, FailuresGiveMinusOne) {
  const std::string original = Write("original", "x");
  const std::string taken = Write("taken", "kept");
  EXPECT_EQ(BackupLinkFile(PathOf("missing").c_str(), PathOf("link").c_str()), -1);
  // An existing target makes the call fail and keeps its content; it is not replaced.
  EXPECT_EQ(BackupLinkFile(original.c_str(), taken.c_str()), -1);
  EXPECT_EQ(ReadFileBytes(taken), "kept");
  EXPECT_EQ(BackupLinkFile(original.c_str(), PathOf("missing/dir/link").c_str()), -1);
  EXPECT_EQ(BackupLinkFile(nullptr, taken.c_str()), -1);
  EXPECT_EQ(BackupLinkFile(original.c_str(), ""), -1);
}

}  // namespace
