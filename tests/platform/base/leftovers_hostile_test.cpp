// What writers killed in the middle of a write leave beside the registry
// store and the profile files (their temporaries, whole copies of what
// they wrote) goes with the next write.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "platform/registry/registry.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/registry/registry_folder.h"

namespace {

// The id of a process that has ended.
pid_t DeadProcess() {
  // The child is reaped before its id is handed out: until then it would remain as a zombie, and a
  // check for a running process would still find it.
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  Reaped(pid);
  return pid;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted to give failures a stable listing.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Leftovers, ATemporaryOfAKilledRegistryWriterGoesWithTheNextWrite) {
  zt::testing::RegistryFolder registry;
  const std::string dead = std::to_string(DeadProcess());
  // The test's parent stands for a live writer: it is running, and its id differs from the one
  // this process writes under.
  const std::string live = std::to_string(getppid());
  const std::string stale = registry.Path() + "/HKEY_CURRENT_USER.reg.tmp." + dead;
  const std::string busy = registry.Path() + "/HKEY_CURRENT_USER.reg.tmp." + live;
  // Both files lie there before the first registry call, and differ in nothing that matters but
  // whether the process in their name still runs.
  WriteFileBytes(stale, "a whole copy of the store");
  WriteFileBytes(busy, "a live writer's");
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Zentra", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD one = 1;
  EXPECT_EQ(RegSetValueEx(key, "Written", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  RegCloseKey(key);
  // The folder is listed after the key is made and the value set, so whichever of them writes the
  // store has had its chance to clear up.
  const std::vector<std::string> files = FilesIn(registry.Path());
  EXPECT_EQ(std::count(files.begin(), files.end(), "HKEY_CURRENT_USER.reg.tmp." + dead), 0) << "the dead writer's";
  EXPECT_EQ(std::count(files.begin(), files.end(), "HKEY_CURRENT_USER.reg.tmp." + live), 1) << "not a live one's";
}

TEST(Leftovers, ATemporaryOfAKilledProfileWriterGoesWithTheNextWrite) {
  ScratchDir folder{"zt_profile_leftovers"};
  const std::string file = folder.PathOf("zentra.ini");
  const std::string dead = std::to_string(DeadProcess());
  // Profile temporaries are hidden files with the writer's id inside the name, unlike the
  // registry's, which end with it.
  WriteFileBytes(folder.PathOf(".zentra.ini." + dead + ".1.tmp"), "[Zentra]\nHost=stale\n");
  ASSERT_TRUE(WritePrivateProfileString("Zentra", "Host", "alpha", file.c_str()));
  const std::vector<std::string> files = FilesIn(folder.path().string());
  // No temporary at all may remain, which covers the one this write may have made as well as the
  // dead writer's.
  for (const std::string& name : files) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  char host[16] = {};
  GetPrivateProfileString("Zentra", "Host", "", host, sizeof host, file.c_str());
  // Reading alpha shows that the stale copy was dropped and not taken for the profile.
  EXPECT_STREQ(host, "alpha");
}

}  // namespace
