// Catalog files for tests, written into a folder of their own.
#ifndef ZT_TESTS_COMMON_CATALOG_CATALOG_FILES_H
#define ZT_TESTS_COMMON_CATALOG_CATALOG_FILES_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class CatalogFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "zt_catalog_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Writes content (bytes as they stand) to name in the folder; its path.
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

#endif
