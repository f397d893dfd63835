// Stored pages to kit bitmaps and back: byte-identical round trips over a
// table of pages, the compress program's streams both ways, the base
// library's page reader and writer, the TIFF export read by tiffinfo, and
// pages whose headers or streams are wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/bitmap/bitmap.h"
#include "common/export/tiff_writer.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/client/shared/page_codec.h"
#include "tests/common/compress/tool_pipe.h"
#include "tests/legacy/client/shared/stored_pages.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::client {
namespace {

using namespace zt::imaging;
using testing::Bytes;
using testing::Compressed;
using testing::Decompressed;
using testing::Pattern;
using testing::StoredForm;

// Whether the kit's pixel is black (1 with the page palette).
bool KitBlack(BITMAPHANDLE& b, int x, int y) {
  // Reads one pixel by copying its whole row out of the kit, between an access and a release call
  // so that the count stays balanced. The kit keeps the leftmost pixel in the highest bit: x = 10
  // is byte 1, mask 0x80 >> 2 = 0x20.
  std::vector<unsigned char> row(static_cast<size_t>(b.BytesPerLine));
  L_AccessBitmap(&b);
  L_GetBitmapRow(&b, row.data(), y, b.BytesPerLine);
  L_ReleaseBitmap(&b);
  return (row[static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
}

// Runs the kit bitmap through the client's converter and copies the result into a vector, so that
// the malloc'd page buffer can be freed here and callers own nothing. A nonzero invert is handed
// on and flips the pixels.
Bytes Stored(BITMAPHANDLE& b, int invert = 0) {
  page_dat out{};
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
  // returns one.
  EXPECT_EQ(ConvertLeadToCompressedFax(&out, &b, invert), 1);
  Bytes bytes(out.page_dat_val, out.page_dat_val + out.page_dat_len);
  std::free(out.page_dat_val);
  return bytes;
}

// One page size of the table. With blank set, the pattern is suppressed and every pixel is white.
struct PageCase {
  const char* name;
  int width, height;
  bool blank;
};

TEST(PageConvertTest, PagesComeBackByteForByte) {
  const PageCase cases[] = {
      {"the standard page", 1728, 2287, false}, {"an empty page", 1728, 2287, true}, {"one pixel", 1, 1, false},
      {"one pixel wide", 1, 9, false},          {"odd width", 13, 7, false},        {"a width of 17", 17, 3, false},
  };
  for (const PageCase& c : cases) {
    // Odd widths leave unused bits at the end of each row: 17 pixels take (17 + 7) / 8 = 3 bytes,
    // with 7 bits over. StoredForm leaves these 0.
    const Bytes form = StoredForm(c.width, c.height, [&](int x, int y) { return !c.blank && Pattern(x, y); });
    const Bytes stored = Compressed(form);
    BITMAPHANDLE b;
    ASSERT_NE(ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(stored.data()),
                                         static_cast<long>(stored.size()), &b),
              0)
        << c.name;
    EXPECT_EQ(b.Width, c.width);
    EXPECT_EQ(b.Height, c.height);
    EXPECT_EQ(b.BitsPerPixel, 1);
    EXPECT_EQ(KitBlack(b, 0, 0), !c.blank && Pattern(0, 0)) << c.name;
    // The far corner catches a wrong last byte. At 17 by 3 it is pixel (16, 2), black because 16 +
    // 3 * 2 = 22 divides by 11, and it is alone in byte 2 of its row.
    EXPECT_EQ(KitBlack(b, c.width - 1, c.height - 1), !c.blank && Pattern(c.width - 1, c.height - 1)) << c.name;
    // Equal streams need equal input to the compressor, so the converter has to write the unused
    // row bits as 0 too.
    EXPECT_EQ(Stored(b), stored) << c.name << ": the same stream";
    EXPECT_EQ(Decompressed(Stored(b).data(), Stored(b).size()), form) << c.name << ": the stored form exactly";
    // Each access was matched by a release, in the converters as well as in KitBlack.
    EXPECT_EQ(b.AccessCount, 0);
    EXPECT_EQ(FreeBitmap(&b), 1);
  }
}

TEST(PageConvertTest, ThePageOfTheBaseLibrarysWriterConvertsWithTheSameBlackPixels) {
  Bitmap* page = bm_CreateBitmap(61, 23);
  ASSERT_NE(page, nullptr);
  // The base library packs the leftmost pixel into the lowest bit, the reverse of the kit. A row
  // of 61 pixels takes 8 bytes, hence y * 8.
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 61; ++x)
      if (Pattern(x, y)) page->bits[y * 8 + x / 8] |= static_cast<unsigned char>(1 << (x % 8));
  CompBitmap* written = bm_CreateCompBitmapFromBitmap(page);
  ASSERT_NE(written, nullptr);
  BITMAPHANDLE b;
  ASSERT_NE(ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(written->data), written->length, &b), 0)
      << "with the four bytes after the rows";
  // ASSERT ends the test at the first wrong pixel instead of reporting up to 61 * 23 = 1403 of
  // them.
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 61; ++x) ASSERT_EQ(KitBlack(b, x, y), Pattern(x, y)) << x << "," << y;
  // Stored again it is the block without its tail.
  const Bytes again = Stored(b);
  const Bytes form = Decompressed(again.data(), again.size());
  const Bytes block = Decompressed(written->data, static_cast<size_t>(written->length));
  // Header and rows are 8 + 8 * 23 = 192 bytes, and the writer's block has 196.
  ASSERT_EQ(block.size(), form.size() + 4);
  EXPECT_TRUE(std::equal(form.begin(), form.end(), block.begin()));

  // And the base library reads the client's page back.
  CompBitmap record{static_cast<int32_t>(again.size()), const_cast<unsigned char*>(again.data())};
  // The record only borrows the bytes of again, so that vector must outlive this call and the
  // record must not go to bm_FreeCompBitmap.
  Bitmap* read = bm_CreateBitmapFromCompBitmap(&record);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->width, 61);
  EXPECT_EQ(read->height, 23);
  // Compares whole rows, so the three unused bits after pixel 60 must agree as well.
  EXPECT_EQ(std::memcmp(read->bits, page->bits, 8 * 23), 0);
  bm_FreeBitmap(read);
  bm_FreeCompBitmap(written);
  bm_FreeBitmap(page);
  FreeBitmap(&b);
}

TEST(PageConvertTest, TheCompressProgramReadsOurPagesAndWritesOnesWeRead) {
  ScratchDir folder("zt_page_tools");
  BITMAPHANDLE b;
  ASSERT_EQ(CreateEmptyBitmap(&b, 1728, 2287), 1);
  // Draws a diagonal, one pixel in each column. i stays below 2287, so the modulo never wraps and
  // row i gets pixel i. Each pass reads the row, sets the bit in the kit's order and writes the
  // row back.
  for (int i = 0; i < 1728; ++i) {
    BITMAPHANDLE* p = &b;
    L_AccessBitmap(p);
    std::vector<unsigned char> row(static_cast<size_t>(p->BytesPerLine));
    L_GetBitmapRow(p, row.data(), i % 2287, p->BytesPerLine);
    row[static_cast<size_t>(i / 8)] |= static_cast<unsigned char>(0x80 >> (i % 8));
    L_PutBitmapRow(p, row.data(), i % 2287, p->BytesPerLine);
    L_ReleaseBitmap(p);
  }
  const Bytes ours = Stored(b);
  WriteBytes(folder.PathOf("page.Z"), ours);
  const PipeResult expanded = RunToolWithInput({"uncompress", "-c"}, folder.PathOf("page.Z"));
  ASSERT_EQ(expanded.status, 0);
  // The same diagonal built independently of the kit, in the stored bit order, so that a page
  // written in the kit's order would differ.
  const Bytes form = StoredForm(1728, 2287, [](int x, int y) { return x < 1728 && y == x % 2287; });
  EXPECT_EQ(expanded.out, form) << "the stored form: header and rows, leftmost pixel in the lowest bit";

  WriteBytes(folder.PathOf("page"), form);
  const PipeResult theirs = RunToolWithInput({"compress", "-c"}, folder.PathOf("page"));
  // compress exits with 2 when its output is no smaller than its input, which is no failure here.
  ASSERT_TRUE(theirs.status == 0 || theirs.status == 2);
  BITMAPHANDLE read;
  ASSERT_NE(ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(theirs.out.data()),
                                       static_cast<long>(theirs.out.size()), &read),
            0);
  // Pixel 100 is in byte 12, as 0x10 in the stored order and 0x08 in the kit's. If the bits were
  // not reversed, the black pixel would show up at x = 99.
  EXPECT_TRUE(KitBlack(read, 100, 100));
  EXPECT_FALSE(KitBlack(read, 101, 100));
  EXPECT_EQ(Decompressed(Stored(read).data(), Stored(read).size()), form);
  FreeBitmap(&read);
  FreeBitmap(&b);
}

TEST(PageConvertTest, TheClientsPageExportsAsATiffThatTiffinfoReads) {
  ScratchDir folder("zt_page_tiff");
  const Bytes stored = Compressed(StoredForm(1728, 1100, Pattern));
  BITMAPHANDLE b;
  ASSERT_NE(ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(stored.data()),
                                       static_cast<long>(stored.size()), &b),
            0);
  // Kept in a variable because the record below points into it.
  Bytes again = Stored(b);
  CompBitmap record{static_cast<int32_t>(again.size()), again.data()};
  Bitmap* page = bm_CreateBitmapFromCompBitmap(&record);
  ASSERT_NE(page, nullptr);
  const std::string path = folder.PathOf("page.tif");
  ASSERT_EQ(WriteTiffSimple(page, path.c_str(), 0), 0);
  const ToolResult info = RunTool({"tiffinfo", path});
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("Image Width: 1728 Image Length: 1100"), std::string::npos) << info.output;
  bm_FreeBitmap(page);
  FreeBitmap(&b);
}

TEST(PageConvertTest, WrongHeadersAndStreamsAreRefusedAndShortPagesEndWhite) {
  struct Case {
    const char* name;
    Bytes data;
    bool converts;
  };
  const Bytes page = StoredForm(16, 4, [](int, int) { return true; });
  Bytes short_rows(page.begin(), page.begin() + 8 + 2 * 2);  // two of four rows
  Bytes ones(page);
  // Builds a block with the given size in network byte order and 32 bytes of 0xFF as rows. Since a
  // page with too few rows still converts, a refusal of these blocks comes from the size they
  // claim.
  const auto header = [](int32_t w, int32_t h) {
    Bytes b(8, 0);
    const uint32_t v[2] = {htonl(static_cast<uint32_t>(w)), htonl(static_cast<uint32_t>(h))};
    std::memcpy(b.data(), v, 8);
    b.resize(40, 0xFF);
    return b;
  };
  // A compress stream begins with the bytes 1F 9D, so this one fails at once.
  Bytes garbage(64, 0x5A);
  Bytes truncated_stream = Compressed(page);
  // Three bytes of stream header leave 16 bits, enough for one 9-bit code and so for a single
  // byte, far from the 8 of the page header.
  truncated_stream.resize(5);
  const Case cases[] = {
      {"rows short of the header", Compressed(short_rows), true},
      {"a width of 0", Compressed(header(0, 4)), false},
      {"a negative height", Compressed(header(16, -4)), false},
      {"beyond the bound", Compressed(header(100000, 100000)), false},
      {"a width of one row's bytes only", Compressed(header(1, 1 << 30)), false},
      {"no stream at all", garbage, false},
      {"a stream cut in its header", truncated_stream, false},
      {"only a header", Compressed(Bytes(page.begin(), page.begin() + 8)), false},
  };
  for (const Case& c : cases) {
    BITMAPHANDLE b;
    const int result = ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(c.data.data()),
                                                  static_cast<long>(c.data.size()), &b);
    EXPECT_EQ(result != 0, c.converts) << c.name;
    // Only a converted page is freed; after a refusal b holds nothing to release.
    if (result) {
      // Row 1 is the last one supplied and row 2 the first one missing, so this pair finds the
      // exact edge.
      EXPECT_TRUE(KitBlack(b, 0, 1)) << c.name;
      EXPECT_FALSE(KitBlack(b, 0, 2)) << c.name << ": white below the rows there are";
      FreeBitmap(&b);
    }
  }
  BITMAPHANDLE b;
  EXPECT_EQ(ConvertCompressedFaxToLead(nullptr, nullptr, 10, &b), 0);
  EXPECT_EQ(ConvertCompressedFaxToLead(nullptr, "x", 0, &b), 0);
  EXPECT_EQ(ConvertBmToLead(nullptr, &b, 0), 0);
}

TEST(PageConvertTest, TheInvertFlagInvertsEveryStoredBit) {
  const Bytes form = StoredForm(8, 2, [](int x, int) { return x < 3; });
  const Bytes stored = Compressed(form);
  BITMAPHANDLE b;
  ASSERT_NE(ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(stored.data()),
                                       static_cast<long>(stored.size()), &b),
            0);
  const Bytes inverted = Stored(b, 1);
  const Bytes back = Decompressed(inverted.data(), inverted.size());
  ASSERT_EQ(back.size(), 10u);
  // The row byte is 0x07 for x < 3, and its inverse is 0xF8. The width of 8 leaves no unused bits
  // to consider.
  EXPECT_EQ(back[8], 0xF8);
  EXPECT_EQ(back[9], 0xF8);
  // Byte 3 is the low byte of the width in network order; an inverted header would have 0xF7 here.
  EXPECT_EQ(back[3], 8) << "the header stays";
  FreeBitmap(&b);
}

TEST(PageConvertTest, TheCodecIsTheBaseLibrarysCompressorWithItsResult) {
  const Bytes form = StoredForm(40, 3, Pattern);
  char* out = nullptr;
  long length = 0;
  ASSERT_EQ(compress_mem_2_mem(form.data(), static_cast<long>(form.size()), &out, &length), 0);
  EXPECT_EQ(Bytes(out, out + length), Compressed(form));
  std::free(out);
  // out still holds the freed pointer on entry, so the null checked next shows that a refused call
  // resets it and a later free does no harm.
  EXPECT_EQ(compress_mem_2_mem(form.data(), -1, &out, &length), 1);
  EXPECT_EQ(out, nullptr);
  struct Swap {
    unsigned long in, out;
  };
  // Reverses the low four bytes only, even where unsigned long has eight: 00 00 06 C0 becomes C0
  // 06 00 00.
  for (const Swap s : {Swap{0x12345678u, 0x78563412u}, Swap{0x000006C0u, 0xC0060000u}, Swap{0, 0}})
    EXPECT_EQ(longreverse(s.in), s.out);
}

}  // namespace
}  // namespace zt::client
