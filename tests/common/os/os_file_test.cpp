/*
 * Checks the file calls of the os layer in a scratch folder: access, stat, delete, rename and
 * temporary names. Most calls are compared with what the system's own stat or the folder listing
 * says afterwards. The temporary name tests rely on one link between result and file: the returned
 * number is the one printed as four hex digits in the name, and 0 means failure.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/os/os.h"
#include "common/os/os_temp_name.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

class OsFiles : public ScratchFolder {};

// One question to OsAccess: mode 0 asks for existence, 2 for writing, 4 for reading and 6 for
// both; the cases with 1 and 3 expect a refusal.
struct AccessCase {
  const char* name;
  mode_t permissions;
  int mode;
  bool allowed;
};

// Found by googletest through the argument type, so a failure prints the case name instead of raw
// bytes.
void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class OsAccessModes : public OsFiles, public testing::WithParamInterface<AccessCase> {};

TEST_P(OsAccessModes, AnswerByTheFilesPermissions) {
  const std::string path = Write("file", "x");
  ASSERT_EQ(chmod(path.c_str(), GetParam().permissions), 0);
  // Root may write anything; only check what the permissions decide for us.
  const bool permissions_decide = GetParam().mode == 2 || GetParam().mode == 4 || GetParam().mode == 6;
  // Root passes permission checks, so a case that expects a refusal cannot hold there. The unknown
  // modes are not skipped, since they are refused whatever the permissions say.
  if (geteuid() == 0 && permissions_decide && !GetParam().allowed) GTEST_SKIP() << "root bypasses permissions";
  EXPECT_EQ(OsAccess(path.c_str(), GetParam().mode) != 0, GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(Modes, OsAccessModes,
                         testing::Values(AccessCase{"Exists", 0000, 0, true}, AccessCase{"Read", 0400, 4, true},
                                         AccessCase{"ReadOnlyWrite", 0400, 2, false},
                                         AccessCase{"ReadWrite", 0600, 6, true},
                                         AccessCase{"WriteOnlyRead", 0200, 4, false},
                                         AccessCase{"UnknownMode", 0600, 1, false},
                                         AccessCase{"UnknownMode3", 0600, 3, false}),
                         [](const testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

TEST_F(OsFiles, AccessOfAMissingFileIsDenied) {
  EXPECT_FALSE(OsAccess(PathOf("missing").c_str(), 0));
  EXPECT_FALSE(OsAccess(nullptr, 0));
}

TEST_F(OsFiles, StatFillsTheRecordOrLeavesItUntouched) {
  const std::string path = Write("five", "12345");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  OsStatRecord record{};
  ASSERT_EQ(OsStat(path.c_str(), &record), 0);
  EXPECT_EQ(record.size, 5);
  EXPECT_EQ(record.mode, static_cast<uint16_t>(info.st_mode));
  EXPECT_TRUE(S_ISREG(record.mode));
  EXPECT_EQ(record.nlink, 1);
  EXPECT_EQ(record.uid, info.st_uid);
  EXPECT_EQ(record.mtime, info.st_mtim.tv_sec);
  // The record keeps the low 16 bits of the inode number: 70000 would be stored as 4464. Two files
  // can therefore share a value.
  EXPECT_EQ(record.ino, static_cast<uint16_t>(info.st_ino));

  OsStatRecord untouched;
  // A byte pattern in the whole record lets memcmp notice a change in any field after the failed
  // call.
  std::memset(&untouched, 0xAB, sizeof untouched);
  OsStatRecord copy = untouched;
  EXPECT_EQ(OsStat(PathOf("missing").c_str(), &untouched), -1);
  EXPECT_EQ(std::memcmp(&untouched, &copy, sizeof copy), 0);
  EXPECT_EQ(OsStat(nullptr, &untouched), -1);
  EXPECT_EQ(OsStat(path.c_str(), nullptr), -1);
}

TEST_F(OsFiles, StatRefusesASizeBeyond32Bits) {
  const std::string path = Write("big", "");
  // 5 GiB is 5368709120 bytes, above the 4294967296 that 32 bits can count. The call must fail
  // rather than store a cut size, and the 77 below shows that the field was not written.
  ASSERT_EQ(truncate(path.c_str(), 5LL * 1024 * 1024 * 1024), 0);  // sparse
  OsStatRecord record{};
  record.size = 77;
  EXPECT_EQ(OsStat(path.c_str(), &record), -1);
  EXPECT_EQ(record.size, 77);
}

TEST_F(OsFiles, DeleteAndRenameReportSuccess) {
  const std::string a = Write("a", "A");
  EXPECT_TRUE(OsRename(a.c_str(), PathOf("b").c_str()));
  EXPECT_EQ(ReadFileBytes(PathOf("b")), "A");
  EXPECT_FALSE(OsRename(a.c_str(), PathOf("c").c_str())) << "the old name is gone";
  EXPECT_TRUE(OsDeleteFile(PathOf("b").c_str()));
  EXPECT_FALSE(OsDeleteFile(PathOf("b").c_str()));
  EXPECT_FALSE(OsDeleteFile(nullptr));
  EXPECT_FALSE(OsRename(nullptr, a.c_str()));
}

// Differs from POSIX rename, which silently replaces an existing target file. Callers that want to
// replace a file have to delete the target first.
TEST_F(OsFiles, RenameNeverReplacesAnExistingFile) {
  const std::string from = Write("from", "new");
  const std::string to = Write("to", "kept");
  EXPECT_FALSE(OsRename(from.c_str(), to.c_str()));
  EXPECT_EQ(ReadFileBytes(to), "kept");
  EXPECT_EQ(ReadFileBytes(from), "new");
}

class OsTempNames : public OsFiles {
 protected:
  void TearDown() override {
    tmpdir_.reset();
    OsFiles::TearDown();
  }
  // Called by the tests that depend on TMPDIR; the others pass their folder to the call and leave
  // the environment alone.
  void UseFolderAsTmpdir() { tmpdir_.emplace("TMPDIR", folder_.string()); }

  std::optional<ScopedEnv> tmpdir_;
};

TEST_F(OsTempNames, TempPathEndsWithASlash) {
  UseFolderAsTmpdir();
  char buffer[OS_MAX_PATH];
  // The result is the length without the terminating zero; the one extra character is the added
  // slash.
  EXPECT_EQ(OsTempPath(buffer), folder_.string().size() + 1);
  EXPECT_EQ(std::string(buffer), folder_.string() + "/");
  // Without TMPDIR the path falls back to "/tmp/", whose five characters are the expected result.
  unsetenv("TMPDIR");
  EXPECT_EQ(OsTempPath(buffer), 5u);
  EXPECT_STREQ(buffer, "/tmp/");
  setenv("TMPDIR", std::string(OS_MAX_PATH, 'x').c_str(), 1);
  EXPECT_EQ(OsTempPath(buffer), 0u) << "does not fit";
}

TEST_F(OsTempNames, CreatesAnEmptyPrivateFileNamedByPrefixAndNumber) {
  UseFolderAsTmpdir();
  char buffer[OS_MAX_PATH];
  // A null folder stands for the temporary folder, here the one set through TMPDIR.
  const uint32_t unique = OsTempFileName(buffer, "ZTMORE", nullptr);
  ASSERT_NE(unique, 0u);
  char expected[32];
  std::snprintf(expected, sizeof expected, "/ZTM%04X.tmp", unique);
  EXPECT_EQ(std::string(buffer), folder_.string() + expected) << "at most three characters of the prefix";
  struct stat info {};
  ASSERT_EQ(stat(buffer, &info), 0);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const uint32_t in_folder = OsTempFileName(buffer, "ab", folder_.c_str());
  ASSERT_NE(in_folder, 0u);
  std::snprintf(expected, sizeof expected, "/ab%04X.tmp", in_folder);
  EXPECT_EQ(std::string(buffer), folder_.string() + expected);
  // A folder that already ends in a slash must not get a second one, and a null prefix is
  // accepted.
  ASSERT_NE(OsTempFileName(buffer, nullptr, (folder_.string() + "/").c_str()), 0u);
  EXPECT_EQ(std::string(buffer).rfind(folder_.string() + "/", 0), 0u);
  EXPECT_EQ(std::string(buffer).find("//"), std::string::npos);
}

TEST_F(OsTempNames, ExistingNamesOfAnyKindAreSkippedNeverOpened) {
  Write("ZTM0005.tmp", "precious");
  std::filesystem::create_directory(PathOf("ZTM0006.tmp"));
  const std::string target = PathOf("target");
  ASSERT_EQ(symlink(target.c_str(), PathOf("ZTM0007.tmp").c_str()), 0);
  char buffer[OS_MAX_PATH];
  // The search starts at 5 and meets a file, a folder and a link whose target does not exist, so
  // the first free number is 8. Opening through that link would create the target, which is
  // checked below.
  EXPECT_EQ(OsTempFileNameFrom(buffer, "ZTM", folder_.c_str(), 5), 8u);
  EXPECT_EQ(std::string(buffer), PathOf("ZTM0008.tmp"));
  EXPECT_EQ(ReadFileBytes(PathOf("ZTM0005.tmp")), "precious");
  EXPECT_FALSE(std::filesystem::exists(target)) << "the link was not followed";
}

TEST_F(OsTempNames, NumbersWrapAroundAndSkipZero) {
  Write("ZTMFFFF.tmp", "");
  char buffer[OS_MAX_PATH];
  // FFFF is taken and the next number wraps to 0, which is passed over because 0 reports failure;
  // the file gets 1.
  EXPECT_EQ(OsTempFileNameFrom(buffer, "ZTM", folder_.c_str(), 0xFFFF), 1u);
  // The low 16 bits of 0x10000 are 0, which is skipped, and 1 was taken by the call above, so 2 is
  // next.
  EXPECT_EQ(OsTempFileNameFrom(buffer, "ZTM", folder_.c_str(), 0x10000), 2u) << "only 16 bits count";
}

TEST_F(OsTempNames, FailuresGiveZero) {
  char buffer[OS_MAX_PATH];
  EXPECT_EQ(OsTempFileName(buffer, "ZTM", PathOf("missing").c_str()), 0u);
  // The folder leaves 10 characters, terminating zero included, but a slash and "ZTM0001.tmp"
  // alone take 12.
  EXPECT_EQ(OsTempFileName(buffer, "ZTM", std::string(OS_MAX_PATH - 10, 'd').c_str()), 0u) << "does not fit";
  EXPECT_EQ(OsTempFileName(nullptr, "ZTM", folder_.c_str()), 0u);
}

TEST_F(OsTempNames, ConcurrentCallersNeverGetTheSameName) {
  constexpr int kThreads = 8;
  constexpr int kEach = 200;
  std::mutex lock;
  std::set<std::string> names;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        char buffer[OS_MAX_PATH];
        // A failed call adds no name, so it shows up as a total below 1600.
        if (OsTempFileName(buffer, "ZTM", folder_.c_str()) == 0) continue;
        // The lock covers the set and not the call above, so the threads really compete for names.
        std::lock_guard<std::mutex> hold(lock);
        names.insert(buffer);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(names.size(), static_cast<size_t>(kThreads * kEach));
  size_t files = 0;
  // Counting the files on disk as well shows that each returned name has its own file.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) files += entry.is_regular_file();
  EXPECT_EQ(files, names.size());
}

}  // namespace
