// What the conversion tests stand on: the document tests' logged-in session
// on the test server, messages built in memory with attachments of any
// bytes, and the server's documents of the user as the conversion left them.
#ifndef ZT_TESTS_MAPI_CONVERT_CONVERSION_FIXTURE_H
#define ZT_TESTS_MAPI_CONVERT_CONVERSION_FIXTURE_H

#include <set>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_pixels.h"
#include "mapi/convert/message_to_doc.h"
#include "platform/mapi/message.h"
#include "tests/mapi/providers/document_fixture.h"
#include "tests/platform/base/run_tool.h"
#include "tests/platform/mapi/message_builder.h"

namespace zttest {

// A message of the body and the attachments (by value, in this order).
inline LPMESSAGE MessageOf(const std::string& body, const std::vector<TestAttachment>& attachments = {}) {
  LPMESSAGE message = nullptr;
  EXPECT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  SPropValue props[] = {TextValue(PR_SUBJECT, "Angebot 4711"), TextValue(PR_BODY, body.c_str())};
  EXPECT_EQ(message->SetProps(body.empty() ? 1 : 2, props, nullptr), S_OK);
  for (const TestAttachment& a : attachments) AddAttachment(message, a);
  return message;
}

// The result of one Message2Doc.
struct Converted {
  HRESULT hr = E_FAIL;
  LONG document = 0;
  LONG pages = 0;
  std::string compact;  // the problem text, compact
  std::string full;     // and long
};

class ConversionTest : public DocumentTest {
 protected:
  Converted Convert(LPMESSAGE message, LONG netType) {
    Converted c;
    ConversionProblems* problems = nullptr;
    c.hr = Message2Doc(message, support_, session_.get(), netType, &problems, &c.document, &c.pages, 0);
    c.compact = FormatProblemReport(problems, TRUE);
    c.full = FormatProblemReport(problems, FALSE);
    MAPIFreeBuffer(problems);
    return c;
  }

  // The user's document numbers on the server.
  static std::set<int32_t> Documents() {
    return server().ReadHost<std::set<int32_t>>(kHost, [](HostState& h) {
      std::set<int32_t> numbers;
      for (const auto& [number, d] : h.store.Owner(kUser).documents) numbers.insert(number);
      return numbers;
    });
  }
  // The page numbers of a page type the document holds.
  static std::vector<short> PagesOfType(int32_t faxid, short type) {
    return server().ReadHost<std::vector<short>>(kHost, [&](HostState& h) {
      std::vector<short> pages;
      if (const StoredDocument* d = h.store.Find(kUser, faxid))
        for (const auto& [key, bytes] : d->pages)
          if (key.second == type) pages.push_back(key.first);
      return pages;
    });
  }
  // A stored fax page as a bitmap (the caller frees it).
  static Bitmap* PageBitmap(int32_t faxid, short page) {
    Bytes bytes = PageOf(faxid, page, 0);
    CompBitmap record{static_cast<int32_t>(bytes.size()), bytes.data()};
    return bytes.empty() ? nullptr : bm_CreateBitmapFromCompBitmap(&record);
  }
  // A bitmap as a raw PBM file, for ImageMagick's compare.
  std::string WritePbm(const std::string& name, const Bitmap* bitmap) {
    std::string bytes = "P4\n" + std::to_string(bitmap->width) + " " + std::to_string(bitmap->height) + "\n";
    for (int32_t y = 0; y < bitmap->height; ++y) {
      for (int32_t x0 = 0; x0 < bitmap->width; x0 += 8) {
        uint8_t b = 0;
        for (int bit = 0; bit < 8 && x0 + bit < bitmap->width; ++bit)
          if (bm_GetPixel(bitmap, x0 + bit, y)) b |= static_cast<uint8_t>(0x80 >> bit);
        bytes += static_cast<char>(b);
      }
    }
    const std::string path = PathOf(name);
    WriteFileBytes(path, bytes);
    return path;
  }
  // How many pixels of the page differ from the image file, as
  // ImageMagick's compare counts them.
  std::string DifferingPixels(const Bitmap* page, const std::string& image) {
    return RunTool({"compare", "-metric", "AE", WritePbm("page.pbm", page), image, "null:"}).output;
  }
};

}  // namespace zttest

#endif
