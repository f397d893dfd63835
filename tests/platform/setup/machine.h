// A machine stand-in of the test's own: the Windows directory with its
// system directory, the registry store, and the print processor and printer
// driver folders of an environment below the system directory; the source
// media of a setup beside it.
#ifndef ZT_TESTS_PLATFORM_SETUP_MACHINE_H
#define ZT_TESTS_PLATFORM_SETUP_MACHINE_H

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::testing {

class Machine {
 public:
  Machine()
      : root_("zt-machine"),
        windir_(root_.PathOf("windows")),
        windir_env_("ZT_WINDIR", windir_),
        system_env_("ZT_MAPI_LIBDIR", windir_ + "/system32"),
        registry_env_("ZT_REGISTRY_DIR", root_.PathOf("registry")),
        spool_env_("ZT_SPOOL_DIR", root_.PathOf("spool")) {
    for (const std::string& folder : {SystemDir(), ProcessorDir(), DriverDir(), Media()})
      std::filesystem::create_directories(folder);
    std::filesystem::create_directories(root_.PathOf("registry"));
  }

  const std::string& WindowsDir() const { return windir_; }
  std::string SystemDir() const { return windir_ + "/system32"; }
  std::string ProcessorDir() const { return SystemDir() + "/spool/prtprocs/w32x86"; }
  std::string DriverDir() const { return SystemDir() + "/spool/drivers/w32x86"; }
  // The setup's own folder: its source media.
  std::string Media() const { return root_.PathOf("media"); }
  std::string Outside() const { return root_.PathOf("outside"); }

  // Writes a file of the media (folders made on the way); its path.
  std::string AddSource(const std::string& relative, const std::string& bytes) const {
    const std::string path = Media() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFileBytes(path, bytes);
    return path;
  }

  // Every file below folder, as "relative/path", sorted.
  static std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      if (it->is_regular_file() || it->is_symlink())
        files.push_back(std::filesystem::relative(it->path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // The files the setup put into the Windows directory's tree, spool folders
  // and ini files aside.
  std::vector<std::string> InstalledFiles() const {
    std::vector<std::string> files;
    for (const std::string& file : Tree(windir_))
      if (file.rfind("system32/", 0) == 0) files.push_back(file);
    return files;
  }

 private:
  ScratchDir root_;
  std::string windir_;
  ScopedEnv windir_env_;
  ScopedEnv system_env_;
  ScopedEnv registry_env_;
  ScopedEnv spool_env_;
};

}  // namespace zt::testing

#endif
