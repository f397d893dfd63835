/*
 * Checks the folder calls of the os layer: opening, reading entry by entry, closing and removing.
 * A folder that does not exist still opens to a handle, which gives no entries and has to be
 * closed like any other; a null or overlong path gives no handle at all.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/os/os.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

class OsDirs : public ScratchFolder {};

TEST_F(OsDirs, IterationGivesEveryNameWithDotAndDotDot) {
  Write("a.txt", "1");
  Write("b name", "2");
  std::filesystem::create_directory(PathOf("sub"));
  OsDir* dir = OsOpenDir(folder_.c_str());
  ASSERT_NE(dir, nullptr);
  // A set, because the order in which a folder lists its names is not fixed.
  std::set<std::string> names;
  while (OsDirEntry* entry = OsReadDir(dir)) names.insert(entry->name);
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "a.txt", "b name", "sub"}));
  EXPECT_EQ(OsReadDir(dir), nullptr) << "the end stays the end";
  EXPECT_EQ(OsCloseDir(dir), 0);
}

TEST_F(OsDirs, MissingFolderEndsAtTheFirstRead) {
  OsDir* dir = OsOpenDir(PathOf("missing").c_str());
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(OsReadDir(dir), nullptr);
  EXPECT_EQ(OsCloseDir(dir), 0);
}

TEST_F(OsDirs, NullAndOverlongArguments) {
  EXPECT_EQ(OsCloseDir(nullptr), -1);
  EXPECT_EQ(OsReadDir(nullptr), nullptr);
  EXPECT_EQ(OsOpenDir(nullptr), nullptr);
  // A path of OS_MAX_PATH characters leaves no room for the terminating zero.
  EXPECT_EQ(OsOpenDir(std::string(OS_MAX_PATH, 'd').c_str()), nullptr);
}

TEST_F(OsDirs, RemoveDirOnlyRemovesEmptyFolders) {
  std::filesystem::create_directory(PathOf("full"));
  Write("full/x", "x");
  std::filesystem::create_directory(PathOf("empty"));
  EXPECT_FALSE(OsRemoveDir(PathOf("full").c_str()));
  EXPECT_TRUE(OsRemoveDir(PathOf("empty").c_str()));
  EXPECT_FALSE(std::filesystem::exists(PathOf("empty")));
  // The folder went with the call above, so this covers a missing one.
  EXPECT_FALSE(OsRemoveDir(PathOf("empty").c_str()));
  EXPECT_FALSE(OsRemoveDir(nullptr));
}

}  // namespace
