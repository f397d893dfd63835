// The TIFF page reader on pages made by ImageMagick, libtiff's tools and
// our own builder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/bitmap/tiff_reader.h"
#include "tests/common/bitmap/tiff_fixture.h"

namespace {

// A 3 by 5 cell pattern plus a solid bar at x 21 to 24, so pages hold both short and tall black
// runs.
bool Letterish(int x, int y) { return (x / 3 + y / 5) % 4 == 0 || (x > 20 && x < 25); }
// Stripes four pixels wide, 37 apart, that move one pixel left on each row: row 0 is black at x 0
// to 3 and 37 to 40, row 1 at 0 to 2 and 36 to 39. A page shifted by one row or column no longer
// matches.
bool Diagonal(int x, int y) { return (x + y) % 37 < 4; }
bool Boxes(int x, int y) { return (x / 40 + y / 10) % 2 == 1; }

// The result of one ReadPage call. It owns the bitmap and frees it when it goes out of scope, also
// after a failed assertion; a copy would free the same bitmap twice, so it is handed on by
// reference.
struct Read {
  Bitmap* bitmap = nullptr;
  int error = 0;
  // Goes in as the page asked for and comes back as the number the reader reports, which can
  // differ.
  int32_t page = 0;
  std::string said;  // standard error
  ~Read() { bm_FreeBitmap(bitmap); }
};

// Reads one page and records everything a caller could notice: bitmap, error code, page number and
// what was written to standard error. No text buffers are passed, which the reader accepts with a
// size of 0.
void ReadPage(const std::string& path, int32_t page, Read& r) {
  r.page = page;
  testing::internal::CaptureStderr();
  // The reader has to set the code itself, on success too: a call that left bm_errno alone would
  // show up as -1 instead of 0.
  bm_errno = -1;
  r.bitmap = bm_CreateBitmapFromTiffEx(path.c_str(), &r.page, nullptr, nullptr, nullptr, nullptr, 0);
  r.error = bm_errno;
  r.said = testing::internal::GetCapturedStderr();
}

// Entry i is the image of page i + 1 in the file that ThreePages makes.
const PixelFn kThreePatterns[] = {Letterish, Diagonal, Boxes};

class TiffReader : public TiffFiles {
 protected:
  // Three G4 pages of kThreePatterns; the second is numbered 5.
  std::string ThreePages() {
    // tiffcp takes its sources first and the target last, so the page files are added in page
    // order before the joined name.
    std::vector<std::string> args = {"tiffcp"};
    for (int i = 0; i < 3; ++i)
      args.push_back(Convert(Pbm("p" + std::to_string(i) + ".pbm", 1728, 30, kThreePatterns[i]),
                             {"-compress", "Group4"}, "p" + std::to_string(i) + ".tif"));
    const std::string joined = WorkFile("three.tif");
    args.push_back(joined);
    Tool(args);
    // tiffcp numbers the pages 0, 1, 2; the second one is renumbered 5.
    Tool({"tiffset", "-d", "1", "-s", "297", "5", "3", joined});
    // The first page gets a vertical resolution of 196, one of the values at which rows are not
    // doubled, so its height stays 30.
    Tool({"tiffset", "-d", "0", "-s", "283", "196", joined});
    return joined;
  }
};

// The same picture is stored four ways, once with its samples inverted by min-is-black. The black
// pixels expected are the same each time, so the reader has to undo both the compression and the
// polarity.
TEST_F(TiffReader, BilevelPagesInEitherPolarityAndCompression) {
  const std::string pbm = Pbm("page.pbm", 300, 40, Letterish);
  const std::vector<std::vector<std::string>> options = {
      {"-compress", "Group4"},
      {"-compress", "None"},
      {"-compress", "Fax"},
      {"-compress", "None", "-define", "tiff:photometric=min-is-black"},
  };
  for (const auto& o : options) {
    std::string tif = Convert(pbm, o, "page.tif");
    Bitmap* b = bm_CreateBitmapFromTiff(tif.c_str());
    EXPECT_EQ(bm_errno, 0);
    ExpectPixels(b, 300, 40, Letterish);
    // ExpectPixels walks just the rows the bitmap has, so a page cut short would pass it; the
    // height needs its own check. The null test is needed because a fatal assertion inside the
    // helper returns from the helper alone.
    if (b != nullptr) {
      EXPECT_EQ(b->height, 40) << o[1];
    }
    bm_FreeBitmap(b);
  }
}

// A fax page at 98 lines per inch has half the vertical density of one at 196, so each of its rows
// must come out twice to keep the proportions.
TEST_F(TiffReader, LowResolutionFaxIsDoubledInHeight) {
  const std::string pbm = Pbm("fax.pbm", 1728, 20, Diagonal);
  const std::string g3 = WorkFile("fax.g3");
  Tool({"convert", pbm, "fax:" + g3});
  struct Case {
    const char* lines;
    bool doubled;
  };
  for (const Case& c : {Case{"98", true}, Case{"196", false}}) {
    const std::string tif = WorkFile(std::string("fax_") + c.lines + ".tif");
    Tool({"fax2tiff", "-M", "-R", c.lines, "-o", tif, g3});
    Bitmap* b = bm_CreateBitmapFromTiff(tif.c_str());
    ASSERT_NE(b, nullptr) << c.lines;
    const int factor = c.doubled ? 2 : 1;
    // An odd height would mean that some row was not doubled, and the division below would hide
    // it.
    ASSERT_EQ(b->height % factor, 0);
    const int rows = b->height / factor;
    // The fax route may append rows to the 20 drawn ones. They are allowed, but the loop below
    // wants them white, because rows from 20 on count as not black.
    EXPECT_GE(rows, 20);
    int wrong = 0;
    // Bitmap row y shows source row y / factor: with doubling, rows 0 and 1 both show row 0, and
    // rows 38 and 39 show row 19.
    for (int y = 0; y < b->height; ++y)
      for (int x = 0; x < 1728; ++x)
        wrong += (bm_GetPixel(b, x, y) != 0) != (y / factor < 20 && Diagonal(x, y / factor));
    EXPECT_EQ(wrong, 0) << c.lines;
    bm_FreeBitmap(b);
  }
}

// The neighbours 99, 196 and 200 pin down that doubling hangs on two exact values and not on a
// range such as "100 or less".
TEST_F(TiffReader, DoublesAtNinetyEightAndAHundredLinesOnly) {
  struct Case {
    uint32_t lines;
    int32_t height;
  };
  for (const Case& c : {Case{98, 2200}, Case{100, 2200}, Case{99, 1100}, Case{196, 1100}, Case{200, 1100}}) {
    TiffPageSpec p = TiffPageSpec::Bilevel(64, 1100);
    // A row of 64 pixels takes 8 bytes. Each row gets a single black pixel, in byte y % 8: row 10
    // has 0x40 in byte 82. Neighbouring rows therefore differ, and a doubling that is off by one
    // row cannot pass.
    for (size_t y = 0; y < 1100; ++y) p.data[y * 8 + y % 8] = static_cast<uint8_t>(0x80 >> (y % 3));
    p.yResolution = c.lines;
    const std::string path = Built("res.tif", {p});
    Bitmap* b = bm_CreateBitmapFromTiff(path.c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->height, c.height) << c.lines;
    if (c.height == 2200) {
      // Rows 2k and 2k + 1 must be equal over all 8 bytes, so 0 pairs with 1 and 2198 with 2199.
      for (int k = 0; k < 1100; ++k)
        ASSERT_EQ(std::memcmp(bm_RowOf(b, 2 * k), bm_RowOf(b, 2 * k + 1), 8), 0) << "row pair " << k;
    }
    bm_FreeBitmap(b);
  }
}

// Pages are asked for by their place in the file, counted from 1, while the number reported comes
// from the page's tag.
TEST_F(TiffReader, ThreePageFileReadPageByPage) {
  const PixelFn* patterns = kThreePatterns;
  const std::string joined = ThreePages();

  for (int page = 1; page <= 3; ++page) {
    Read r;
    ReadPage(joined, page, r);
    EXPECT_EQ(r.error, 0);
    ExpectPixels(r.bitmap, 1728, 30, patterns[page - 1]);
    // The tag counts from 0 and the reader reports one more: the second page, tagged 5, gives 6,
    // and the third, tagged 2, gives 3.
    EXPECT_EQ(r.page, page == 2 ? 6 : page) << "page " << page;
  }
  // Asking for a page after the last is an error with its own code, which lets a caller loop until
  // it sees it.
  Read past;
  ReadPage(joined, 4, past);
  EXPECT_EQ(past.bitmap, nullptr);
  EXPECT_EQ(past.error, kBmErrNoPage);
}

// Read in order from one open file, the pages are those read by number.
TEST_F(TiffReader, ThreePageFileReadInOrder) {
  const std::string joined = ThreePages();
  TiffPages* pages = bm_OpenTiffPages(joined.c_str());
  ASSERT_NE(pages, nullptr);
  for (int page = 1; page <= 3; ++page) {
    // Zero is a number none of the three pages has, so the check below proves that the reader
    // wrote the value.
    int32_t number = 0;
    testing::internal::CaptureStderr();
    Bitmap* bitmap = bm_ReadNextTiffPage(pages, &number);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bm_errno, 0);
    ExpectPixels(bitmap, 1728, 30, kThreePatterns[page - 1]);
    EXPECT_EQ(number, page == 2 ? 6 : page) << "page " << page;
    bm_FreeBitmap(bitmap);
  }
  // The end is lasting: a second call past the last page gives the same answer as the first. It
  // also shows that the number pointer may be null here.
  for (int again = 0; again < 2; ++again) {
    bm_errno = -1;
    EXPECT_EQ(bm_ReadNextTiffPage(pages, nullptr), nullptr);
    EXPECT_EQ(bm_errno, kBmErrNoPage);
  }
  bm_CloseTiffPages(pages);

  // Failures of the sequential calls: an absent file gives the system's code, reading from null
  // pages gives EINVAL, and closing null must be harmless, since a caller may close after a failed
  // open.
  bm_errno = -1;
  EXPECT_EQ(bm_OpenTiffPages(WorkFile("absent.tif").c_str()), nullptr);
  EXPECT_EQ(bm_errno, ENOENT);
  EXPECT_EQ(bm_ReadNextTiffPage(nullptr, nullptr), nullptr);
  EXPECT_EQ(bm_errno, EINVAL);
  bm_CloseTiffPages(nullptr);
}

// The built pages carry neither tag. When a page is selected by number, both gaps are reported on
// standard error, page number first, and the caller's number stays as it was.
TEST_F(TiffReader, MissingPageNumberAndResolutionAreReportedForSelectedPages) {
  const std::string path = Built("bare.tif", {TiffPageSpec::Bilevel(16, 2), TiffPageSpec::Bilevel(16, 2)});
  Read selected;
  ReadPage(path, 2, selected);
  ASSERT_NE(selected.bitmap, nullptr);
  EXPECT_EQ(selected.page, 2) << "page number changed without a tag";
  EXPECT_EQ(selected.said, "can not find pagenumber\ncan not find yresolution\n");
  // With page 0 nothing was selected by number, so the same gaps in the same file must go
  // unmentioned.
  Read first;
  ReadPage(path, 0, first);
  ASSERT_NE(first.bitmap, nullptr);
  EXPECT_EQ(first.said, "");
}

// Four different texts go into four tags, so a mix-up between the output buffers shows.
TEST_F(TiffReader, CopiesTheTextTagsCutToTheBuffer) {
  const std::string tif = Convert(Pbm("tags.pbm", 16, 4, Boxes), {"-compress", "None"}, "tags.tif");
  Tool({"tiffset", "-s", "315", "Anna Artist", tif});
  Tool({"tiffset", "-s", "269", "Document 42", tif});
  Tool({"tiffset", "-s", "316", "faxhost", tif});
  Tool({"tiffset", "-s", "270", "A description", tif});
  struct Case {
    // The size counts the terminating null: a size of 5 leaves room for four characters, and "Anna
    // Artist" becomes "Anna".
    int32_t size;
    const char *artist, *document, *host, *description;
  };
  for (const Case& c : {Case{64, "Anna Artist", "Document 42", "faxhost", "A description"},
                        Case{5, "Anna", "Docu", "faxh", "A de"}}) {
    // The buffers start as "x", so one that the reader never fills fails the comparison. They hold
    // 64 bytes, the largest size passed.
    char artist[64] = "x", document[64] = "x", host[64] = "x", description[64] = "x";
    int32_t page = 1;
    testing::internal::CaptureStderr();
    // The text buffers go in the order document, artist, host, description, which is not the order
    // of the fields in Case.
    Bitmap* b = bm_CreateBitmapFromTiffEx(tif.c_str(), &page, document, artist, host, description, c.size);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(artist, c.artist);
    EXPECT_STREQ(document, c.document);
    EXPECT_STREQ(host, c.host);
    EXPECT_STREQ(description, c.description);
    bm_FreeBitmap(b);
  }
}

// The same six samples are read twice with opposite meaning, which checks the dithering and the
// polarity step apart from each other.
TEST_F(TiffReader, DithersGreyAsSpecifiedByErrorDiffusion) {
  // Worked by hand, threshold 128: row 0 = on, off, off; row 1 = off, on, off.
  const int values[2][3] = {{200, 100, 50}, {30, 160, 90}};
  const std::string pgm = Pnm("tiny.pgm", 3, 2, 1, [&](int x, int y, int) { return values[y][x]; });
  const std::string minIsBlack = Convert(pgm, {"-depth", "8", "-compress", "None"}, "tiny.tif");
  Bitmap* b = bm_CreateBitmapFromTiff(minIsBlack.c_str());
  ASSERT_NE(b, nullptr);
  // On pixels are white on a min-is-black page.
  ExpectPixels(b, 3, 2, [](int x, int y) { return y == 0 ? x != 0 : x != 1; });
  bm_FreeBitmap(b);

  // The same samples read as min-is-white: on pixels are black.
  Tool({"tiffset", "-s", "262", "0", minIsBlack});
  // Tag 262 alone was changed and the samples were not, so black and white swap: row 0 is now
  // black at x 0 alone and row 1 at x 1 alone.
  b = bm_CreateBitmapFromTiff(minIsBlack.c_str());
  ExpectPixels(b, 3, 2, [](int x, int y) { return y == 0 ? x == 0 : x == 1; });
  bm_FreeBitmap(b);
}

// Single-pixel pages have no neighbours to pass an error on, so the result shows the bare
// threshold.
TEST_F(TiffReader, ColourPagesUseTheLowerThreshold) {
  // Luminance 100 is on (white) against 80, off (black) against 128.
  const std::string ppm = Pnm("grey100.ppm", 1, 1, 3, [](int, int, int) { return 100; });
  // The three channels are equal, so TrueColor is asked for explicitly to have the page written as
  // RGB and not as grey.
  Bitmap* rgb = bm_CreateBitmapFromTiff(Convert(ppm, {"-depth", "8", "-type", "TrueColor", "-compress", "None"},
                                                "rgb.tif").c_str());
  ExpectPixels(rgb, 1, 1, [](int, int) { return false; });
  bm_FreeBitmap(rgb);
  const std::string pgm = Pnm("grey100.pgm", 1, 1, 1, [](int, int, int) { return 100; });
  Bitmap* grey = bm_CreateBitmapFromTiff(Convert(pgm, {"-depth", "8", "-compress", "None"}, "grey.tif").c_str());
  ExpectPixels(grey, 1, 1, [](int, int) { return true; });
  bm_FreeBitmap(grey);
}

// One way to store a shade: the channels of the source image and the convert options that lead to
// the wanted colour model.
struct ShadeCase {
  const char* name;
  int channels;
  std::vector<std::string> options;
};

// Googletest finds this overload by its name and prints the case as its short name in failure
// messages.
void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }

class DitheredShades : public TiffFiles, public testing::WithParamInterface<ShadeCase> {};

// Whatever the colour model, a flat shade comes out with about its share of
// black, and pure white and black stay pure.
TEST_P(DitheredShades, KeepTheirDarkness) {
  const ShadeCase& c = GetParam();
  for (int level : {0, 64, 128, 192, 255}) {
    // A few more colours in the corner make the palette a 4-bit one.
    const std::string source = Pnm("shade.pnm", 64, 64, c.channels, [&](int x, int y, int) {
      // Row 0 starts with 20, 60, 100, 140, 180 and 220. With the level that makes seven colours,
      // too many for 2 bits and few enough for 4; six pixels of 4096 hardly move the share of
      // black.
      return (y == 0 && x < 6) ? 20 + 40 * x : level;
    });
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"-compress", "None"});
    Bitmap* b = bm_CreateBitmapFromTiff(Convert(source, options, "shade.tif").c_str());
    ASSERT_NE(b, nullptr) << level;
    EXPECT_EQ(b->width, 64);
    EXPECT_EQ(b->height, 64);
    const double black = Black(b) / 4096.0;
    // Level 64 should be 1 - 64 / 255, about 0.75 black. The tolerance of 0.08 is about 327
    // pixels, room for the error still in flight at the page edges.
    const double expected = 1.0 - level / 255.0;
    EXPECT_NEAR(black, expected, 0.08) << "level " << level;
    bm_FreeBitmap(b);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, DitheredShades,
    testing::Values(ShadeCase{"Grey8", 1, {"-depth", "8"}}, ShadeCase{"Grey4", 1, {"-depth", "4"}},
                    ShadeCase{"Rgb8", 3, {"-depth", "8", "-type", "TrueColor"}},
                    ShadeCase{"Palette4", 3, {"-depth", "8", "-type", "Palette"}}),
    [](const testing::TestParamInfo<ShadeCase>& info) { return std::string(info.param.name); });

// Dithering carries no error into a page that has none to carry: flat white
// and flat black 8-bit pages come out pure.
TEST_F(TiffReader, FlatWhiteAndBlackPagesStayPure) {
  // Two-level pages are checked by exact count, here 1000 or 0, because even one stray pixel would
  // mean that an error had built up.
  const ShadeCase models[] = {{"Grey4", 1, {"-depth", "4"}},
                              {"Grey8", 1, {"-depth", "8"}},
                              {"Rgb8", 3, {"-depth", "8", "-type", "TrueColor"}}};
  for (const ShadeCase& c : models)
    for (int level : {255, 0}) {
      const std::string source = Pnm("flat.pnm", 50, 20, c.channels, [&](int, int, int) { return level; });
      std::vector<std::string> options = c.options;
      options.insert(options.end(), {"-compress", "None"});
      Bitmap* b = bm_CreateBitmapFromTiff(Convert(source, options, "flat.tif").c_str());
      ASSERT_NE(b, nullptr) << c.name << " " << level;
      EXPECT_EQ(Black(b), level == 0 ? 50 * 20 : 0) << c.name << " " << level;
      bm_FreeBitmap(b);
    }
}

TEST_F(TiffReader, EightBitPaletteGoesThroughItsGreyTable) {
  // 64 colours make an 8-bit palette; a grey ramp across the page.
  const std::string ppm = Pnm("ramp.ppm", 64, 32, 3, [](int x, int, int channel) {
    // Blue is one lower than red and green, so no colour is a pure grey and the image stays a
    // palette one. Column 0 is (1, 1, 0) and column 63 is (253, 253, 252).
    return channel == 2 ? x * 4 : x * 4 + 1;
  });
  const std::string tif = Convert(ppm, {"-type", "Palette", "-compress", "None"}, "ramp.tif");
  Bitmap* b = bm_CreateBitmapFromTiff(tif.c_str());
  ASSERT_NE(b, nullptr);
  int leftBlack = 0, rightBlack = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 16; ++x) {
      // Compares the 16 darkest columns with the 16 lightest, 512 pixels each. Their mean shades
      // are near 31 and 223, so about 450 and 64 black pixels are due, which the limits of 400 and
      // 100 leave room for.
      leftBlack += bm_GetPixel(b, x, y) != 0;
      rightBlack += bm_GetPixel(b, 48 + x, y) != 0;
    }
  EXPECT_GT(leftBlack, 400);
  EXPECT_LT(rightBlack, 100);
  bm_FreeBitmap(b);
}

struct RefusedCase {
  const char* name;
  int channels;
  std::vector<std::string> options;
  // The value bm_errno must hold after the refusal.
  int error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedModels : public TiffFiles, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedModels, GiveTheirCode) {
  const RefusedCase& c = GetParam();
  // The largest sample is 7 * 30 + 3 + 2 = 215, so it fits a byte, and the channels differ, which
  // keeps colour sources from being taken for grey.
  const std::string source = Pnm("refused.pnm", 8, 4, c.channels, [](int x, int y, int ch) { return x * 30 + y + ch; });
  std::vector<std::string> options = c.options;
  options.insert(options.end(), {"-compress", "None"});
  Bitmap* b = bm_CreateBitmapFromTiff(Convert(source, options, "refused.tif").c_str());
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(bm_errno, c.error);
  // Does nothing when the page was refused as expected; otherwise it releases the bitmap, since
  // the checks above do not end the test.
  bm_FreeBitmap(b);
}

// A wrong depth gives the bits-per-sample code; a colour model or a plane layout the reader does
// not take gives the colour-model code.
INSTANTIATE_TEST_SUITE_P(
    Models, RefusedModels,
    testing::Values(RefusedCase{"TwoBitGrey", 1, {"-depth", "2"}, kBmErrBitsPerSample},
                    RefusedCase{"SixteenBitRgb", 3, {"-depth", "16", "-type", "TrueColor"}, kBmErrBitsPerSample},
                    RefusedCase{"Cmyk", 3, {"-depth", "8", "-colorspace", "CMYK"}, kBmErrColourModel},
                    RefusedCase{"PlanarRgb", 3, {"-depth", "8", "-type", "TrueColor", "-interlace", "Plane"},
                                kBmErrColourModel}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Pages our builder writes with exactly the tags a rule looks at; each is
// refused with the code of the first rule it breaks.
TEST_F(TiffReader, EachLayoutRuleRefusesWithItsCode) {
  // Makes a page of 4 by 2 zero samples whose data matches its tags, so that the layout alone is
  // at fault. Rows are rounded up to whole bytes: two 8-bit samples give 8 bytes a row and 16 in
  // all, one 1-bit sample gives 1 and 2.
  const auto page = [](uint16_t photometric, uint16_t bits, uint16_t samples, bool colorMap) {
    TiffPageSpec p;
    p.width = 4;
    p.height = 2;
    p.photometric = photometric;
    p.bits = bits;
    p.samples = samples;
    p.data.assign(size_t{(4u * bits * samples + 7) / 8} * 2, 0);
    // A TIFF colour map holds a red, a green and a blue table of 2^bits entries each, so 8 bits
    // need 768 values.
    if (colorMap) p.colorMap.assign(3u << bits, 0xFFFF);
    return p;
  };
  struct Case {
    const char* name;
    TiffPageSpec page;
    int error;
  };
  const Case cases[] = {
      {"grey of two samples", page(1, 8, 2, false), kBmErrColourModel},
      {"grey of 16 bits", page(1, 16, 1, false), kBmErrBitsPerSample},
      {"palette of one bit", page(3, 1, 1, true), kBmErrBitsPerSample},
      {"palette of two bits", page(3, 2, 1, true), kBmErrBitsPerSample},
      {"palette of three samples", page(3, 8, 3, true), kBmErrColourModel},
      {"RGB of one sample", page(2, 8, 1, false), kBmErrColourModel},
      {"YCbCr", page(6, 8, 3, false), kBmErrColourModel},
  };
  for (const Case& c : cases) {
    Read r;
    ReadPage(Built("layout.tif", {c.page}), 0, r);
    EXPECT_EQ(r.bitmap, nullptr) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    // Page 0 is read, so a refusal must show in the code alone and leave standard error empty.
    EXPECT_EQ(r.said, "") << c.name;
  }
}

TEST_F(TiffReader, LyingOrBrokenFilesFailCleanly) {
  // Claims a million by a million pixels, which at one bit each would take 125 GB, with data for a
  // single tiny row. The bitmap cannot be made, and that has its own code.
  TiffPageSpec huge = TiffPageSpec::Bilevel(8, 1);
  huge.width = 1000000;
  huge.height = 1000000;
  TiffPageSpec shortStrip = TiffPageSpec::Bilevel(64, 100);
  // At 8 bytes a row, 80 bytes run out after row 9. The rows already read must not be returned as
  // a shorter page.
  shortStrip.data.resize(80);  // ten rows of a hundred
  // The data keeps its bilevel size, too small for these tags, yet the expected code is that of
  // the colour model and not that of a failed row.
  TiffPageSpec rgbPairs = TiffPageSpec::Bilevel(4, 4);
  rgbPairs.photometric = 2;
  rgbPairs.samples = 2;
  rgbPairs.bits = 8;
  struct Case {
    const char* name;
    TiffPageSpec page;
    int error;
  };
  for (const Case& c : {Case{"huge", huge, kBmErrNoBitmap}, Case{"short strip", shortStrip, kBmErrScanline},
                        Case{"two-sample RGB", rgbPairs, kBmErrColourModel}}) {
    Read r;
    ReadPage(Built("broken.tif", {c.page}), 0, r);
    EXPECT_EQ(r.bitmap, nullptr) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
  }
}

// The caller gets the code of the failed open, so an absent file can be told from a broken one.
TEST_F(TiffReader, MissingFileGivesTheSystemError) {
  Read r;
  ReadPage(WorkFile("absent.tif"), 0, r);
  EXPECT_EQ(r.bitmap, nullptr);
  EXPECT_EQ(r.error, ENOENT);
}

}  // namespace
