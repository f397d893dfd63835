// The kit's readers against files the Debian peers make at test time: each
// loads to its source's pixels at the depth the file information gives,
// upright once a bottom-up load is flipped as the program flips it, and the
// file information names the format by content whatever the file is called.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/imaging/kit_files_fixture.h"

namespace zt::imaging::testing {
namespace {

// Which picture a peer is given. The last two are the usual page at other sizes, for peers that
// would otherwise change it: 576 by 720 fills the MacPaint page, and a width of 208 is a multiple
// of both 8 and 16.
enum class Source { kPage, kColour, kGrey, kMacPaintPage, kWordWidePage };
// kLossy is for JPEG coding, which does not give back the exact pixels.
enum class Compare { kExact, kLossy };

// The table fills these fields by position, so their order matters, and a row that sets
// known_by_content has to spell out compare first.
struct ImportCase {
  const char* label;
  Source source;
  // The peer: "{in}" is the source's netpbm file, "{out}" the file to make;
  // without "{out}" the peer's standard output is the file.
  std::vector<std::string> command;
  // The extension matters for the rows not known by content: their readers are reached through it.
  const char* file;
  // Expected from L_FileInfo. Rows with the same extension can differ here: "a.bmp" is FILE_BMP or
  // FILE_OS2 by its header, and "a.tif" has several values by its compression.
  int format;
  // Expected both from L_FileInfo and in the loaded handle.
  int bits_per_pixel;
  Compare compare = Compare::kExact;
  // False where a copy under another extension must be refused with ERROR_FILE_FORMAT.
  bool known_by_content = true;
};

void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.label; }

// Each row runs through both Import tests. The depth is what the peer writes, not what the source
// needs: the black and white page comes back at 8 bits from "ppmtotga -mono", and the same colour
// picture appears at 4, 8 and 24 bits.
const ImportCase kImports[] = {
    {"bmp_windows_1", Source::kPage, {"ppmtobmp", "-windows", "{in}"}, "a.bmp", FILE_BMP, 1},
    {"bmp_windows_4", Source::kColour, {"ppmtobmp", "-windows", "-bpp", "4", "{in}"}, "a.bmp", FILE_BMP, 4},
    {"bmp_windows_8", Source::kColour, {"ppmtobmp", "-windows", "-bpp", "8", "{in}"}, "a.bmp", FILE_BMP, 8},
    {"bmp_windows_24", Source::kColour, {"ppmtobmp", "-windows", "-bpp", "24", "{in}"}, "a.bmp", FILE_BMP, 24},
    {"bmp_windows_run_length_8", Source::kColour, {"convert", "{in}", "-type", "Palette", "-compress", "RLE", "BMP3:{out}"},
     "a.bmp", FILE_BMP, 8},
    {"bmp_os2_1", Source::kPage, {"ppmtobmp", "-os2", "{in}"}, "a.bmp", FILE_OS2, 1},
    {"bmp_os2_8", Source::kColour, {"ppmtobmp", "-os2", "-bpp", "8", "{in}"}, "a.bmp", FILE_OS2, 8},
    {"bmp_os2_24", Source::kColour, {"ppmtobmp", "-os2", "-bpp", "24", "{in}"}, "a.bmp", FILE_OS2, 24},
    {"pcx_1", Source::kPage, {"ppmtopcx", "{in}"}, "a.pcx", FILE_PCX, 1},
    {"pcx_4_planes", Source::kColour, {"ppmtopcx", "{in}"}, "a.pcx", FILE_PCX, 4},
    {"pcx_8", Source::kColour, {"ppmtopcx", "-8bit", "{in}"}, "a.pcx", FILE_PCX, 8},
    {"pcx_24", Source::kColour, {"ppmtopcx", "-24bit", "{in}"}, "a.pcx", FILE_PCX, 24},
    // (pnmtorast drops the last pixels of a row whose width is no multiple
    // of 8; ImageMagick writes only 24 bits.)
    {"sun_1", Source::kWordWidePage, {"pnmtorast", "{in}"}, "a.ras", FILE_SUN_RAS, 1},
    {"sun_8_byte_encoded", Source::kColour, {"pnmtorast", "-rle", "{in}"}, "a.ras", FILE_SUN_RAS, 8},
    {"sun_24", Source::kColour, {"convert", "{in}", "-type", "TrueColor", "SUN:{out}"}, "a.ras", FILE_SUN_RAS, 24},
    {"targa_mapped_run_length", Source::kColour, {"ppmtotga", "-cmap", "{in}"}, "a.tga", FILE_TGA, 8, Compare::kExact,
     false},
    {"targa_true_colour", Source::kColour, {"ppmtotga", "-rgb", "-norle", "{in}"}, "a.tga", FILE_TGA, 24,
     Compare::kExact, false},
    {"targa_grey", Source::kPage, {"ppmtotga", "-mono", "{in}"}, "a.tga", FILE_TGA, 8, Compare::kExact, false},
    {"tiff_uncompressed", Source::kPage, {"convert", "{in}", "-compress", "None", "TIFF:{out}"}, "a.tif", FILE_TIF, 1},
    {"tiff_group3", Source::kPage, {"convert", "{in}", "-compress", "Fax", "TIFF:{out}"}, "a.tif",
     FILE_TIF_CCITT_G3_1D, 1},
    {"tiff_group3_2d", Source::kPage, {"pnmtotiff", "-g3", "-2d", "{in}"}, "a.tif", FILE_TIF_CCITT_G3_2D, 1},
    {"tiff_group4", Source::kPage, {"convert", "{in}", "-compress", "Group4", "TIFF:{out}"}, "a.tif",
     FILE_TIF_CCITT_G4, 1},
    {"tiff_lzw_colour", Source::kColour, {"convert", "{in}", "-compress", "LZW", "TIFF:{out}"}, "a.tif",
     FILE_TIF_OTHER, 24},
    {"tiff_packbits", Source::kColour, {"pnmtotiff", "-packbits", "-truecolor", "{in}"}, "a.tif", FILE_TIF_OTHER, 24},
    {"tiff_palette", Source::kColour, {"pnmtotiff", "-lzw", "{in}"}, "a.tif", FILE_TIF_OTHER, 8},
    {"tiff_grey", Source::kGrey, {"convert", "{in}", "-colorspace", "Gray", "-depth", "8", "-compress", "None", "TIFF:{out}"},
     "a.tif", FILE_TIF, 8},
    {"jtf", Source::kColour, {"convert", "{in}", "-compress", "JPEG", "TIFF:{out}"}, "a.jtf", FILE_TIF_JPEG, 24,
     Compare::kLossy},
    {"jpg", Source::kColour, {"convert", "{in}", "JPEG:{out}"}, "a.jpg", FILE_JFIF, 24, Compare::kLossy},
    {"jff", Source::kColour, {"convert", "{in}", "JPEG:{out}"}, "a.jff", FILE_JFIF, 24, Compare::kLossy},
    {"gif", Source::kColour, {"convert", "{in}", "GIF:{out}"}, "a.gif", FILE_GIF, 8},
    {"png", Source::kColour, {"convert", "{in}", "-type", "TrueColor", "PNG24:{out}"}, "a.png", FILE_PNG, 24},
    {"cals", Source::kPage, {"convert", "{in}", "CALS:{out}"}, "a.cal", FILE_CALS, 1},
    // (pbmtomacp centres a smaller picture on the format's page.)
    {"macpaint", Source::kMacPaintPage, {"pbmtomacp", "{in}"}, "a.mac", FILE_MACPAINT, 1, Compare::kExact, false},
    {"gem", Source::kPage, {"pbmtogem", "{in}"}, "a.img", FILE_GEM_IMG, 1, Compare::kExact, false},
    {"pict_pixel_map", Source::kColour, {"ppmtopict", "{in}"}, "a.pct", FILE_PICT, 8},
};

// Makes the peer's file anew for each test, so the two tests of a row do not depend on each other
// or on their order.
class Import : public ::testing::TestWithParam<ImportCase> {
 protected:
  // Called once to write the peer's input and again to get the expected pixels, so the grid
  // functions must give the same picture on every call.
  Grid SourceGrid() const {
    switch (GetParam().source) {
      case Source::kPage: return PageGrid();
      case Source::kMacPaintPage: return PageGrid(576, 720);
      case Source::kWordWidePage: return PageGrid(208, 97);
      case Source::kGrey: return GreyGrid();
      // kColour ends here, as would a new enumerator added without a case of its own.
      default: return ColourGrid();
    }
  }

  // The peer's file of the source; its path.
  std::string MakeFixture() {
    const ImportCase& c = GetParam();
    // Chosen by the pixels rather than by the Source value, so all three page sizes go out as
    // .pbm, while colour and grey go out as .ppm.
    const std::string in = folder_.PathOf(IsBlackAndWhite(SourceGrid()) ? "source.pbm" : "source.ppm");
    WriteFileBytes(in, NetpbmOf(SourceGrid()));
    const std::string out = folder_.PathOf(c.file);
    RunPeer(c.command, in, out);
    return out;
  }

  ScratchDir folder_{"zt_kit_import"};
};

// File information comes first and its depth is passed to the load, so the load has no depth to
// convert and the pixels can be compared with the source directly.
TEST_P(Import, LoadsTheSourcesPixelsAtTheFilesDepth) {
  const ImportCase& c = GetParam();
  const std::string path = MakeFixture();
  FILEINFO info;
  // Asserted, because the load below takes its depth from info.
  ASSERT_EQ(L_FileInfo(path.c_str(), &info), SUCCESS);
  EXPECT_EQ(info.Format, c.format);
  EXPECT_EQ(info.BitsPerPixel, c.bits_per_pixel);
  BITMAPHANDLE b;
  // Asserted, because there are no pixels to compare after a failed load. The checks after it are
  // expectations, so the bitmap is always freed at the end.
  ASSERT_EQ(L_LoadBitmap(path.c_str(), &b, info.BitsPerPixel, 1), SUCCESS);
  EXPECT_EQ(b.BitsPerPixel, c.bits_per_pixel);
  const Grid loaded = GridOf(b);
  const Grid expected = SourceGrid();
  if (c.compare == Compare::kLossy) {
    // The 48 loosens the comparison for JPEG data; the exact branch leaves it out, so each pixel
    // has to match.
    EXPECT_EQ(Differences(loaded, expected, 48), 0);
  } else {
    EXPECT_EQ(Differences(loaded, expected), 0);
  }
  // The size is checked against the source grid, not the loaded bitmap, so an error made alike in
  // both readers still shows.
  EXPECT_EQ(info.Width, expected.width);
  EXPECT_EQ(info.Height, expected.height);
  L_FreeBitmap(&b);
}

// Copies the file's bytes to a name with the .pcx extension. For the PCX rows that is still the
// right extension; for the others it is a wrong one that must not sway the answer.
TEST_P(Import, FileInformationGoesByContentNotName) {
  const ImportCase& c = GetParam();
  const std::string path = MakeFixture();
  const std::string renamed = folder_.PathOf("renamed.pcx");
  // A copy, so the file under its first name stays as the peer made it.
  WriteFileBytes(renamed, ReadFileBytes(path));
  FILEINFO info;
  if (c.known_by_content) {
    ASSERT_EQ(L_FileInfo(renamed.c_str(), &info), SUCCESS);
    EXPECT_EQ(info.Format, c.format);
  } else {
    // Only its own extension makes the file one of these formats.
    EXPECT_EQ(L_FileInfo(renamed.c_str(), &info), ERROR_FILE_FORMAT);
  }
}

INSTANTIATE_TEST_SUITE_P(Peers, Import, ::testing::ValuesIn(kImports),
                         [](const ::testing::TestParamInfo<ImportCase>& i) { return std::string(i.param.label); });

// For tests that choose their own peer command and depth instead of a row from kImports.
class ImportFiles : public ::testing::Test {
 protected:
  // Returns the path of the peer's file. The source is always written to the same name, so a
  // second call in one test replaces the first source but keeps the first result if the names
  // differ.
  std::string Peer(const std::vector<std::string>& args, const Grid& source, const char* name) {
    const std::string in = folder_.PathOf("source.ppm");
    WriteFileBytes(in, NetpbmOf(source));
    RunPeer(args, in, folder_.PathOf(name));
    return folder_.PathOf(name);
  }

  ScratchDir folder_{"zt_kit_import"};
};

// Asks for 1 bit from a 24-bit file, so the reader itself must reduce. The comparison is exact
// although JPEG is lossy: it holds as long as the coding pushes no pixel of ColourGrid across the
// line between black and white.
TEST_F(ImportFiles, AColourJpegReducesToOneBitByTheKitsRule) {
  const std::string path = Peer({"convert", "{in}", "-quality", "90", "JPEG:{out}"}, ColourGrid(), "colour.jpg");
  BITMAPHANDLE b;
  ASSERT_EQ(L_LoadBitmap(path.c_str(), &b, 1, 1), SUCCESS);
  EXPECT_EQ(b.BitsPerPixel, 1);
  EXPECT_EQ(Differences(GridOf(b), ColourGrid().Reduced()), 0);
  L_FreeBitmap(&b);
}

// The opposite direction: 4-bit palette indexes must be turned into their colours for a 24-bit
// bitmap. Going to more bits loses nothing, hence the exact comparison.
TEST_F(ImportFiles, AFileAskedDeeperKeepsItsColours) {
  const std::string path = Peer({"ppmtobmp", "-bpp", "4", "{in}"}, ColourGrid(), "colour.bmp");
  BITMAPHANDLE b;
  ASSERT_EQ(L_LoadBitmap(path.c_str(), &b, 24, 1), SUCCESS);
  EXPECT_EQ(b.BitsPerPixel, 24);
  EXPECT_EQ(Differences(GridOf(b), ColourGrid()), 0);
  L_FreeBitmap(&b);
}

TEST_F(ImportFiles, MicrosoftPaintFilesOfBothVersionsRead) {
  // Rows whose first two bytes are alike, so the second version's run is true.
  Grid g = PageGrid(40, 9);
  // Copies each row's first eight pixels onto the next eight: x = 8 takes x = 0 and x = 15 takes x
  // = 7. At one bit a pixel that makes bytes 0 and 1 of the five-byte row equal.
  for (int y = 0; y < g.height; ++y)
    for (int x = 8; x < 16; ++x) g.pixels[static_cast<size_t>(y) * g.width + x] = g.At(x - 8, y);
  // The same grid goes through both versions, so a difference points to the decoding and not to
  // the picture.
  for (const bool second : {false, true}) {
    const std::string path = folder_.PathOf(second ? "two.msp" : "one.msp");
    WriteFileBytes(path, MspFile(g, second));
    FILEINFO info;
    ASSERT_EQ(L_FileInfo(path.c_str(), &info), SUCCESS);
    EXPECT_EQ(info.Format, FILE_MSP);
    BITMAPHANDLE b;
    // The streamed flag tells which version failed: 0 for the first, 1 for the second.
    ASSERT_EQ(L_LoadBitmap(path.c_str(), &b, info.BitsPerPixel, 1), SUCCESS) << second;
    EXPECT_EQ(Differences(GridOf(b), g), 0) << second;
    L_FreeBitmap(&b);
  }
}

// Four-bit runs (no Debian peer writes them): encoded and absolute runs,
// the absolute run's word padding, line and picture ends.
TEST_F(ImportFiles, AFourBitRunLengthBitmapReads) {
  // Pairs of count and colours, two pixels to a byte. Bottom row: 02 11 gives 1 1, 02 00 gives 0
  // 0, 01 10 gives 1 from the high half, 01 00 gives 0, and 00 00 ends the line. Top row: 00 06
  // announces six literal pixels, 01 01 01 holds them as 0 1 0 1 0 1, one zero byte pads the three
  // to an even count, then 00 00 ends the line and 00 01 the picture. The length is given because
  // the data is full of zeros.
  const std::string data("\x02\x11\x02\x00\x01\x10\x01\x00\x00\x00"  // bottom row: 1 1 0 0 1 0
                         "\x00\x06\x01\x01\x01\x00\x00\x00\x00\x01",  // top row: 0 1 0 1 0 1
                         20);
  std::string file("BM");
  // Appends the low byte first, as BMP headers are stored. le(82, 4) adds 52 00 00 00 in
  // hexadecimal.
  const auto le = [&file](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>(v >> (8 * i)));
  };
  // File header 14, information header 40, two palette entries of 4 bytes and 20 bytes of runs: 82
  // in all.
  le(14 + 40 + 8 + static_cast<uint32_t>(data.size()), 4);
  le(0, 4);
  // Where the pixel data starts: 62, just after the palette. A change to the palette's size must
  // be made here, in the file size above and in the colour counts below.
  le(14 + 40 + 8, 4);
  // The information header begins here with its own size.
  le(40, 4);
  le(6, 4);
  // A positive height means the rows are stored from the bottom up, which is why the data starts
  // with the bottom row.
  le(2, 4);
  le(1, 2);
  le(4, 2);
  le(2, 4);  // four-bit runs
  le(static_cast<uint32_t>(data.size()), 4);
  le(0, 4);
  le(0, 4);
  le(2, 4);
  le(2, 4);
  // Index 0 is white and index 1 black, so a 1 in the runs is a black pixel. Each entry is blue,
  // green, red and an unused byte.
  file += std::string("\xFF\xFF\xFF\0\0\0\0\0", 8);  // white, black
  file += data;
  const std::string path = folder_.PathOf("runs.bmp");
  WriteFileBytes(path, file);
  BITMAPHANDLE b;
  // Depth 0 asks for the file's own depth, as the next line confirms.
  ASSERT_EQ(L_LoadBitmap(path.c_str(), &b, 0, 1), SUCCESS);
  EXPECT_EQ(b.BitsPerPixel, 4);
  const Grid g = GridOf(b);
  std::string rows;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) rows += g.At(x, y) == kBlack ? '#' : '.';
  // The top row comes first: ".#.#.#" from the literal run, then "##..#." from the encoded ones.
  // Rows left in file order would give the two halves swapped.
  EXPECT_EQ(rows, ".#.#.###..#.");
  L_FreeBitmap(&b);
}

// Files the kit can name but has no picture to load from. Their bytes stand in the table, so no
// peer is needed.
struct RefusedCase {
  const char* label;
  const char* file;
  std::string bytes;
  int format;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

// The smallest version 2 picture that opens and ends without drawing: 512 zero bytes of file
// header, then 18 bytes holding the size, a 16 by 16 frame and three opcodes.
std::string PictWithoutBitmap() {
  std::string p(512, '\0');
  p += std::string("\x00\x0E\x00\x00\x00\x00\x00\x10\x00\x10", 10);  // size, frame
  p += std::string("\x00\x11\x02\xFF\x00\x00\x00\xFF", 8);           // version, nop, end
  return p;
}

// The binary rows give their lengths because of the zeros inside. The fax program's row is plain
// text with no signature, so its format can only come from the .fxs extension.
const RefusedCase kRefused[] = {
    {"eps", "a.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nnewpath 0 0 moveto 10 10 lineto stroke\n",
     FILE_EPS},
    {"wmf_placeable", "a.wmf", std::string("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x10\0\x10\0\x60\0\0\0\0\0\0\0", 22), FILE_WMF},
    {"wmf_plain", "a.wmf", std::string("\x01\x00\x09\x00\x00\x03\x20\x00\x00\x00\x01\x00\x05\x00\x00\x00\x00\x00", 18),
     FILE_WMF},
    {"fax_program_page", "a.fxs", "some bytes of the fax program", FILE_FXS},
    {"pict_without_bitmap", "a.pct", PictWithoutBitmap(), FILE_PICT},
};

class Refused : public ::testing::TestWithParam<RefusedCase> {
 protected:
  ScratchDir folder_{"zt_kit_refused"};
};

// Two separate answers are checked: the information call succeeds and names the format, while the
// load of the same file fails. A caller can therefore tell the user what the file is.
TEST_P(Refused, IsKnownAndNotLoaded) {
  const RefusedCase& c = GetParam();
  const std::string path = folder_.PathOf(c.file);
  WriteFileBytes(path, c.bytes);
  FILEINFO info;
  ASSERT_EQ(L_FileInfo(path.c_str(), &info), SUCCESS);
  EXPECT_EQ(info.Format, c.format);
  BITMAPHANDLE b;
  // A marker, so that the zero below proves the refused load cleared the handle.
  b.Width = 99;
  // The exact code matters: a known format without a loadable picture gives the same error as an
  // unknown one.
  EXPECT_EQ(L_LoadBitmap(path.c_str(), &b, info.BitsPerPixel, 1), ERROR_FILE_FORMAT);
  EXPECT_EQ(b.Width, 0);
  EXPECT_EQ(b.Data, nullptr);
  EXPECT_EQ(b.Flags & BITMAP_ALLOCATED, 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, Refused, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.label); });

// Targa goes by its extension, but the extension alone must not be enough. The text is 33 bytes,
// longer than Targa's 18-byte header, so the header can be read in full and the refusal does not
// rest on a short file.
TEST_F(ImportFiles, ATargaNameOnOtherBytesIsRefused) {
  const std::string path = folder_.PathOf("not.tga");
  WriteFileBytes(path, "This is a letter, not a picture.\n");
  FILEINFO info;
  EXPECT_EQ(L_FileInfo(path.c_str(), &info), ERROR_FILE_FORMAT);
  BITMAPHANDLE b;
  EXPECT_EQ(L_LoadBitmap(path.c_str(), &b, 0, 1), ERROR_FILE_FORMAT);
}

// A missing file has its own code, apart from ERROR_FILE_FORMAT, and both calls must report it
// alike. The depth asked for plays no part, as there is no file to read.
TEST_F(ImportFiles, AMissingFileCannotBeOpened) {
  FILEINFO info;
  EXPECT_EQ(L_FileInfo(folder_.PathOf("missing.bmp").c_str(), &info), ERROR_FILE_OPEN);
  BITMAPHANDLE b;
  EXPECT_EQ(L_LoadBitmap(folder_.PathOf("missing.bmp").c_str(), &b, 1, 1), ERROR_FILE_OPEN);
}

}  // namespace
}  // namespace zt::imaging::testing
