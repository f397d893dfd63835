// The print library over real RPC, with the spooler program running the
// print processor: documents printed by the stand-in shell and driver
// reach the server page by page.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "platform/base/kernel_objects.h"
#include "platform/com/ansi.h"
#include "platform/spool/spool_client.h"
#include "tests/print/ghostscript_pages.h"
#include "tests/print/print_path_fixture.h"
#include "tests/print/spooler_program_fixture.h"
#include "tests/server/test_server.h"

namespace {

using PrintLibraryTest = SpoolerProgramTest;

// The differing pixels ImageMagick's compare counts between two images.
std::string DifferingPixels(const std::string& a, const std::string& b) {
  return RunTool({"compare", "-metric", "AE", a, b, "null:"}).output;
}

// Each showpage ends a page, which makes three. Page two selects no font of its own: showpage
// leaves the Helvetica set for page one in place.
const char kThreePages[] =
    "%!PS\n"
    "/Helvetica findfont 60 scalefont setfont\n"
    "72 700 moveto (Page one) show 8 setlinewidth 80 80 moveto 500 400 lineto stroke showpage\n"
    "72 600 moveto (Page two) show 200 300 120 0 360 arc fill showpage\n"
    "/Times-Roman findfont 24 scalefont setfont\n"
    "40 760 moveto (The third page, in small print, at the top.) show 300 40 100 100 rectfill showpage\n";

TEST_F(PrintLibraryTest, APostScriptDocumentReachesTheServerAsGhostscriptRenderedIt) {
  const std::string ps = Write("three.ps", kThreePages);
  std::string pbm;
  ASSERT_TRUE(GhostscriptPages(ps, &pbm));
  std::vector<ztdriver::PbmPage> rendered;
  std::string error;
  ASSERT_TRUE(ztdriver::ReadPbmPages(pbm, &rendered, &error)) << error;
  ASSERT_EQ(rendered.size(), 3u);

  int32_t counter = 0;
  // The counter is the last page number used: it goes in as 0, the pages are stored as 1 to 3, and
  // it comes back as 3.
  ASSERT_EQ(Print(ps, 1, &counter), S_OK);
  EXPECT_EQ(counter, 3);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  for (short page = 1; page <= 3; ++page) {
    ASSERT_TRUE(stored.count({page, 0})) << page;
    std::vector<uint8_t> bytes = stored.at({page, 0});
    // The record only points into bytes, so that copy has to outlive the decompression. Comparing
    // the decompressed image tests pixels rather than the compressor's exact output.
    CompBitmap record{static_cast<int32_t>(bytes.size()), bytes.data()};
    Bitmap* got = bm_CreateBitmapFromCompBitmap(&record);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width, 1728);
    EXPECT_EQ(got->height, 2338);
    const std::vector<uint8_t> placed = PlacedPage(rendered[static_cast<size_t>(page - 1)]);
    const std::string got_file = Write("got" + std::to_string(page) + ".pbm", BitmapPbm(got));
    const std::string want_file =
        Write("want" + std::to_string(page) + ".pbm", BitmapPbm(reinterpret_cast<const Bitmap*>(placed.data())));
    EXPECT_EQ(DifferingPixels(got_file, want_file), "0") << "page " << page;
    bm_FreeBitmap(got);
  }
}

TEST_F(PrintLibraryTest, AWhiteFirstPageIsSkipped) {
  const auto marked = MarkedPage(1688, 100, {{50, 3}});
  const std::string file = Write("white.pbm", PbmBytes({MarkedPage(1688, 100, {}), marked}));
  int32_t counter = 0;
  ASSERT_EQ(Print(file, 1, &counter), S_OK);
  EXPECT_EQ(counter, 1);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.at({1, 0}), Compressed(PlacedPage(marked))) << "the second page became page 1";
}

struct OnePageCase {
  const char* name;
  std::vector<ztdriver::PbmPage> pages;
  // The expected counter, which starts at 0 and so is also the number of pages stored: 1 or 0.
  int32_t counter;
};

void PrintTo(const OnePageCase& c, std::ostream* os) { *os << c.name; }

class OnePageKinds : public PrintLibraryTest, public testing::WithParamInterface<OnePageCase> {};

// Kind 3 takes the first page only; a white one leaves nothing.
TEST_P(OnePageKinds, TakeTheFirstPage) {
  const std::string file = Write("one.pbm", PbmBytes(GetParam().pages));
  int32_t counter = 0;
  ASSERT_EQ(Print(file, 3, &counter), S_OK);
  EXPECT_EQ(counter, GetParam().counter);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), static_cast<size_t>(GetParam().counter));
  // With nothing stored, at() would throw.
  if (GetParam().counter) {
    EXPECT_EQ(stored.at({1, 0}), Compressed(PlacedPage(GetParam().pages[0])));
  }
}

// The two pages carry their mark in different places, so storing the second instead of the first
// would fail the comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnePageKinds,
    testing::Values(OnePageCase{"TwoPages", {MarkedPage(1688, 60, {{1, 1}}), MarkedPage(1688, 60, {{2, 2}})}, 1},
                    OnePageCase{"OnlyPageWhite", {MarkedPage(1688, 60, {})}, 0}),
    [](const testing::TestParamInfo<OnePageCase>& info) { return info.param.name; });

struct TextCase {
  const char* name;
  int16_t kind;
  std::string text;
  short format;  // 0: nothing stored
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class Texts : public PrintLibraryTest, public testing::WithParamInterface<TextCase> {};

TEST_P(Texts, GoUpAsOneBlockOfTheirFormat) {
  const std::string file = Write("telex.txt", GetParam().text);
  // Starting at 4 shows that the number comes from the caller: a text is stored as page 5, while
  // an empty one leaves the counter alone, still returns S_OK and makes no upload call.
  int32_t counter = 4;
  ASSERT_EQ(Print(file, GetParam().kind, &counter), S_OK);
  const auto stored = Stored();
  if (!GetParam().format) {
    EXPECT_EQ(counter, 4);
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(Calls("alpha", 60), 0);
    return;
  }
  EXPECT_EQ(counter, 5);
  ASSERT_EQ(stored.size(), 1u);
  // The key pairs the page number with the format, so kind 2 has to arrive under format 6 and kind
  // 6 under format 16.
  const auto& bytes = stored.at({5, GetParam().format});
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), GetParam().text) << "unchanged, line feeds and all";
}

INSTANTIATE_TEST_SUITE_P(Cases, Texts,
                         testing::Values(TextCase{"KindTwo", 2, "TELEX LINE ONE\nLINE TWO\n", 6},
                                         TextCase{"KindSix", 6, "short message", 16},
                                         TextCase{"Empty", 2, "", 0}),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST_F(PrintLibraryTest, ARefusedBlockFailsTheDocumentAndKeepsEarlierPages) {
  const auto first = MarkedPage(1688, 40, {{3, 3}});
  const std::string file = Write("two.pbm", PbmBytes({first, MarkedPage(1688, 40, {{4, 4}})}));
  // Lets one call through and refuses the next. This works as a page boundary because each nearly
  // white page fits in a single block, so the second call belongs to the second page.
  server().SetFault("alpha", 60, zttest::Fault::Refuse(0).After(1));
  int32_t counter = 0;
  EXPECT_EQ(Print(file, 1, &counter), E_FAIL);
  EXPECT_EQ(counter, 1);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.at({1, 0}), Compressed(PlacedPage(first)));
}

// A page whose compressed form is 61 blocks of 8192 bytes long: random
// rows on top of a white page, as many as it takes.
ztdriver::PbmPage PageOf61Blocks(std::vector<uint8_t>* compressed) {
  // The fixed seed gives the same noise on every run, as the standard defines this generator's
  // sequence.
  std::mt19937 random(56);
  ztdriver::PbmPage noise = MarkedPage(1688, 2338, {});
  for (uint8_t& b : noise.rows) b = static_cast<uint8_t>(random());
  // Binary search for the fewest noise rows whose compressed page exceeds 60 * 8192 = 491520
  // bytes, relying on the size growing with the rows. The first probe is mid = 1169: if it fits,
  // low becomes 1170, otherwise high becomes 1169 and stays a candidate.
  int low = 1, high = 2338;
  while (low < high) {
    const int mid = (low + high) / 2;
    ztdriver::PbmPage page = MarkedPage(1688, 2338, {});
    // A row of 1688 pixels takes 1688 / 8 = 211 bytes.
    std::copy_n(noise.rows.begin(), 211 * mid, page.rows.begin());
    if (Compressed(PlacedPage(page)).size() <= 60 * 8192)
      low = mid + 1;
    else
      high = mid;
  }
  // Built again because the last probe may have used another row count than the one the search
  // settled on.
  ztdriver::PbmPage page = MarkedPage(1688, 2338, {});
  std::copy_n(noise.rows.begin(), 211 * low, page.rows.begin());
  *compressed = Compressed(PlacedPage(page));
  return page;
}

TEST_F(PrintLibraryTest, ALargePageGoesUpInBlocksOfTheBlockSize) {
  std::vector<uint8_t> compressed;
  const ztdriver::PbmPage page = PageOf61Blocks(&compressed);
  // The search aims just past 60 blocks; both bounds are checked because the exact call count
  // below depends on them.
  ASSERT_GT(compressed.size(), 60u * 8192);
  ASSERT_LE(compressed.size(), 61u * 8192);
  const std::string file = Write("large.pbm", PbmBytes({page}));
  int32_t counter = 0;
  ASSERT_EQ(Print(file, 1, &counter), S_OK);
  // One call for each block, the last one possibly short: 491521 bytes would take 60 full blocks
  // and one of a single byte.
  EXPECT_EQ(Calls("alpha", 60), 61);
  EXPECT_EQ(Stored().at({1, 0}), compressed) << "byte for byte";
}

}  // namespace
