// Pictures held against the tools that read them: a 1-bit picture written as
// a PBM file and read back by zbarimg, and the ink of a kit bitmap as the
// shared page code leaves it (upright, 1 black).
#ifndef ZT_TESTS_LEGACY_CLIENT_SHARED_BARCODE_READER_H
#define ZT_TESTS_LEGACY_CLIENT_SHARED_BARCODE_READER_H

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/imaging.h"
#include "tests/platform/base/run_tool.h"

namespace zt::client::testing {

inline bool KitInk(const zt::imaging::BITMAPHANDLE& b, int x, int y) {
  return (b.Data[static_cast<long>(y) * b.BytesPerLine + x / 8] >> (7 - x % 8)) & 1;
}

// What zbarimg reads in the picture ("I2/5:" and the digits, one a line),
// empty when it finds nothing; the picture goes to path.
inline std::string ZbarRead(int width, int height, const std::function<bool(int, int)>& ink, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "cannot write " + path;
  std::fprintf(file, "P4\n%d %d\n", width, height);
  std::vector<unsigned char> row(static_cast<size_t>((width + 7) / 8));
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < width; ++x)
      if (ink(x, y)) row[static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
  // Its reader takes Interleaved 2 of 5 from 6 digits on unless told.
  ToolResult read = RunTool({"zbarimg", "--quiet", "-Si25.min-length=2", path}, ProcessErrors::kDiscard);
  while (!read.output.empty() && (read.output.back() == '\n' || read.output.back() == '\r')) read.output.pop_back();
  return read.output;
}

}  // namespace zt::client::testing

#endif
