// The store keeps each root's parsed tree between calls; what another process
// writes in the meantime must still be seen, and what this one writes must
// reach the file before the call returns.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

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
