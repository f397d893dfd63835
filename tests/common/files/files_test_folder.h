// A fresh folder per test for the files the utilities write, and a cap on
// the size of files, for the tests of the file utilities.
#ifndef ZT_TESTS_COMMON_FILES_FILES_TEST_FOLDER_H
#define ZT_TESTS_COMMON_FILES_FILES_TEST_FOLDER_H

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <set>
#include <string>

#include "tests/platform/base/scratch_folder.h"

// Caps the size of files this process may write, so that writes fail with
// EFBIG as on a full disk (also for root, whom permissions do not stop).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit capped = old_;
    capped.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};

class FilesTestFolder : public ScratchFolder {
 protected:
  FilesTestFolder() : ScratchFolder("zt_files") {}

 public:
  // Also for tests whose fixture is another one.
  static bool Exists(const std::string& path) {
    return std::filesystem::symlink_status(path).type() != std::filesystem::file_type::not_found;
  }
 protected:
  // The names in the folder, so a test can see that nothing was left behind.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.insert(entry.path().filename().string());
    return names;
  }
};

#endif
