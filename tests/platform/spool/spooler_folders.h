// The folders the spooler of one test keeps its state in: a registry store
// for its configuration and a spool folder (not made yet) for its jobs'
// data. A spooler program the test starts inherits both.
#ifndef ZT_TESTS_PLATFORM_SPOOL_SPOOLER_FOLDERS_H
#define ZT_TESTS_PLATFORM_SPOOL_SPOOLER_FOLDERS_H

#include <string>

#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/registry/registry_folder.h"

class SpoolerFolders {
 public:
  SpoolerFolders() : spool_env_("ZT_SPOOL_DIR", scratch_.PathOf("spool")) {}

  const zt::testing::RegistryFolder& registry() const { return registry_; }
  std::string spool() const { return scratch_.PathOf("spool"); }

 private:
  zt::testing::RegistryFolder registry_;
  ScratchDir scratch_{"zt_spool"};
  ScopedEnv spool_env_;
};

#endif
