// Small wrappers that turn the compressor's out-parameters into vectors, and
// a per-test file name in the build folder's work area.
#ifndef ZT_TESTS_COMMON_COMPRESS_COMPRESS_HELPERS_H
#define ZT_TESTS_COMMON_COMPRESS_COMPRESS_HELPERS_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/compress/lib_comp.h"

using Bytes = std::vector<unsigned char>;

struct CodecResult {
  int result = -1;
  bool handedOut = false;  // a non-null block came back
  Bytes bytes;
};

// Runs one of the memory codecs on in and keeps what it handed out.
inline CodecResult RunCodec(int (*codec)(const void*, int32_t, unsigned char**, int32_t*), const Bytes& in) {
  unsigned char* block = nullptr;
  int32_t length = -1;
  CodecResult r;
  r.result = codec(in.data(), static_cast<int32_t>(in.size()), &block, &length);
  r.handedOut = block != nullptr;
  if (block != nullptr) r.bytes.assign(block, block + length);
  free(block);
  return r;
}

inline CodecResult CompressBytes(const Bytes& in) { return RunCodec(lc_CompressMem, in); }
inline CodecResult DecompressBytes(const Bytes& in) { return RunCodec(lc_DecompressMem, in); }

// A file name for this test under the build folder, unique per test so
// tests may run side by side.
inline std::string WorkFile(const std::string& name) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string test = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : test)
    if (c == '/') c = '_';
  std::filesystem::path dir = std::filesystem::path(ZT_TEST_WORK_DIR) / test;
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

#endif
