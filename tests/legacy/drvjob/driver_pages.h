// Pages as the fax printer driver renders them and as the server keeps
// them, for the tests: a picture given by its ink, the driver's form of it
// (header in network order, rows of width/8 bytes bottom row first, the
// leftmost pixel in the highest bit, 1 white), the stored form it should
// become, and the stored page read back through Debian's uncompress.
#ifndef ZT_TESTS_LEGACY_DRVJOB_DRIVER_PAGES_H
#define ZT_TESTS_LEGACY_DRVJOB_DRIVER_PAGES_H

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/legacy/client/shared/stored_pages.h"
#include "tests/platform/base/run_tool.h"
#include "tests/platform/base/windows_folder.h"

namespace ztdrvtest {

using zt::client::testing::Bytes;
using zt::client::testing::StoredForm;
using Ink = std::function<bool(int, int)>;

// The driver's rows hold whole bytes: the pixels of a last partial byte
// never reach the library.
inline Ink DriverVisible(int width, const Ink& ink) {
  const int visible = width / 8 * 8;
  return [visible, ink](int x, int y) { return x < visible && ink(x, y); };
}

inline Bytes DriverForm(int32_t width, int32_t height, const Ink& ink) {
  const std::size_t row = static_cast<std::size_t>(width / 8);
  Bytes form(8 + row * static_cast<std::size_t>(height), 0xFF);
  const uint32_t header[2] = {htonl(static_cast<uint32_t>(width)), htonl(static_cast<uint32_t>(height))};
  std::memcpy(form.data(), header, 8);
  for (int y = 0; y < height; ++y) {
    unsigned char* bytes = form.data() + 8 + static_cast<std::size_t>(height - 1 - y) * row;
    for (int x = 0; x < static_cast<int>(row) * 8; ++x)
      if (ink(x, y)) bytes[x / 8] &= static_cast<unsigned char>(~(0x80 >> (x % 8)));
  }
  return form;
}

// The picture turned by -90 degrees (counter-clockwise): its top-right
// corner comes to the top left.
inline Ink TurnedBack(int width, const Ink& ink) {
  return [width, ink](int x, int y) { return ink(width - 1 - y, x); };
}

// Two pictures laid over each other: ink where exactly one has it.
inline Ink Exclusive(const Ink& a, const Ink& b) {
  return [a, b](int x, int y) { return a(x, y) != b(x, y); };
}

// What the tools make of bytes: `compress` packs a page to seed the server,
// `uncompress` reads a page the library stored.
inline Bytes ThroughTool(const zt::testing::WindowsFolder& folder, const char* tool, const Bytes& bytes) {
  const std::string name = std::string(tool) + ".in";
  folder.Write(name, std::string(bytes.begin(), bytes.end()));

  const ToolResult result = RunTool({tool, "-c", "-f", folder.File(name)}, ProcessErrors::kDiscard);
  if (result.status != 0) return {};
  return Bytes(result.output.begin(), result.output.end());
}

}  // namespace ztdrvtest

#endif
