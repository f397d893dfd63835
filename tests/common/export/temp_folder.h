// A fresh folder per test for the files an export writes.
#ifndef ZT_TESTS_COMMON_EXPORT_TEMP_FOLDER_H
#define ZT_TESTS_COMMON_EXPORT_TEMP_FOLDER_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/base/scratch_folder.h"

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

class TempFolder : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

  ScratchDir folder_{"zt_export"};
};

#endif
