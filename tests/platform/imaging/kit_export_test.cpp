// The kit's writers against the Debian peers that read them (the cases and
// peers of kit_export_cases.h; the EPS grey thresholded at half). The kit
// reads its own files back as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/imaging/kit_export_cases.h"

namespace zt::imaging::testing {
namespace {

// Runs each of its tests once for every row of kExports, with a new fixture, and so a new folder_
// object, each time.
class Export : public ::testing::TestWithParam<ExportCase> {
 protected:
  // Uses EXPECT because gtest's fatal assertions need a function returning void. After a failed
  // save the test therefore goes on with a path whose file may be missing.
  std::string Save(BITMAPHANDLE& b) {
    const ExportCase& c = GetParam();
    const std::string path = folder_.PathOf(c.file);
    EXPECT_EQ(L_SaveBitmap(path.c_str(), &b, c.format, c.bits_per_pixel, 0), SUCCESS);
    return path;
  }

  ScratchDir folder_{"zt_kit_export"};
};

TEST_P(Export, APeerReadsThePageAsItShows) {
  const ExportCase& c = GetParam();
  const Grid page = PageGrid();
  BITMAPHANDLE b = PageOf(page);
  const std::string path = Save(b);
  if (*c.identified) {
    // Puts the size between name and depth to match the order asked of identify: "BMP3 1" becomes
    // "BMP3 203 97 1". The numbers are PageGrid's default size and must change with it.
    const std::string expected = std::string(c.identified).insert(std::string(c.identified).find(' '), " 203 97");
    EXPECT_EQ(ToolOutput({"identify", "-format", "%m %w %h %z", path}), expected);
  }
  if (*c.compression) {
    const std::string info = ToolOutput({"tiffinfo", path});
    EXPECT_NE(info.find(std::string("Compression Scheme: ") + c.compression + "\n"), std::string::npos) << info;
    // Both Group 3 cases report the same scheme, so only this line tells them apart. Comparing two
    // booleans also requires the line to be absent for the other TIFF cases.
    EXPECT_EQ(info.find("Group 3 Options: 2-d encoding") != std::string::npos, c.format == FILE_TIF_CCITT_G3_2D) << info;
  }
  // Differences gives -1 when the sizes differ, so 0 means equal size as well as equal pixels.
  EXPECT_EQ(Differences(DecodedByPeer(c, path, folder_.PathOf("decoded.pnm"), page), page), 0);
  L_FreeBitmap(&b);
}

TEST_P(Export, TheKitReadsItsOwnFileBack) {
  const ExportCase& c = GetParam();
  if (c.format == FILE_EPS) GTEST_SKIP() << "written, never read";
  const Grid page = PageGrid();
  BITMAPHANDLE b = PageOf(page);
  const std::string path = Save(b);
  FILEINFO info;
  ASSERT_EQ(L_FileInfo(path.c_str(), &info), SUCCESS);
  // The format must come back exactly, so each TIFF compression has to be recognised as its own
  // and not merely as a TIFF.
  EXPECT_EQ(info.Format, c.format);
  EXPECT_EQ(info.BitsPerPixel, c.bits_per_pixel);
  BITMAPHANDLE back;
  ASSERT_EQ(L_LoadBitmap(path.c_str(), &back, 1, 1), SUCCESS);
  // GridOf turns a bitmap loaded bottom-up upright first, so either row order passes if the
  // picture is right.
  EXPECT_EQ(Differences(GridOf(back), page), 0);
  L_FreeBitmap(&back);
  L_FreeBitmap(&b);
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Filters, Export, ::testing::ValuesIn(kExports),
                         [](const ::testing::TestParamInfo<ExportCase>& i) { return std::string(i.param.label); });

// For tests that run once rather than per format; they share only the scratch folder.
class ExportFiles : public ::testing::Test {
 protected:
  ScratchDir folder_{"zt_kit_export"};
};

TEST_F(ExportFiles, ABitmapWhosePaletteSaysZeroIsBlackIsWrittenAsItShows) {
  const Grid page = PageGrid();
  BITMAPHANDLE b = PageOf(page);
  // Inverting the bits and then naming index 0 black cancel out, so the bitmap still shows the
  // page. A writer that ignored the palette would give its negative.
  ASSERT_EQ(L_InvertBitmap(&b), SUCCESS);
  const PALETTEENTRY black_first[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  b.hPalette = kit::NewPalette(black_first, 2);
  b.Flags |= BITMAP_OWNS_PALETTE;
  const std::string path = folder_.PathOf("a.pbm.tif");
  ASSERT_EQ(L_SaveBitmap(path.c_str(), &b, FILE_TIF_CCITT_G4, 1, 0), SUCCESS);
  EXPECT_EQ(Differences(GridOfNetpbm(ToolOutput({"tifftopnm", path})), page), 0);
  L_FreeBitmap(&b);
}

TEST_F(ExportFiles, AColourBitmapIsWrittenInTheGreysOfItsColours) {
  const Grid colours = ColourGrid();
  BITMAPHANDLE b;
  ASSERT_EQ(L_InitBitmap(&b, colours.width, colours.height, 24), SUCCESS);
  ASSERT_EQ(L_AllocateBitmap(&b, 1), SUCCESS);
  for (int y = 0; y < colours.height; ++y) {
    for (int x = 0; x < colours.width; ++x) {
      const Colour c = colours.At(x, y);
      // Packs red into the high byte: the colour 200, 30, 30 is stored as 0xC81E1E.
      kit::Set(b, x, y, static_cast<unsigned>(c.red << 16 | c.green << 8 | c.blue));
    }
  }
  const std::string path = folder_.PathOf("a.tga");
  ASSERT_EQ(L_SaveBitmap(path.c_str(), &b, FILE_TGA, 8, 0), SUCCESS);
  const Grid grey = GridOfNetpbm(ToolOutput({"tgatoppm", path}));
  Grid expected = colours;
  for (Colour& c : expected.pixels) {
    // The expected grey comes from the kit's own luminance, so the comparison can demand equality
    // with no tolerance.
    const int level = L_Luminance(zt::ui::RGB(c.red, c.green, c.blue));
    c = Colour{level, level, level};
  }
  EXPECT_EQ(Differences(grey, expected), 0);
  L_FreeBitmap(&b);
}

TEST_F(ExportFiles, SavingOverAFileReplacesItWholeAndLeavesNothingBeside) {
  const std::string path = folder_.PathOf("page.pcx");
  // Much longer than the new file: the page is 26 bytes by 97 rows, 2522 bytes before coding. Old
  // bytes left behind would therefore show.
  WriteFileBytes(path, std::string(100000, 'x'));
  BITMAPHANDLE b = PageOf(PageGrid());
  // A refused save leaves the old file as it was.
  EXPECT_EQ(L_SaveBitmap(path.c_str(), &b, FILE_PCX, 8, 0), ERROR_INV_PARAMETER);
  EXPECT_EQ(ReadFileBytes(path), std::string(100000, 'x'));
  ASSERT_EQ(L_SaveBitmap(path.c_str(), &b, FILE_PCX, 1, 0), SUCCESS);
  EXPECT_EQ(Differences(GridOfNetpbm(ToolOutput({"pcxtoppm", path})), PageGrid()), 0);
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.path())) ++files;
  // The decoded picture is taken from the tool's output and never saved, so a second file here
  // could only be a leftover of saving.
  EXPECT_EQ(files, 1u);
  L_FreeBitmap(&b);
}

TEST_F(ExportFiles, OnlyTheFormatsDepthAndKnownFormatsAreWritten) {
  BITMAPHANDLE b = PageOf(PageGrid());
  const std::string path = folder_.PathOf("a.out");
  // Each refusal has its own code: a known format at a depth it is not written in is a bad
  // parameter, while a format that cannot be written is a format error.
  EXPECT_EQ(L_SaveBitmap(path.c_str(), &b, FILE_TGA, 1, 0), ERROR_INV_PARAMETER);
  EXPECT_EQ(L_SaveBitmap(path.c_str(), &b, FILE_BMP, 24, 0), ERROR_INV_PARAMETER);
  EXPECT_EQ(L_SaveBitmap(path.c_str(), &b, FILE_JFIF, 24, 0), ERROR_FILE_FORMAT);
  EXPECT_EQ(L_SaveBitmap(path.c_str(), &b, 54, 1, 0), ERROR_FILE_FORMAT);
  // The save does not create missing folders.
  EXPECT_EQ(L_SaveBitmap(folder_.PathOf("no/such/folder.bmp").c_str(), &b, FILE_BMP, 1, 0), ERROR_FILE_OPEN);
  // A handle never initialised with a size or given pixels must be refused, even with a valid
  // format and depth.
  BITMAPHANDLE empty;
  EXPECT_EQ(L_SaveBitmap(path.c_str(), &empty, FILE_BMP, 1, 0), ERROR_NO_BITMAP);
  L_FreeBitmap(&b);
}

}  // namespace
}  // namespace zt::imaging::testing
