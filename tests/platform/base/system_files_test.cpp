// The setups' file calls: temporary files, copying, attributes, deleting,
// and sleeping on the platform clock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/file_system.h"
#include "platform/base/kernel_objects.h"
#include "tests/platform/base/fixed_clock.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

class SystemFiles : public ScratchFolder {};

TEST_F(SystemFiles, TempFileNamesAreNewOwnerOnlyFilesEachTime) {
  std::set<std::string> names;
  for (int i = 0; i < 5; ++i) {
    char name[MAX_PATH];
    const UINT number = GetTempFileName(folder_.c_str(), "INSTALL", 0, name);
    ASSERT_NE(number, 0u) << GetLastError();
    const std::string path = name;
    EXPECT_EQ(path.rfind(folder_.string() + "/INS", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
    struct stat st {};
    ASSERT_EQ(lstat(name, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    names.insert(path);
  }
  EXPECT_EQ(names.size(), 5u);
}

TEST_F(SystemFiles, TempFileNamesPassOverNamesSomebodyMadeFirst) {
  // Every name but one is taken, some of them by links pointing elsewhere.
  const std::string victim = Write("victim", "keep");
  for (UINT n = 1; n <= 0xFFFF; ++n) {
    char name[MAX_PATH];
    ASSERT_NE(GetTempFileName(folder_.c_str(), "INS", n, name), 0u);
    if (n == 0x1234) continue;
    if (n % 2) ASSERT_EQ(symlink(victim.c_str(), name), 0);
    else WriteFileBytes(name, "");
  }
  char made[MAX_PATH];
  EXPECT_EQ(GetTempFileName(folder_.c_str(), "INS", 0, made), 0x1234u);
  EXPECT_EQ(ReadFileBytes(victim), "keep");
  EXPECT_EQ(GetTempFileName(folder_.c_str(), "a/b", 0, made), 0u);
  EXPECT_EQ(GetTempFileName(PathOf("missing").c_str(), "INS", 0, made), 0u);
}

TEST_F(SystemFiles, CopyReplacesTargetsButNotReadOnlyOnesOrLinks) {
  const std::string source = Write("source.dll", "new bytes");
  const std::string target = PathOf("target.dll");
  ASSERT_TRUE(CopyFile(source.c_str(), target.c_str(), FALSE)) << GetLastError();
  EXPECT_EQ(ReadFileBytes(target), "new bytes");
  EXPECT_FALSE(CopyFile(source.c_str(), target.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

  ASSERT_TRUE(SetFileAttributes(target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes(target.c_str()), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(CopyFile(source.c_str(), target.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFile(target.c_str()));
  ASSERT_TRUE(SetFileAttributes(target.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributes(target.c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(DeleteFile(target.c_str()));
  EXPECT_EQ(GetFileAttributes(target.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(DeleteFile(target.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  const std::string elsewhere = Write("elsewhere", "untouched");
  ASSERT_EQ(symlink(elsewhere.c_str(), target.c_str()), 0);
  ASSERT_TRUE(CopyFile(source.c_str(), target.c_str(), FALSE));
  EXPECT_EQ(ReadFileBytes(elsewhere), "untouched");
  EXPECT_EQ(ReadFileBytes(target), "new bytes");
  EXPECT_EQ(GetFileAttributes(folder_.c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(SystemFiles, ACopyKeepsTheSourcesModificationTime) {
  const std::string source = Write("source.dll", "bytes");
  const struct timespec times[2] = {{1000000000, 0}, {1000000000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
  const std::string target = PathOf("target.dll");
  ASSERT_TRUE(CopyFile(source.c_str(), target.c_str(), FALSE)) << GetLastError();
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 123456789) << "so an age check sees the two as equal";
}

TEST(PlatformSleep, WaitsForTheFixedClockToMoveOn) {
  FixedClock fixed;
  bool woke = false;
  std::thread sleeper([&] {
    Sleep(2000);
    woke = true;
  });
  ASSERT_TRUE(ClockAwaitSleepers(1, std::chrono::seconds(20)));
  ClockAdvance(std::chrono::milliseconds(1000));
  EXPECT_EQ(ClockSleepers(), 1) << "half the time";
  ClockAdvance(std::chrono::milliseconds(1000));
  sleeper.join();
  EXPECT_TRUE(woke);
}

class ProcessStartIn : public ScratchFolder {};

TEST_F(ProcessStartIn, ItsFolderAndAGroupOfItsOwn) {
  HANDLE process = ProcessCreateIn(ZT_LINGER, {"linger"}, CREATE_NEW_PROCESS_GROUP, folder_.c_str());
  ASSERT_NE(process, nullptr) << GetLastError();
  const pid_t pid = static_cast<pid_t>(GetProcessId(process));
  EXPECT_EQ(getpgid(pid), pid);
  char cwd[4096] = {};
  const std::string link = "/proc/" + std::to_string(pid) + "/cwd";
  ASSERT_GT(readlink(link.c_str(), cwd, sizeof cwd - 1), 0);
  EXPECT_EQ(std::string(cwd), std::filesystem::canonical(folder_).string());
  EXPECT_TRUE(TerminateProcess(process, 3));
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  CloseHandle(process);
  EXPECT_EQ(ProcessCreateIn(ZT_LINGER, {"linger"}, 0, PathOf("missing").c_str()), nullptr);
}

}  // namespace
