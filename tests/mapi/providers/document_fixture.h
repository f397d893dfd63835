// What the converter, block and envelope tests stand on: a logged-in
// session of the test user, documents seeded with pages of any page type,
// the trace as the debug output shows it, and a folder for the files.
#ifndef ZT_TESTS_MAPI_PROVIDERS_DOCUMENT_FIXTURE_H
#define ZT_TESTS_MAPI_PROVIDERS_DOCUMENT_FIXTURE_H

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "platform/base/debug_output.h"
#include "tests/mapi/providers/session_fixture.h"
#include "tests/platform/base/run_tool.h"

namespace zttest {

// Pages of a document by (page, page type).
using SeededPages = std::map<std::pair<short, short>, Bytes>;

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// n bytes that differ from position to position and from seed to seed.
inline Bytes Pattern(size_t n, unsigned seed = 1) {
  Bytes bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>((i * 31 + seed * 7 + i / 251) & 0xFF);
  return bytes;
}

// How often what occurs in text.
inline size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A fax page as the server stores it: a compressed 1728-pixel page with a
// black bar at row, so pages differ.
inline Bytes FaxPage(int row) {
  Bitmap* page = bm_CreateFaxPage();
  const int64_t rowBytes = BitmapRowBytes(page->width);
  std::memset(page->bits + rowBytes * row, 0xFF, static_cast<size_t>(rowBytes * 20));
  CompBitmap* compressed = bm_CreateCompBitmapFromBitmap(page);
  Bytes bytes(compressed->data, compressed->data + compressed->length);
  bm_FreeCompBitmap(compressed);
  bm_FreeBitmap(page);
  return bytes;
}

// A voice block: the 256-byte header, then u-law samples.
inline Bytes VoiceBlock(size_t samples) { return Pattern(256 + samples, 5); }

// A video block: the header with its type at byte 8, then the video.
inline Bytes VideoBlock(int32_t type, const Bytes& video) {
  Bytes block(256, 0xEE);
  for (int i = 0; i < 4; ++i) block[8 + i] = static_cast<uint8_t>(type >> (8 * i));
  block.insert(block.end(), video.begin(), video.end());
  return block;
}

// The output of a standard tool that must succeed, without its last line feeds.
inline std::string Tool(const std::vector<std::string>& args) {
  ToolResult result = RunTool(args);
  EXPECT_EQ(result.status, 0) << args[0] << ": " << result.output;
  while (!result.output.empty() && result.output.back() == '\n') result.output.pop_back();
  return result.output;
}

class DocumentTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    DebugOutputStartCapture();
    session_.reset(Login());
    ASSERT_NE(session_, nullptr);
  }
  void TearDown() override {
    session_.reset();
    DebugOutputStopCapture();
    SessionTest::TearDown();
  }

  // A new document of the user in the pot with the pages and, where given,
  // seeded flag words (page -> word).
  static int32_t AddDocument(short pot, const SeededPages& pages, const std::map<short, int32_t>& words = {}) {
    int32_t faxid = 0;
    server().WithHost(kHost, [&](HostState& h) {
      faxid = h.store.AddDocument(kUser, pot);
      StoredDocument& d = *h.store.Find(kUser, faxid);
      d.pages = pages;
      d.page_info = words;
    });
    return faxid;
  }
  // The bytes of one page of a document; empty when there is none.
  static Bytes PageOf(int32_t faxid, short page, short type) {
    return server().ReadHost<Bytes>(kHost, [&](HostState& h) {
      const StoredDocument* d = h.store.Find(kUser, faxid);
      if (d == nullptr) return Bytes();
      const auto it = d->pages.find({page, type});
      return it == d->pages.end() ? Bytes() : it->second;
    });
  }
  static bool HasPage(int32_t faxid, short page, short type) {
    return server().ReadHost<bool>(kHost, [&](HostState& h) {
      const StoredDocument* d = h.store.Find(kUser, faxid);
      return d != nullptr && d->pages.count({page, type}) > 0;
    });
  }
  // Calls of the page-block procedures.
  static int GetCalls() { return Calls("alpha", 59); }
  static int PutCalls() { return Calls("alpha", 60); }

  // What the trace wrote since the last call.
  static std::string Traced() { return DebugOutputTakeCaptured(); }

  std::string PathOf(const std::string& name) const { return files_.PathOf(name); }

  SessionPtr session_;
  ScratchDir files_{"zt-documents"};
};

}  // namespace zttest

#endif
