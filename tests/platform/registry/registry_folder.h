// A registry folder of the test's own: ZT_REGISTRY_DIR points into a fresh
// temporary folder for the fixture's lifetime.
#ifndef ZT_TESTS_PLATFORM_REGISTRY_REGISTRY_FOLDER_H
#define ZT_TESTS_PLATFORM_REGISTRY_REGISTRY_FOLDER_H

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::testing {

class RegistryFolder {
 public:
  // path_ is declared before env_, so it is already built when env_ takes it. Swapping the two
  // members would hand over a string not yet constructed.
  RegistryFolder() : path_(MakeScratchDir("zt-registry").string()), env_("ZT_REGISTRY_DIR", path_) {
    // The ASSERT macros return from the function, which a constructor does not allow, so the
    // failure is recorded and the test body still runs.
    if (path_.empty()) ADD_FAILURE() << "mkdtemp failed";
  }
  ~RegistryFolder() { RemoveScratchDir(path_); }
  RegistryFolder(const RegistryFolder&) = delete;
  RegistryFolder& operator=(const RegistryFolder&) = delete;

  const std::string& Path() const { return path_; }
  // For "HKEY_CURRENT_USER" this gives path_ + "/HKEY_CURRENT_USER.reg".
  std::string File(const char* root) const { return path_ + "/" + root + ".reg"; }
  std::string Read(const char* root) const { return ReadFileBytes(File(root)); }
  void Write(const char* root, const std::string& text) const { WriteFileBytes(File(root), text); }

 private:
  std::string path_;
  ScopedEnv env_;
};

}  // namespace zt::testing

#endif
