/*
 * Checks MakeTempName and RemoveTempName on real files. The fixture sets TMPDIR to the test's own
 * folder, so created names land where the tests can inspect them and plant others beside them. The
 * creation tests look at the returned path and at the file behind it. The removal tests write a
 * derived name and its original, pass the derived one to RemoveTempName and see what is left.
 */
#include "common/files/temp_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/trace/trace.h"
#include "common/trace/trace_state.h"
#include "tests/common/files/files_test_folder.h"
#include "tests/platform/base/scoped_env.h"

namespace {

// Points the temporary folder at the test's own folder.
class TempName : public FilesTestFolder {
 protected:
  void SetUp() override {
    FilesTestFolder::SetUp();
    tmpdir_.emplace("TMPDIR", folder_.string());
  }
  void TearDown() override {
    tmpdir_.reset();
    TraceResetState();
    FilesTestFolder::TearDown();
  }

  // Optional because it needs the folder path, which SetUp uses only after the base class has run,
  // and because TearDown has to end it before the base class cleans up.
  std::optional<ScopedEnv> tmpdir_;
};

TEST_F(TempName, MakesAnEmptyOwnerOnlyFileWithThePrefix) {
  char first[OS_MAX_PATH], second[OS_MAX_PATH];
  ASSERT_TRUE(MakeTempName(first));
  ASSERT_TRUE(MakeTempName(second));
  EXPECT_STRNE(first, second);
  for (const char* name : {first, second}) {
    std::string path = name;
    // With position 0, rfind can match only at the start, so this is a plain prefix test.
    EXPECT_EQ(path.rfind(folder_.string() + "/ZTM", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".tmp") << path;
    struct stat status {};
    ASSERT_EQ(lstat(name, &status), 0) << path;
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_size, 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
  }
}

TEST_F(TempName, NeverOpensAPlantedLink) {
  char first[OS_MAX_PATH];
  ASSERT_TRUE(MakeTempName(first));
  // Plant links at the next names the folder would offer; each points at a
  // file that must stay untouched.
  std::string name = first;
  // The last eight characters are four hex digits and ".tmp": "ZTM1A2B.tmp" gives "1A2B", read as
  // 0x1A2B.
  unsigned unique = std::stoul(name.substr(name.size() - 8, 4), nullptr, 16);
  WriteFileBytes(PathOf("victim"), "keep");
  std::set<std::string> planted;
  for (unsigned next = unique + 1; next <= unique + 8; ++next) {
    char link_name[32];
    // The mask keeps the name at four digits: after 0xFFFF comes 0000, not 10000.
    std::snprintf(link_name, sizeof link_name, "ZTM%04X.tmp", next & 0xFFFF);
    ASSERT_EQ(symlink(PathOf("victim").c_str(), PathOf(link_name).c_str()), 0);
    planted.insert(PathOf(link_name));
  }
  char second[OS_MAX_PATH];
  ASSERT_TRUE(MakeTempName(second));
  EXPECT_EQ(planted.count(second), 0u) << second;
  EXPECT_EQ(ReadFileBytes(PathOf("victim")), "keep");
  struct stat status {};
  // lstat does not follow links, so a link returned as the new name would fail the regular file
  // check.
  ASSERT_EQ(lstat(second, &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
}

TEST_F(TempName, FailsWhenTheFolderIsMissing) {
  setenv("TMPDIR", PathOf("gone").c_str(), 1);
  // The old content shows that a failed call empties the buffer instead of leaving it alone.
  char buffer[OS_MAX_PATH] = "stale";
  EXPECT_FALSE(MakeTempName(buffer));
  EXPECT_STREQ(buffer, "");
}

struct RemoveCase {
  const char* what;
  const char* name;         // the path given to RemoveTempName
  const char* also_removed;  // the name it was derived from, or null
};

TEST_F(TempName, RemoveTempNameAlsoRemovesTheNameItWasDerivedFrom) {
  const RemoveCase cases[] = {
      {"extension after .tmp", "ZTM1A2B.tmp.tif", "ZTM1A2B.tmp"},
      {"several extensions", "ZTM0001.tmp.page.txt", "ZTM0001.tmp"},
      {"no ZTM prefix", "ABC1A2B.tmp.tif", nullptr},
      {"first dot not .tmp", "ZTM1A2B.tif.tmp", nullptr},
      {"the temporary name itself", "ZTM00FF.tmp", nullptr},
  };
  for (const RemoveCase& c : cases) {
    WriteFileBytes(PathOf(c.name), "x");
    std::string original;
    if (c.also_removed != nullptr) original = PathOf(c.also_removed);
    // A bystander of the same stem without .tmp that must never go.
    std::string stem = PathOf(std::string(c.name).substr(0, 7));
    WriteFileBytes(stem, "x");
    if (!original.empty()) WriteFileBytes(original, "x");
    RemoveTempName(PathOf(c.name).c_str());
    EXPECT_FALSE(Exists(PathOf(c.name))) << c.what;
    if (!original.empty()) {
      EXPECT_FALSE(Exists(original)) << c.what;
    }
    EXPECT_TRUE(Exists(stem)) << c.what;
    // The test removes the bystander itself, so the empty listing after the loop speaks for the
    // files RemoveTempName had to delete.
    std::filesystem::remove(stem);
  }
  EXPECT_TRUE(Names().empty());
}

TEST_F(TempName, RemoveTempNameLooksAtTheBaseNameOnly) {
  // The folder name itself has the ZTM prefix and a ".tmp" followed by an extension, so a search
  // over the whole path would match here.
  std::filesystem::create_directory(PathOf("ZTM.tmp.dir"));
  WriteFileBytes(PathOf("ZTM.tmp.dir/file.txt"), "x");
  RemoveTempName(PathOf("ZTM.tmp.dir/file.txt").c_str());
  EXPECT_FALSE(Exists(PathOf("ZTM.tmp.dir/file.txt")));
  EXPECT_TRUE(Exists(PathOf("ZTM.tmp.dir")));
}

TEST_F(TempName, RemoveTempNameTracesTheDerivedRemoval) {
  TraceResetState();
  std::string trace = PathOf("trace.txt");
  TraceOpenFile(trace.c_str());
  WriteFileBytes(PathOf("ZTM0042.tmp"), "");
  WriteFileBytes(PathOf("ZTM0042.tmp.wav"), "");
  RemoveTempName(PathOf("ZTM0042.tmp.wav").c_str());
  TraceResetState();
  std::string text = ReadFileBytes(trace);
  EXPECT_NE(text.find(" D["), std::string::npos) << text;
  // The line break pins the end of the path; without it a trace of "ZTM0042.tmp.wav" would match
  // as well.
  EXPECT_NE(text.find("] unlink " + PathOf("ZTM0042.tmp") + "\n"), std::string::npos) << text;
}

}  // namespace
