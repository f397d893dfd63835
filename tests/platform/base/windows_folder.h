// A Windows directory of the test's own: ZT_WINDIR points into a fresh
// temporary folder for the fixture's lifetime, so the profile files a test
// reads and writes are its own.
#ifndef ZT_TESTS_PLATFORM_BASE_WINDOWS_FOLDER_H
#define ZT_TESTS_PLATFORM_BASE_WINDOWS_FOLDER_H

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::testing {

class WindowsFolder {
 public:
  WindowsFolder() : path_(MakeScratchDir("zt-windir").string()), env_("ZT_WINDIR", path_) {
    if (path_.empty()) ADD_FAILURE() << "mkdtemp failed";
  }
  ~WindowsFolder() { RemoveScratchDir(path_); }
  WindowsFolder(const WindowsFolder&) = delete;
  WindowsFolder& operator=(const WindowsFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Read(const std::string& name) const { return ReadFileBytes(File(name)); }
  void Write(const std::string& name, const std::string& text) const {
    WriteFileBytes(File(name), text);
  }

 private:
  std::string path_;
  ScopedEnv env_;
};

}  // namespace zt::testing

#endif
