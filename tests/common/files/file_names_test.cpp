/*
 * Tests the functions that work on names rather than contents: renaming, removing, linking,
 * checking for write access and deleting by wildcard. Results come back in three ways, as a return
 * value, through an ok pointer or not at all, and in the last case the test looks at the folder
 * instead. The wildcard tests also pin down that a pattern is matched as plain text and is not run
 * as a command.
 */
#include "common/files/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/common/files/files_test_folder.h"

namespace {

class FileNames : public FilesTestFolder {};

TEST_F(FileNames, MoveFileReplaceRenamesOverAnExistingFile) {
  WriteFileBytes(PathOf("from"), "new");
  WriteFileBytes(PathOf("to"), "old");
  EXPECT_EQ(MoveFileReplace(PathOf("from").c_str(), PathOf("to").c_str()), 1);
  EXPECT_EQ(ReadFileBytes(PathOf("to")), "new");
  EXPECT_FALSE(Exists(PathOf("from")));

  WriteFileBytes(PathOf("other"), "x");
  EXPECT_EQ(MoveFileReplace(PathOf("other").c_str(), PathOf("fresh").c_str()), 1);
  EXPECT_EQ(ReadFileBytes(PathOf("fresh")), "x");
}

TEST_F(FileNames, MoveFileReplaceFailureKeepsTheTargetAndSaysWhy) {
  WriteFileBytes(PathOf("to"), "old");
  // Capturing has to start before the call, and fetching the text ends it.
  testing::internal::CaptureStderr();
  EXPECT_EQ(MoveFileReplace(PathOf("missing").c_str(), PathOf("to").c_str()), 0);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFileBytes(PathOf("to")), "old");
  // Errno 2 is ENOENT. The text is compared in full, so a change to the message has to be made
  // here too.
  EXPECT_EQ(said, "can't rename " + PathOf("missing") + " to " + PathOf("to") + ", errno=2\n");
}

TEST_F(FileNames, RemovalsAndRenamesReportAsTheyShould) {
  int32_t ok = 0;
  WriteFileBytes(PathOf("a"), "1");
  RemoveIfExists(PathOf("a").c_str(), &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(Exists(PathOf("a")));
  RemoveIfExists(PathOf("a").c_str(), &ok);
  EXPECT_EQ(ok, 1) << "a missing file is fine";
  // The file written above is gone by now, and std::remove would accept an empty folder. The call
  // has to refuse it.
  RemoveIfExists(folder_.c_str(), &ok);
  EXPECT_EQ(ok, 0) << "a folder is no file";

  WriteFileBytes(PathOf("b"), "2");
  RenameFile(PathOf("b").c_str(), PathOf("c").c_str(), &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(ReadFileBytes(PathOf("c")), "2");
  // "b" was renamed just before, so the source is missing, and ok has to change from 1 to 0.
  RenameFile(PathOf("b").c_str(), PathOf("d").c_str(), &ok);
  EXPECT_EQ(ok, 0);

  RenameNoCheck(PathOf("c").c_str(), PathOf("e").c_str());
  EXPECT_EQ(ReadFileBytes(PathOf("e")), "2");
  RemoveFile(PathOf("e").c_str());
  EXPECT_FALSE(Exists(PathOf("e")));
  RemoveFile(PathOf("e").c_str());  // no result, no harm
}

TEST_F(FileNames, HardLinkSharesTheFile) {
  WriteFileBytes(PathOf("original"), "shared");
  int32_t ok = 0;
  MakeHardLink(PathOf("original").c_str(), PathOf("link").c_str(), &ok);
  ASSERT_EQ(ok, 1);
  struct stat a {}, b {};
  ASSERT_EQ(stat(PathOf("original").c_str(), &a), 0);
  ASSERT_EQ(stat(PathOf("link").c_str(), &b), 0);
  // Equal inode numbers show one file under two names, where a copy would have its own inode. The
  // link count of 2 agrees.
  EXPECT_EQ(a.st_ino, b.st_ino);
  EXPECT_EQ(a.st_nlink, 2u);

  MakeHardLink(PathOf("missing").c_str(), PathOf("link2").c_str(), &ok);
  EXPECT_EQ(ok, 0);
  MakeHardLink(PathOf("original").c_str(), PathOf("link").c_str(), &ok);
  EXPECT_EQ(ok, 0) << "the new name exists";
}

TEST_F(FileNames, IsWritableNeedsAnExistingFile) {
  WriteFileBytes(PathOf("w"), "");
  EXPECT_TRUE(IsWritable(PathOf("w").c_str()));
  EXPECT_FALSE(IsWritable(PathOf("missing").c_str()));
}

TEST_F(FileNames, DeleteByPatternRemovesMatchingFilesOnly) {
  for (const char* name : {"doc.1a", "doc.1b", "doc.log", "other.1a", ".doc.1c"}) WriteFileBytes(PathOf(name), "x");
  ASSERT_TRUE(std::filesystem::create_directory(PathOf("doc.dir")));
  // The pattern also matches the folder doc.dir, which is neither removed nor counted, leaving
  // doc.1a, doc.1b and doc.log. The name .doc.1c does not match because it starts with a dot and
  // the pattern with "d".
  EXPECT_EQ(DeleteByPattern(PathOf("doc.*").c_str()), 3);
  EXPECT_EQ(Names(), (std::set<std::string>{".doc.1c", "doc.dir", "other.1a"}));
  EXPECT_EQ(DeleteByPattern(PathOf("nothing*").c_str()), 0);
  // This takes other.1a and .doc.1c. A glob with default flags would skip the second, since its
  // wildcards do not match a leading dot.
  EXPECT_EQ(DeleteByPattern(PathOf("*.1?").c_str()), 2) << "wildcards match a leading dot";
}

TEST_F(FileNames, DeleteByPatternTakesBackslashesAsSeparators) {
  std::filesystem::create_directory(PathOf("sub"));
  WriteFileBytes(PathOf("sub/a.tmp"), "x");
  WriteFileBytes(PathOf("sub/b.tmp"), "x");
  // The folder part keeps its slashes, so both separators occur in one pattern.
  std::string pattern = folder_.string() + "\\sub\\*.tmp";
  EXPECT_EQ(DeleteByPattern(pattern.c_str()), 2);
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("sub")));
}

TEST_F(FileNames, DeleteByPatternNeverReachesAShell) {
  // Each of these would run a command if the pattern met a shell.
  const std::string marker = PathOf("ran");
  const std::string patterns[] = {
      PathOf("x; touch ") + marker,
      PathOf("x && touch ") + marker,
      PathOf("x | touch ") + marker,
      PathOf("$(touch ") + marker + ")",
      PathOf("`touch ") + marker + "`",
      PathOf("x\ntouch ") + marker,
  };
  for (const std::string& pattern : patterns) {
    // Taken literally, these patterns name paths in folders that do not exist, so nothing matches
    // and the count is 0.
    EXPECT_EQ(DeleteByPattern(pattern.c_str()), 0) << pattern;
    EXPECT_FALSE(Exists(marker)) << pattern;
  }
  // A file whose name holds such characters is matched like any other.
  WriteFileBytes(PathOf("a;b&c"), "x");
  // Special characters are matched, not refused, so the count is 1.
  EXPECT_EQ(DeleteByPattern(PathOf("a;b&c").c_str()), 1);
}

// The index counts from zero: 16 gives 'a' + 16, which is 'q'.
TEST(PartLetter, CountsFromA) {
  EXPECT_EQ(PartLetter(0), 'a');
  EXPECT_EQ(PartLetter(4), 'e');
  EXPECT_EQ(PartLetter(16), 'q');
}

}  // namespace
