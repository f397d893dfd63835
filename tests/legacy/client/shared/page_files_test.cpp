// Pages from files: X bitmaps written by the base library and by
// ImageMagick, X bitmaps that lie about themselves, and stored page files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/bitmap/bitmap.h"
#include "common/export/xbm_writer.h"
#include "legacy/client/shared/page_files.h"
#include "tests/common/compress/tool_pipe.h"
#include "tests/legacy/client/shared/stored_pages.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::client {
namespace {

using namespace zt::imaging;
using testing::Bytes;
using testing::Compressed;
using testing::Pattern;
using testing::StoredForm;

// Writes X bitmaps and compressed pages to a scratch folder, reads them back with ReadXBM or
// ReadCBM and checks the size or pixels of the kit bitmap that results. Rows turns such a bitmap
// into text, so that a mismatch prints as a picture. Both readers return 0 for a file they refuse,
// and a bitmap has to go to FreeBitmap only after a nonzero result. The same handle can then be
// used for the next read.
class PageFilesTest : public ScratchFolder {
 protected:
  PageFilesTest() : ScratchFolder("zt_page_files") {}
};

// The page as '#' and '.' rows.
std::vector<std::string> Rows(BITMAPHANDLE& b) {
  std::vector<std::string> rows;
  std::vector<unsigned char> row(static_cast<size_t>(b.BytesPerLine));
  // Access is held over the whole loop, and one buffer serves all rows because each is turned into
  // text before the next is fetched.
  L_AccessBitmap(&b);
  for (int y = 0; y < b.Height; ++y) {
    L_GetBitmapRow(&b, row.data(), y, b.BytesPerLine);
    std::string text;
    // The mask is applied before the ?: chooses. Pixel 9, for example, is bit 0x40 of byte 1.
    for (int x = 0; x < b.Width; ++x) text += row[static_cast<size_t>(x / 8)] & (0x80 >> (x % 8)) ? '#' : '.';
    rows.push_back(text);
  }
  L_ReleaseBitmap(&b);
  return rows;
}

TEST_F(PageFilesTest, XBitmapsOfTheBaseLibraryAndOfImageMagickRead) {
  Bitmap* page = bm_CreateBitmap(19, 5);
  // 19 pixels take 3 bytes a row, hence y * 3. The lowest bit is the leftmost pixel, so x = 18 is
  // bit 2 of the third byte.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 19; ++x)
      if (Pattern(x, y)) page->bits[y * 3 + x / 8] |= static_cast<unsigned char>(1 << (x % 8));
  const std::string ours = PathOf("ours.xbm");
  ASSERT_EQ(WriteXbm(page, ours.c_str()), 0);
  BITMAPHANDLE b;
  ASSERT_NE(ReadXBM(ours.c_str(), &b), 0);
  std::vector<std::string> expected;
  // The expected rows come from Pattern and not from page->bits, so a mistake in packing the page
  // would show as well.
  for (int y = 0; y < 5; ++y) {
    std::string text;
    for (int x = 0; x < 19; ++x) text += Pattern(x, y) ? '#' : '.';
    expected.push_back(text);
  }
  EXPECT_EQ(Rows(b), expected);
  FreeBitmap(&b);
  bm_FreeBitmap(page);

  // ImageMagick's from a portable bitmap (1 black).
  const std::string pbm = Write("in.pbm", "P1\n5 2\n1 0 0 0 1\n0 1 0 1 0\n");
  // Needs ImageMagick's convert on the machine; without it the test stops here.
  ASSERT_EQ(RunTool({"convert", pbm, PathOf("theirs.xbm")}).status, 0);
  ASSERT_NE(ReadXBM(PathOf("theirs.xbm").c_str(), &b), 0);
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"#...#", ".#.#."}));
  FreeBitmap(&b);
}

TEST_F(PageFilesTest, XBitmapsThatDisagreeWithThemselvesAreRefused) {
  struct Case {
    const char* name;
    const char* text;
    bool reads;
  };
  // The number of array bytes must be exactly the row bytes times the height. A width of 9 takes 2
  // bytes a row, so 9 by 2 needs four: the first case has them and "one byte short" has three. A
  // page of 8 by 1 needs one, so a second byte is refused too.
  const Case cases[] = {
      {"sound, with hot spot and comment",
       "/* x */\n#define p_width 9\n#define p_height 2\n#define p_x_hot 1\n#define p_y_hot 1\n"
       "static unsigned char p_bits[] = {\n 0xff, 0x01, 0x00, 0x00 };\n",
       true},
      {"without a trailing comma or semicolon", "#define p_width 8\n#define p_height 1\nstatic char p_bits[]={0x01}", true},
      {"one byte short", "#define p_width 9\n#define p_height 2\nstatic char p_bits[] = { 0xff, 0x01, 0x00 };\n", false},
      {"one byte over", "#define p_width 8\n#define p_height 1\nstatic char p_bits[] = { 0xff, 0x01 };\n", false},
      {"a width of 0", "#define p_width 0\n#define p_height 1\nstatic char p_bits[] = { };\n", false},
      {"a negative height", "#define p_width 8\n#define p_height -1\nstatic char p_bits[] = { 0 };\n", false},
      {"no height", "#define p_width 8\nstatic char p_bits[] = { 0 };\n", false},
      {"a width twice", "#define p_width 8\n#define p_width 8\n#define p_height 1\nstatic char p_bits[]={0};", false},
      {"beyond the bound", "#define p_width 100000\n#define p_height 100000\nstatic char p_bits[] = { 0 };\n", false},
      {"a huge number", "#define p_width 99999999999999\n#define p_height 1\nstatic char p_bits[] = { 0 };", false},
      {"a byte above 255", "#define p_width 8\n#define p_height 1\nstatic char p_bits[] = { 0x100 };\n", false},
      {"a word of the older form", "#define p_width 16\n#define p_height 1\nstatic short p_bits[] = { 0x0101 };\n",
       false},
      {"no hex digits", "#define p_width 8\n#define p_height 1\nstatic char p_bits[] = { 0x };\n", false},
      {"text after the array", "#define p_width 8\n#define p_height 1\nstatic char p_bits[] = { 1 };\nint x;", false},
      {"an unclosed array", "#define p_width 8\n#define p_height 1\nstatic char p_bits[] = { 1, ", false},
      {"another define", "#define p_width 8\n#define p_height 1\n#define p_depth 1\nstatic char p_bits[]={1};", false},
      {"empty", "", false},
  };
  // Each case overwrites the same file, so nothing of the one before may remain in it.
  for (const Case& c : cases) {
    const std::string path = Write("case.xbm", c.text);
    BITMAPHANDLE b;
    const int result = ReadXBM(path.c_str(), &b);
    EXPECT_EQ(result != 0, c.reads) << c.name;
    if (result) FreeBitmap(&b);
  }
  BITMAPHANDLE b;
  // A missing file and a null path give the same 0 as bad contents, so a caller has one failure to
  // handle.
  EXPECT_EQ(ReadXBM(PathOf("missing.xbm").c_str(), &b), 0);
  EXPECT_EQ(ReadXBM(nullptr, &b), 0);
}

TEST_F(PageFilesTest, AStoredPageFileReadsAndABrokenOneIsRefused) {
  const Bytes stored = Compressed(StoredForm(40, 6, Pattern));
  WriteBytes(PathOf("page.cbm"), stored);
  BITMAPHANDLE b;
  ASSERT_NE(ReadCBM(nullptr, PathOf("page.cbm").c_str(), &b), 0);
  EXPECT_EQ(b.Width, 40);
  EXPECT_EQ(b.Height, 6);
  // (0, 0) is on the diagonal and (1, 0) in the corner block of Pattern. Pixels 2 and 3 meet none
  // of its conditions, which makes "##..".
  EXPECT_EQ(Rows(b)[0].substr(0, 4), "##..") << "pixels (0, 0) and (1, 0)";
  FreeBitmap(&b);
  // Four bytes are the three of the stream header and 8 bits more, too few for even one 9-bit
  // code.
  WriteBytes(PathOf("cut.cbm"), Bytes(stored.begin(), stored.begin() + 4));
  EXPECT_EQ(ReadCBM(nullptr, PathOf("cut.cbm").c_str(), &b), 0);
  WriteBytes(PathOf("empty.cbm"), {});
  EXPECT_EQ(ReadCBM(nullptr, PathOf("empty.cbm").c_str(), &b), 0);
  EXPECT_EQ(ReadCBM(nullptr, PathOf("missing.cbm").c_str(), &b), 0);
}

}  // namespace
}  // namespace zt::client
