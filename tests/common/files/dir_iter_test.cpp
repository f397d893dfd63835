/*
 * Exercises the ztfiles directory handle against real folders. Opening does not look at the
 * folder; the first readdir does, so a missing folder shows up as an end without entries and not
 * as a null handle. The position is a plain count of entries delivered, which telldir reports and
 * seekdir accepts. Drain reads a handle to its end, and most checks compare what it returns with
 * the folder's known content.
 */
#include "common/files/dir_iter.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/files/files_test_folder.h"

namespace {

class DirIter : public FilesTestFolder {
 protected:
  // Every remaining entry of the handle, in the order delivered.
  static std::vector<std::string> Drain(ztfiles::DirHandle* dir) {
    // Starts at the handle's present position, so after a seek it returns just the rest.
    std::vector<std::string> names;
    while (ztfiles::DirEntry* entry = ztfiles::readdir(dir)) names.push_back(entry->d_name);
    return names;
  }
};

TEST_F(DirIter, DeliversEveryEntryWithDotsAndCountsThem) {
  for (const char* name : {"a", "b.1a", "c.log"}) WriteFileBytes(PathOf(name), "");
  ztfiles::DirHandle* dir = ztfiles::opendir(folder_.c_str());
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(ztfiles::telldir(dir), 0);
  std::vector<std::string> names = Drain(dir);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{".", "..", "a", "b.1a", "c.log"}));
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(ztfiles::telldir(dir), 5);
  EXPECT_EQ(ztfiles::readdir(dir), nullptr) << "the end stays the end";
  EXPECT_EQ(ztfiles::telldir(dir), 5);
  EXPECT_EQ(ztfiles::closedir(dir), 0);
}

TEST_F(DirIter, RewindAndSeekStartAgainFromTheFirstEntry) {
  for (const char* name : {"one", "two", "three", "four"}) WriteFileBytes(PathOf(name), "");
  ztfiles::DirHandle* dir = ztfiles::opendir(folder_.c_str());
  ASSERT_NE(dir, nullptr);
  std::vector<std::string> first = Drain(dir);
  // Four files and the two dot entries.
  ASSERT_EQ(first.size(), 6u);

  ztfiles::rewinddir(dir);
  EXPECT_EQ(ztfiles::telldir(dir), 0);
  EXPECT_EQ(Drain(dir), first);

  // 5 leaves one entry, 6 is exactly the end, and 9 lies beyond it and must give an empty rest,
  // not an error.
  for (int32_t n : {0, 2, 5, 6, 9}) {
    ztfiles::seekdir(dir, n);
    std::vector<std::string> rest = Drain(dir);
    size_t skipped = std::min<size_t>(static_cast<size_t>(n), first.size());
    EXPECT_EQ(rest, std::vector<std::string>(first.begin() + static_cast<long>(skipped), first.end())) << n;
  }

  ztfiles::seekdir(dir, 3);
  EXPECT_EQ(ztfiles::telldir(dir), 3);
  EXPECT_EQ(ztfiles::closedir(dir), 0);
}

TEST_F(DirIter, MissingFolderGivesNullAtOnce) {
  ztfiles::DirHandle* dir = ztfiles::opendir(PathOf("missing").c_str());
  ASSERT_NE(dir, nullptr) << "the folder is opened by the first readdir";
  EXPECT_EQ(ztfiles::readdir(dir), nullptr);
  // The failed read delivered nothing, so the count stays 0, and a rewind does not turn the
  // failure into entries.
  EXPECT_EQ(ztfiles::telldir(dir), 0);
  ztfiles::rewinddir(dir);
  EXPECT_EQ(ztfiles::readdir(dir), nullptr);
  EXPECT_EQ(ztfiles::closedir(dir), 0);

  // A plain file is no folder either.
  WriteFileBytes(PathOf("file"), "x");
  dir = ztfiles::opendir(PathOf("file").c_str());
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(ztfiles::readdir(dir), nullptr);
  EXPECT_EQ(ztfiles::closedir(dir), 0);
}

TEST_F(DirIter, NullHandlesAreRefusedQuietly) {
  EXPECT_EQ(ztfiles::opendir(nullptr), nullptr);
  EXPECT_EQ(ztfiles::readdir(nullptr), nullptr);
  // -1 keeps a null handle apart from a fresh one, whose position is 0.
  EXPECT_EQ(ztfiles::telldir(nullptr), -1);
  ztfiles::seekdir(nullptr, 3);
  ztfiles::rewinddir(nullptr);
  EXPECT_EQ(ztfiles::closedir(nullptr), -1);
}

TEST_F(DirIter, LeavesTheCLibrarysOwnFunctionsAlone) {
  WriteFileBytes(PathOf("x"), "");
  // glibc's opendir and ours side by side: each works on its own handle.
  ::DIR* theirs = ::opendir(folder_.c_str());
  ASSERT_NE(theirs, nullptr);
  ztfiles::DirHandle* ours = ztfiles::opendir(folder_.c_str());
  int count = 0;
  while (::readdir(theirs) != nullptr) ++count;
  // The entries are ".", ".." and "x"; draining one handle must not move the other.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Drain(ours).size(), 3u);
  EXPECT_EQ(::closedir(theirs), 0);
  EXPECT_EQ(ztfiles::closedir(ours), 0);
}

}  // namespace
