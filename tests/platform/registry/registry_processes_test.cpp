// The store keeps each root's parsed tree between calls; what another process
// writes in the meantime must still be seen, and what this one writes must
// reach the file before the call returns.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/registry/registry.h"
#include "tests/platform/registry/registry_folder.h"

namespace {

LONG SetText(HKEY root, const char* path, const char* name, const char* text) {
  HKEY k = nullptr;
  LONG rc = RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(k);
  return rc;
}

std::string GetText(HKEY root, const char* path, const char* name) {
  HKEY k = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<missing>";
  char buf[256] = {};
  DWORD size = sizeof buf - 1;
  LONG rc = RegQueryValueEx(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(k);
  return rc == ERROR_SUCCESS ? buf : "<no value>";
}

// Runs body in a child process (with its own copy of the store's cache);
// true when the child exited with 0.
template <typename Body>
bool InChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Puts the current contents of path into the inode it had when before was
// taken (kept alive through the link keep) and gives it before's
// modification time: what ext4 may hand out anyway when an inode is reused
// within one clock tick. Afterwards stat cannot tell the files apart.
bool Disguise(const std::string& path, const std::string& keep, const struct stat& before) {
  const std::string now = ReadFileBytes(path);
  if (static_cast<off_t>(now.size()) != before.st_size) return false;
  const int fd = open(keep.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = pwrite(fd, now.data(), now.size(), 0) == static_cast<ssize_t>(now.size());
  if (close(fd) != 0 || !written || rename(keep.c_str(), path.c_str()) != 0) return false;
  const timespec times[2] = {before.st_atim, before.st_mtim};
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

class RegistryProcessesTest : public ::testing::Test {
 protected:
  zt::testing::RegistryFolder folder_;
};

TEST_F(RegistryProcessesTest, AnotherProcessesWritesAreSeenByACachedRoot) {
  ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr, "first"), ERROR_SUCCESS);
  ASSERT_EQ(GetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr), "first");
  // Values of the same length, so only the file's identity tells them apart.
  for (const char* text : {"secnd", "third", "forth"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(InChild([&] {
      return GetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr) != "<missing>" &&
             SetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr, text) == ERROR_SUCCESS &&
             SetText(HKEY_CLASSES_ROOT, "CLSID\\{B}", nullptr, text) == ERROR_SUCCESS;
    }));
    EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr), text);
    EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, "CLSID\\{B}", nullptr), text);
  }
}

TEST_F(RegistryProcessesTest, ARewriteThatStatCannotTellApartIsStillSeen) {
  ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr, "first"), ERROR_SUCCESS);
  ASSERT_EQ(GetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr), "first");
  const std::string file = folder_.File("HKEY_CLASSES_ROOT"), keep = file + ".keep";
  struct stat before;
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  ASSERT_EQ(link(file.c_str(), keep.c_str()), 0);
  // Two changes of the same size from elsewhere; the last is what counts.
  ASSERT_TRUE(InChild([] {
    return SetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr, "secnd") == ERROR_SUCCESS &&
           SetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr, "third") == ERROR_SUCCESS;
  }));
  ASSERT_TRUE(Disguise(file, keep, before));
  struct stat after;
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  ASSERT_EQ(after.st_ino, before.st_ino);
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr), "third");
  // And a change made here now builds on the other process's file.
  ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, "CLSID\\{B}", nullptr, "mine"), ERROR_SUCCESS);
  EXPECT_TRUE(InChild([] { return GetText(HKEY_CLASSES_ROOT, "CLSID\\{A}", nullptr) == "third"; }));
}

// The count each file starts with, or -1.
long long GenerationIn(const std::string& file) {
  long long generation = -1;
  return std::sscanf(file.c_str(), "; registry store generation %lld\n", &generation) == 1 ? generation : -1;
}

TEST_F(RegistryProcessesTest, EachWriterCountsOnFromTheFileItHolds) {
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Software\\Mine", "v", "1"), ERROR_SUCCESS);
  const long long mine = GenerationIn(folder_.Read("HKEY_CURRENT_USER"));
  ASSERT_GT(mine, 0);
  ASSERT_TRUE(InChild([] {
    return SetText(HKEY_CURRENT_USER, "Software\\Theirs", "v", "2") == ERROR_SUCCESS &&
           SetText(HKEY_CURRENT_USER, "Software\\Theirs", "v", "3") == ERROR_SUCCESS;
  }));
  const long long theirs = GenerationIn(folder_.Read("HKEY_CURRENT_USER"));
  ASSERT_GT(theirs, mine + 1);
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Software\\Mine", "v", "4"), ERROR_SUCCESS);  // one write
  EXPECT_EQ(GenerationIn(folder_.Read("HKEY_CURRENT_USER")), theirs + 1);
}

TEST_F(RegistryProcessesTest, WritesOnACachedRootKeepWhatAnotherProcessWrote) {
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Software\\Mine", "v", "1"), ERROR_SUCCESS);
  ASSERT_TRUE(InChild([] { return SetText(HKEY_CURRENT_USER, "Software\\Theirs", "v", "2") == ERROR_SUCCESS; }));
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, "Software\\Mine", "w", "3"), ERROR_SUCCESS);
  const std::string file = folder_.Read("HKEY_CURRENT_USER");
  EXPECT_NE(file.find("[Software\\Theirs]\n\"v\"=\"2\"\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[Software\\Mine]\n\"v\"=\"1\"\n\"w\"=\"3\"\n"), std::string::npos) << file;
}

TEST_F(RegistryProcessesTest, EveryCallsChangeIsInTheFileWhenItReturns) {
  ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, "Zentra.One\\CLSID", nullptr, "{1}"), ERROR_SUCCESS);
  EXPECT_NE(folder_.Read("HKEY_CLASSES_ROOT").find("[Zentra.One\\CLSID]\n@=\"{1}\"\n"), std::string::npos);
  ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Zentra.One"), ERROR_SUCCESS);
  EXPECT_EQ(folder_.Read("HKEY_CLASSES_ROOT").find("Zentra.One"), std::string::npos);
}

TEST_F(RegistryProcessesTest, AFailedChangeLeavesTheCachedRootAsTheFileHasIt) {
  ASSERT_EQ(SetText(HKEY_CLASSES_ROOT, "Tree\\Leaf", "v", "kept"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "Tree"), ERROR_ACCESS_DENIED);
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Tree\\Leaf", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(k, "missing"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, "Tree\\Leaf", "v"), "kept");
  EXPECT_TRUE(InChild([] { return GetText(HKEY_CLASSES_ROOT, "Tree\\Leaf", "v") == "kept"; }));
}

}  // namespace
