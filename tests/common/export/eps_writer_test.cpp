/*
 * Writes bitmaps as EPS files and checks them in two ways: Ghostscript renders a file back to
 * pixels, and the text or bytes of a file are compared with expected lines, hex streams and header
 * fields. The tests share a fixture that gives them a scratch folder and a fixed clock. Bitmap
 * bytes hold the leftmost pixel in the lowest bit, the EPS hex holds it in the highest, so bytes
 * pass through a bit mirror before they are compared or stored.
 */
#include "common/export/eps_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/bitmap/bitmap_reduce.h"
#include "tests/common/export/export_fixture.h"
#include "tests/common/export/tiff_dump.h"

namespace {

// Mirrors a byte by moving bit i to bit 7 - i, so 0x01 becomes 0x80.
unsigned char Reverse(unsigned char b) {
  unsigned char r = 0;
  for (int i = 0; i < 8; ++i) r |= ((b >> i) & 1) << (7 - i);
  return r;
}

// A newline at the very end adds no empty last line, so lines.back() is the last line with text.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The line that follows the first line equal to marker.
std::string LineAfter(const std::vector<std::string>& lines, const std::string& marker) {
  // The bound i + 1 keeps the read of the next line inside the vector, also when there are no
  // lines at all.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] == marker) return lines[i + 1];
  }
  // A marker that is missing or on the last line gives this text, which then shows up in the
  // failed comparison.
  return "(no line after " + marker + ")";
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

// Each byte goes through unsigned char so that values from 0x80 up are not sign-extended, and the
// top byte is widened before its shift so it cannot run into the sign bit of an int. The caller
// makes sure that at + 3 lies inside bytes.
uint32_t Le32(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
         static_cast<unsigned char>(bytes[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

class EpsWriter : public ExportTest {
 protected:
  // The environment belongs to the whole process, so the variable is removed here even when a test
  // stopped early at an ASSERT.
  void TearDown() override {
    unsetenv("ZENTRA_EPSINVERT");
    ExportTest::TearDown();
  }

  // The pixels Ghostscript paints for the EPS at 200 dots per inch.
  PagePixels Render(const std::string& eps) {
    std::string pbm = PathOf("rendered.pbm");
    // -dEPSCrop makes the page as large as the bounding box, and at -r200 a box 144 points wide
    // becomes 144 / 72 * 200 = 400 pixels.
    ToolResult gs = RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw",
                             "-r200", "-dEPSCrop", "-sOutputFile=" + pbm, eps});
    // ASSERT cannot be used in a function that returns a value, so a failed run goes on to
    // ReadPbm.
    EXPECT_EQ(gs.status, 0) << gs.output;
    return ReadPbm(pbm);
  }
};

struct ModeCase {
  const char* name;
  int mode;
};

// Takes the parameter through WithParamInterface because EpsWriter already brings in
// testing::Test.
class EpsModes : public EpsWriter, public testing::WithParamInterface<ModeCase> {};

// 400 x 300 pixels at 200 dpi is exactly 144 x 108 points, so Ghostscript's
// page is the bitmap, pixel for pixel.
TEST_P(EpsModes, GhostscriptPaintsTheBitmap) {
  BitmapHolder page(MakeTextPage(400, 300));
  std::string path = PathOf("page.eps");
  ASSERT_EQ(WriteEps(page.get(), path.c_str(), GetParam().mode), 0);
  std::string text = ReadFileBytes(path);
  EXPECT_NE(text.find("%%BoundingBox: 0 0 144 108\n"), std::string::npos);
  EXPECT_EQ(Render(path), PixelsOf(page.get()));
}

INSTANTIATE_TEST_SUITE_P(Modes, EpsModes,
                         testing::Values(ModeCase{"HexImage", kEpsHexImage},
                                         ModeCase{"RunLengthImage", kEpsRunLengthImage},
                                         ModeCase{"TiffPreview", kEpsTiffPreview}),
                         [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST_F(EpsWriter, FaxPageCommentsAndScale) {
  BitmapHolder page(bm_CreateFaxPage());
  std::string path = PathOf("fax.eps");
  ASSERT_EQ(WriteEps(page.get(), path.c_str(), kEpsHexImage), 0);
  std::vector<std::string> lines = LinesOf(ReadFileBytes(path));
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-2.0 EPSF-2.0");
  EXPECT_EQ(lines[1], "%%BoundingBox: 0 0 622 822");
  EXPECT_EQ(lines[2], "%%Title: " + path);
  EXPECT_EQ(lines[3], "%%Creator: Zentra");
  EXPECT_EQ(lines[4], "%%CreationDate: Thu Dec 31 23:59:58 2026");
  EXPECT_EQ(lines[5], "%%EndComments");
  EXPECT_EQ(lines[6], "%%BeginPreview: 432 572 1 572 ");
  EXPECT_EQ(LineAfter(lines, "10 dict begin"), "622.080000 822.960000 scale");
  EXPECT_TRUE(HasLine(lines, "/XStr 216 string def"));
  EXPECT_TRUE(HasLine(lines, "/Bitmap { 1728 2286 false 1728 0 0 -2286 0 2286 6 array astore "
                             "{ currentfile XStr readhexstring pop } imagemask showpage } def "));
  // A row is 1728 / 8 = 216 bytes, or 432 hex digits, and white pixels are 1 bits in the image.
  EXPECT_EQ(LineAfter(lines, "Bitmap "), std::string(432, 'F'));
  EXPECT_EQ(lines[lines.size() - 2], "end");
  EXPECT_EQ(lines.back(), "%%Trailer");
}

TEST_F(EpsWriter, RunLengthImageOfAWhiteFaxPage) {
  BitmapHolder page(bm_CreateFaxPage());
  std::string path = PathOf("white.eps");
  ASSERT_EQ(WriteEps(page.get(), path.c_str(), kEpsRunLengthImage), 0);
  std::vector<std::string> lines = LinesOf(ReadFileBytes(path));
  std::string image = LineAfter(lines, "Bitmap ");
  std::string expected;
  // The page has 216 * 2286 = 493776 bytes, which is exactly 1944 runs of 254 (FE), so no shorter
  // run follows. That works only if runs carry on from row to row.
  for (int i = 0; i < 1944; ++i) expected += "FFFE";
  EXPECT_EQ(image, expected);
  EXPECT_TRUE(HasLine(lines, "/Bitmap { 1728 2286 false 1728 0 0 -2286 0 2286 6 array astore "
                             "{ UN } imagemask showpage } def "));
  EXPECT_TRUE(HasLine(lines, "/UN { currentfile B readhexstring pop <ff> eq { WW } "
                             "{ B <00> eq { WB } { B} ifelse } ifelse } bind def"));
}

struct RunCase {
  const char* name;
  int width;
  std::vector<unsigned char> image;  // image bytes: 0 bits are black
  std::string stream;
};

class EpsRunLength : public EpsWriter, public testing::WithParamInterface<RunCase> {};

TEST_P(EpsRunLength, EncodesRunsOfWhiteAndBlackBytes) {
  const RunCase& c = GetParam();
  // The image must fill whole rows: a remainder would be lost in the division for rows, and the
  // loop below would then write past the bitmap.
  const int rowBytes = (c.width + 7) / 8;
  const int rows = static_cast<int>(c.image.size()) / rowBytes;
  BitmapHolder page(bm_CreateBitmap(c.width, rows));
  for (std::size_t i = 0; i < c.image.size(); ++i) {
    // Undoes in advance what the writer does to each byte, so that c.image is what gets encoded.
    // Image byte 0x01 is complemented to 0xFE and stored mirrored as 0x7F.
    page.get()->bits[i] = Reverse(static_cast<unsigned char>(~c.image[i]));
  }
  std::string path = PathOf("runs.eps");
  ASSERT_EQ(WriteEps(page.get(), path.c_str(), kEpsRunLengthImage), 0);
  EXPECT_EQ(LineAfter(LinesOf(ReadFileBytes(path)), "Bitmap "), c.stream);
}

std::vector<unsigned char> Repeat(unsigned char value, int count) {
  return std::vector<unsigned char>(count, value);
}

std::vector<unsigned char> Join(std::vector<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A run of FF or 00 is written as that byte and a count of at most 254; other bytes are written as
// they are. MixedBytes gives 00 03, 5A, FF 02, 00 01. 300 white bytes split into 254 (FE) and 46
// (2E).
INSTANTIATE_TEST_SUITE_P(
    Streams, EpsRunLength,
    testing::Values(
        RunCase{"MixedBytes", 56, {0x00, 0x00, 0x00, 0x5A, 0xFF, 0xFF, 0x00}, "00035AFF020001"},
        RunCase{"OppositeRunEndsARun", 32, {0xFF, 0x00, 0xFF, 0x00}, "FF010001FF010001"},
        RunCase{"RunsStopAt254", 300 * 8, Repeat(0xFF, 300), "FFFEFF2E"},
        RunCase{"BlackRunsToo", 255 * 8, Repeat(0x00, 255), "00FE0001"},
        RunCase{"RunsContinueAcrossRows", 16, Repeat(0xFF, 6), "FF06"},
        RunCase{"OtherBytesStandAlone", 16, {0x01, 0xFE, 0x7F, 0x80}, "01FE7F80"},
        RunCase{"ExactlyTwoFullRuns", 254 * 8, Join({Repeat(0x00, 254), Repeat(0x00, 254)}),
                "00FE00FE"}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// The text preview is the quarter-size copy, one "% " line per row.
TEST_F(EpsWriter, TextPreviewShowsTheQuarterSizeCopy) {
  BitmapHolder page(MakeTextPage(1728, 400));
  BitmapHolder preview(bm_Reduce4(page.get()));
  ASSERT_NE(preview.get(), nullptr);
  // The plain pass has to come first, since the variable set for the second pass stays set until
  // TearDown.
  for (bool invert : {false, true}) {
    if (invert) setenv("ZENTRA_EPSINVERT", "", 1);
    std::string path = PathOf("preview.eps");
    ASSERT_EQ(WriteEps(page.get(), path.c_str(), kEpsHexImage), 0);
    std::vector<std::string> lines = LinesOf(ReadFileBytes(path));
    ASSERT_EQ(lines[6], "%%BeginPreview: 432 100 1 100 ");
    const int rowBytes = (preview.get()->width + 7) / 8;
    for (int y = 0; y < preview.get()->height; ++y) {
      std::string expected = "% ";
      for (int i = 0; i < rowBytes; ++i) {
        // The preview is mirrored but not complemented: black is a 1 bit here, unlike in the image
        // data.
        unsigned char b = Reverse(preview.get()->bits[y * rowBytes + i]);
        if (invert) b = static_cast<unsigned char>(~b);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", b);
        expected += hex;
      }
      ASSERT_EQ(lines[7 + y], expected) << "row " << y << (invert ? " inverted" : "");
    }
    EXPECT_EQ(lines[7 + preview.get()->height], "%%EndPreview");
  }
}

TEST_F(EpsWriter, BinaryHeaderLocatesThePostScriptAndTheTiffPreview) {
  BitmapHolder page(MakeTextPage(1728, 2286));
  std::string path = PathOf("dos.eps");
  ASSERT_EQ(WriteEps(page.get(), path.c_str(), kEpsTiffPreview), 0);
  std::string bytes = ReadFileBytes(path);
  ASSERT_GT(bytes.size(), 30u);
  // The length 8 is given because the literal contains zero bytes, which would otherwise end the
  // string early.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\xC5\xD0\xD3\xC6\x1E\x00\x00\x00", 8));
  const uint32_t psLength = Le32(bytes, 8);
  EXPECT_EQ(Le32(bytes, 12), 0u);
  EXPECT_EQ(Le32(bytes, 16), 0u);
  EXPECT_EQ(Le32(bytes, 20), 30 + psLength);
  // The TIFF reaches to the end of the file, with nothing after it.
  EXPECT_EQ(Le32(bytes, 24), bytes.size() - 30 - psLength);
  EXPECT_EQ(bytes.substr(28, 2), "\xFF\xFF");
  std::string postscript = bytes.substr(30, psLength);
  EXPECT_EQ(postscript.rfind("%!PS-Adobe-2.0 EPSF-2.0\n", 0), 0u);
  EXPECT_EQ(postscript.substr(postscript.size() - 14), "end\n%%Trailer\n");
  EXPECT_EQ(postscript.find("%%BeginPreview"), std::string::npos);

  std::string tiff = PathOf("preview.tif");
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // TiffDump reads it.
  std::ofstream(tiff, std::ios::binary) << bytes.substr(30 + psLength);
  std::vector<TiffDirectory> dirs = TiffDump(tiff);
  ASSERT_EQ(dirs.size(), 1u);
  EXPECT_EQ(TagOf(dirs[0], 259), "2");
  EXPECT_EQ(TagOf(dirs[0], 256), "432");
  EXPECT_EQ(TagOf(dirs[0], 257), "572");
  BitmapHolder preview(bm_Reduce4(page.get()));
  EXPECT_EQ(Decode(tiff), PixelsOf(preview.get()));
}

TEST_F(EpsWriter, ReportsAFileItCannotCreate) {
  BitmapHolder page(MakeTextPage(64, 8));
  EXPECT_EQ(WriteEps(page.get(), PathOf("missing/page.eps").c_str(), kEpsHexImage), -1);
  EXPECT_EQ(bm_errno, ENOENT);
  // /dev/full can be opened but refuses the data, so this failure comes from writing or closing,
  // not from creating the file.
  EXPECT_EQ(WriteEps(page.get(), "/dev/full", kEpsHexImage), -1);
  EXPECT_NE(bm_errno, 0);
}

}  // namespace
