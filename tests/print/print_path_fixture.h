// The print path as a test runs it: the test server over real RPC with a
// document to fill, a runtime folder for the kernel objects, the
// spooler's folders, the stand-in print shell in the installation's
// library folder, and a printer opened through ZTPRLIB. The spooler itself
// (a program, or in the test's own process) is the deriving fixture's.
#ifndef ZT_TESTS_PRINT_PRINT_PATH_FIXTURE_H
#define ZT_TESTS_PRINT_PRINT_PATH_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/stubs/program_numbers.h"
#include "print/driver/driver_stream.h"
#include "print/prlib/ztprlib.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/spool/spooler_folders.h"
#include "tests/server/server_fixture.h"

inline constexpr char kUser[] = "alice";
inline constexpr int32_t kDocument = 7;

class PrintPathTest : public zttest::ServerTest {
 protected:
  static void SetUpTestSuite() {
    // Read once per process by the library: short, so that time-outs end
    // the tests soon, and long enough for a loaded machine.
    setenv("ZTMAPI_PRINTER_TIMEOUT", "5", 1);
    ServerTest::SetUpTestSuite();
  }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ServerTest::SetUp());
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      h.store.Owner(kUser).documents[kDocument] = zttest::StoredDocument{};
    });
    client_ = Connect("tcp", ALPHA_PROGRAM);
    ASSERT_NE(client_, nullptr);
    ASSERT_EQ(ZTOpenPrinter(&printer_), S_OK);
  }
  void TearDown() override {
    EXPECT_EQ(ZTClosePrinter(&printer_), S_OK);
    EXPECT_EQ(printer_, nullptr);
    if (client_) RpcClntDestroy(client_);
  }

  // Prints the file as a document of the kind; *counter from and to.
  HRESULT Print(const std::string& path, int16_t kind, int32_t* counter, int32_t block_size = 8192) {
    return ZTPrintDocument(printer_, path.c_str(), client_, block_size, kUser, kDocument, counter, kind, FALSE);
  }

  // The document's stored pages: (page, format) -> bytes.
  std::map<std::pair<short, short>, std::vector<uint8_t>> Stored() {
    return server().ReadHost<std::map<std::pair<short, short>, std::vector<uint8_t>>>(
        zttest::kHost, [](zttest::HostState& h) {
          const zttest::StoredDocument* d = h.store.Find(kUser, kDocument);
          return d ? d->pages : std::map<std::pair<short, short>, std::vector<uint8_t>>{};
        });
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteFileBytes(files_.PathOf(name), bytes);
    return files_.PathOf(name);
  }

  ScratchDir runtime_{"zt_print_runtime"};
  ScopedEnv runtime_env_{"ZT_RUNTIME_DIR", runtime_.path().string()};
  ScopedEnv library_folder_{"ZT_MAPI_LIBDIR", ZT_SHELL_DIR};
  SpoolerFolders spooler_folders_;
  ScratchDir files_{"zt_print_files"};
  RpcClient* client_ = nullptr;
  ZTPRINTER printer_ = nullptr;
};

// A PBM file's bytes of the pages.
inline std::string PbmBytes(const std::vector<ztdriver::PbmPage>& pages) {
  std::string bytes;
  for (const ztdriver::PbmPage& page : pages) {
    bytes += "P4\n" + std::to_string(page.width) + " " + std::to_string(page.height) + "\n";
    bytes.append(reinterpret_cast<const char*>(page.rows.data()), page.rows.size());
  }
  return bytes;
}

// A white page of the size, with black bytes where marks says (row, byte).
inline ztdriver::PbmPage MarkedPage(int width, int height, const std::vector<std::pair<int, int>>& marks) {
  ztdriver::PbmPage page{width, height, std::vector<uint8_t>(static_cast<size_t>((width + 7) / 8 * height))};
  for (const auto& [row, byte] : marks) page.rows[static_cast<size_t>(row * ((width + 7) / 8) + byte)] = 0xFF;
  return page;
}

// The page as the driver places it in the mailbox: 40 pixels from the left
// of a 1728-pixel line, least significant bit first, padded to 2338 rows;
// a Bitmap block with its four spare bytes.
inline std::vector<uint8_t> PlacedPage(const ztdriver::PbmPage& page) {
  const int height = std::max(page.height, 2338);
  std::vector<uint8_t> block(8 + 216 * static_cast<size_t>(height) + 4);
  const int32_t header[2] = {1728, height};
  std::memcpy(block.data(), header, sizeof header);
  const int row_bytes = (page.width + 7) / 8;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < row_bytes; ++x) {
      uint8_t b = page.rows[static_cast<size_t>(y * row_bytes + x)];
      if (x == row_bytes - 1 && page.width % 8) b &= static_cast<uint8_t>(0xFF << (8 - page.width % 8));
      uint8_t r = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (b & (1 << bit)) r |= static_cast<uint8_t>(0x80 >> bit);
      block[8 + 216 * static_cast<size_t>(y) + 5 + static_cast<size_t>(x)] = r;
    }
  }
  return block;
}

// The stored form of a placed page: the page compressor's output.
inline std::vector<uint8_t> Compressed(std::vector<uint8_t> placed) {
  CompBitmap* compressed = bm_CreateCompBitmapFromBitmap(reinterpret_cast<const Bitmap*>(placed.data()));
  std::vector<uint8_t> bytes(compressed->data, compressed->data + compressed->length);
  bm_FreeCompBitmap(compressed);
  return bytes;
}

// A Bitmap block as a raw PBM file (most significant bit first).
inline std::string BitmapPbm(const Bitmap* bitmap) {
  std::string bytes = "P4\n" + std::to_string(bitmap->width) + " " + std::to_string(bitmap->height) + "\n";
  const size_t row = static_cast<size_t>((bitmap->width + 7) / 8);
  for (size_t i = 0; i < row * static_cast<size_t>(bitmap->height); ++i) {
    uint8_t r = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (bitmap->bits[i] & (1 << bit)) r |= static_cast<uint8_t>(0x80 >> bit);
    bytes += static_cast<char>(r);
  }
  return bytes;
}

#endif
