// Fresh folders for the files tests make, and reading and writing whole
// files, for the tests of every folder.
#ifndef ZT_TESTS_PLATFORM_BASE_SCRATCH_FOLDER_H
#define ZT_TESTS_PLATFORM_BASE_SCRATCH_FOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Makes a new folder "<prefix>_XXXXXX" under the test temporary folder; an
// empty path when it cannot.
inline std::filesystem::path MakeScratchDir(const std::string& prefix) {
  std::string pattern = ::testing::TempDir() + prefix + "_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// Removes folder with everything in it; quietly when it is gone already.
inline void RemoveScratchDir(const std::filesystem::path& folder) {
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

// The bytes of the file at path; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file at path with bytes, as they stand.
inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch folder for a fixture that is another fixture, or a test that
// needs one of its own: made on construction, removed on destruction.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix = "zt_scratch") : path_(MakeScratchDir(prefix)) {
    EXPECT_FALSE(path_.empty()) << "mkdtemp " << prefix;
  }
  ~ScratchDir() { RemoveScratchDir(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A fresh folder per test; the test stops before its body when there is none.
class ScratchFolder : public ::testing::Test {
 protected:
  explicit ScratchFolder(const char* prefix = "zt_scratch") : prefix_(prefix) {}

  void SetUp() override {
    folder_ = MakeScratchDir(prefix_);
    ASSERT_FALSE(folder_.empty()) << "mkdtemp " << prefix_;
  }
  void TearDown() override { RemoveScratchDir(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // Writes content to name in the folder; its path.
  std::string Write(const std::string& name, const std::string& content) const {
    WriteFileBytes(PathOf(name), content);
    return PathOf(name);
  }

  std::filesystem::path folder_;

 private:
  const char* prefix_;
};

#endif
