// A registry folder of the test's own: ZT_REGISTRY_DIR points into a fresh
// temporary folder for the fixture's lifetime.
#ifndef ZT_TESTS_PLATFORM_REGISTRY_REGISTRY_FOLDER_H
#define ZT_TESTS_PLATFORM_REGISTRY_REGISTRY_FOLDER_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/base/scratch_folder.h"

namespace zt::testing {

class RegistryFolder {
 public:
  RegistryFolder() {
    path_ = MakeScratchDir("zt-registry").string();
    if (path_.empty()) ADD_FAILURE() << "mkdtemp failed";
    const char* old = std::getenv("ZT_REGISTRY_DIR");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    setenv("ZT_REGISTRY_DIR", path_.c_str(), 1);
  }
  ~RegistryFolder() {
    if (hadOld_)
      setenv("ZT_REGISTRY_DIR", old_.c_str(), 1);
    else
      unsetenv("ZT_REGISTRY_DIR");
    RemoveScratchDir(path_);
  }
  RegistryFolder(const RegistryFolder&) = delete;
  RegistryFolder& operator=(const RegistryFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const char* root) const { return path_ + "/" + root + ".reg"; }
  std::string Read(const char* root) const { return ReadFileBytes(File(root)); }
  void Write(const char* root, const std::string& text) const { WriteFileBytes(File(root), text); }

 private:
  std::string path_;
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace zt::testing

#endif
