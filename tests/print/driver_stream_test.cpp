// The stand-in driver: PBM pages as Ghostscript and ImageMagick write them,
// and the stream it makes of them.
#include "print/driver/driver_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/base/run_tool.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

using ztdriver::PbmPage;
using namespace std::string_literals;

// Checks both halves of the driver's work from tables of cases: ReadPbmPages turns raw PBM bytes
// into pages, and RasterStream turns pages into the printer stream. A PBM case lists the page
// sizes it expects, and an empty list means that the input must be refused with an error text. One
// further test reads a file written by ImageMagick, so that the reader is not judged by handmade
// input alone.
struct PbmCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<int, int>> sizes;  // width, height of each page; empty: refused
};

// GoogleTest finds this by its argument type and shows the case name in messages instead of the
// raw bytes.
void PrintTo(const PbmCase& c, std::ostream* os) { *os << c.name; }

class PbmPages : public testing::TestWithParam<PbmCase> {};

TEST_P(PbmPages, AreReadOrRefused) {
  std::vector<PbmPage> pages;
  std::string error;
  const bool read = ztdriver::ReadPbmPages(GetParam().bytes, &pages, &error);
  EXPECT_EQ(read, !GetParam().sizes.empty()) << error;
  std::vector<std::pair<int, int>> sizes;
  for (const PbmPage& page : pages) sizes.emplace_back(page.width, page.height);
  if (read) {
    EXPECT_EQ(sizes, GetParam().sizes);
  } else {
    EXPECT_FALSE(error.empty());
  }
}

// Gives n zero bytes, which are white pixels in PBM. A row takes (width + 7) / 8 bytes, so 9 by 3
// pixels need 2 * 3 = 6, and a row of 1688 pixels needs 211.
std::string Rows(size_t n) { return std::string(n, '\0'); }

// TooWide and TooTall carry all their rows, so it is the size that gets them refused. CutShort has
// 3 of its 4 bytes. HugeNumber does not fit 32 bits, and must be refused rather than wrap round to
// a small width.
INSTANTIATE_TEST_SUITE_P(
    Cases, PbmPages,
    testing::Values(
        PbmCase{"One", "P4\n16 2\n" + Rows(4), {{16, 2}}},
        PbmCase{"CommentsInTheHeader", "P4\n# by a program\n9 # wide\n3\n" + Rows(6), {{9, 3}}},
        PbmCase{"SeveralPages", "P4\n8 1\n" + Rows(1) + "P4\n8 2\n" + Rows(2) + "\n", {{8, 1}, {8, 2}}},
        PbmCase{"WidestPage", "P4 1688 1\n" + Rows(211), {{1688, 1}}},
        PbmCase{"TooWide", "P4 1689 1\n" + Rows(212), {}},
        PbmCase{"TooTall", "P4 8 4855\n" + Rows(4855), {}},
        PbmCase{"CutShort", "P4\n16 2\n" + Rows(3), {}},
        PbmCase{"PlainPbm", "P1\n2 1\n0 1\n", {}},
        PbmCase{"Nothing", "", {}},
        PbmCase{"HugeNumber", "P4\n99999999999 1\n", {}},
        PbmCase{"NoSpaceBeforeRows", "P4\n8 1", {}}),
    [](const testing::TestParamInfo<PbmCase>& info) { return info.param.name; });

TEST(PbmPages, ImageMagicksFileIsRead) {
  ScratchDir folder{"zt_print_driver"};
  const std::string file = folder.PathOf("marks.pbm");
  ASSERT_EQ(RunTool({"convert", "-size", "30x4", "xc:white", "-fill", "black", "-draw", "point 0,0 point 29,3",
                     file})
                .status,
            0);
  std::vector<PbmPage> pages;
  std::string error;
  ASSERT_TRUE(ztdriver::ReadPbmPages(ReadFileBytes(file), &pages, &error)) << error;
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].width, 30);
  EXPECT_EQ(pages[0].rows[0], 0x80) << "the leftmost pixel, most significant bit first";
  // A row of 30 pixels takes 4 bytes, so the last of four rows starts at byte 12. Pixel 29 is bit
  // 5 of that row's fourth byte, counted from the left: 0x80 >> 5 = 0x04.
  EXPECT_EQ(pages[0].rows[3 * 4 + 3], 0x04) << "pixel 29 of the last row";
}

struct StreamCase {
  const char* name;
  std::vector<PbmPage> pages;
  ztdriver::RasterOptions options;
  std::string stream;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class RasterStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(RasterStreams, CarryTheRowsAndTheirRuns) {
  EXPECT_EQ(ztdriver::RasterStream(GetParam().pages, GetParam().options), GetParam().stream);
}

// Works out the height from the bytes given: 9 bytes at width 24 are 3 bytes a row, so 3 rows. The
// rows must be whole, as a remainder would be dropped by the division.
PbmPage Page(int width, std::vector<uint8_t> rows) {
  const int height = static_cast<int>(rows.size() / static_cast<size_t>((width + 7) / 8));
  return PbmPage{width, height, std::move(rows)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RasterStreams,
    testing::Values(
        // White rows become one blank run; a row loses its white tail.
        StreamCase{"BlankRunsAndTails", {Page(24, {0, 0, 0, 0, 0, 0, 0x12, 0x80, 0})}, {},
                   std::string("@G@E@A@H@N2 @B2 \x12\x80@J@I")},
        // Bits past the width are no ink.
        StreamCase{"BitsPastTheWidth", {Page(12, {0x00, 0x0F, 0x00, 0x10})}, {},
                   "@G@E@A@H@N1 @B2 \x00\x10@J@I"s},
        StreamCase{"DoubledRowsDoubleTheirRuns", {Page(8, {0, 0x01})}, {false, true},
                   std::string("@G@F@C@H@N2 @B1 \x01@J@I")},
        StreamCase{"TwoPages", {Page(8, {0x01}), Page(8, {0})}, {},
                   std::string("@G@E@A@H@B1 \x01@J@H@N1 @J@I")}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(TextStreams, AreTheTextBehindTheCommand) { EXPECT_EQ(ztdriver::TextStream("a\nb"), "@Oa\nb"); }

}  // namespace
