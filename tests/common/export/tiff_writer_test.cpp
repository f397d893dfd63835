/*
 * Writes generated fax-width pages as TIFF files and reads them back in two independent ways:
 * tiffdump gives the tags of each directory as text, and Decode gives the pixels, which must equal
 * those of the source bitmap. The parameterized tests take their inputs and expected tag texts
 * from tables, while the plain ones cover appending, bit order and failing calls. The page counter
 * goes in and out by pointer, so tests hand the writer a local copy and check what it holds
 * afterwards. The last part runs the same steps through a TiffDocument that stays open and through
 * separate WriteTiff calls, and compares the files byte for byte.
 */
#include "common/export/tiff_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "tests/common/export/export_fixture.h"
#include "tests/common/export/tiff_dump.h"

namespace {

// Decimal tag numbers as tiffdump prints them in parentheses; TiffDump uses them as map keys, so a
// wrong number here shows up as "(absent)".
constexpr int kTagSubfileType = 254, kTagWidth = 256, kTagLength = 257, kTagBits = 258,
              kTagCompression = 259, kTagPhotometric = 262, kTagThreshholding = 263,
              kTagFillOrder = 266, kTagDocumentName = 269, kTagDescription = 270,
              kTagOrientation = 274, kTagSamples = 277, kTagRowsPerStrip = 278,
              kTagXResolution = 282, kTagYResolution = 283, kTagPlanar = 284,
              kTagResolutionUnit = 296, kTagPageNumber = 297, kTagSoftware = 305,
              kTagDateTime = 306, kTagArtist = 315, kTagHostComputer = 316,
              kTagCleanFaxData = 327;

// Expected values are text because they are compared with what tiffdump prints between the angle
// brackets; "(absent)" is what TagOf returns for a tag that isn't in the directory.
struct CompressionCase {
  const char* name;
  int flags;
  const char* compression;
  const char* rowsPerStrip;  // for a 1728 x 300 page
  // True expects the tag with value 0, false expects no such tag at all.
  bool cleanFaxData;
};

class TiffCompression : public ExportTest, public testing::WithParamInterface<CompressionCase> {};

// Tags that don't depend on the compression are checked against fixed values, the others against
// the table row. Comparing pixels as well catches a file whose tags are right but whose data is
// encoded wrongly.
TEST_P(TiffCompression, WritesABilevelFaxPageThatReadsBackUnchanged) {
  const CompressionCase& c = GetParam();
  BitmapHolder page(MakeTextPage(1728, 300));
  std::string path = PathOf("page.tif");
  ASSERT_EQ(WriteTiffSimple(page.get(), path.c_str(), c.flags), 0);

  std::vector<TiffDirectory> dirs = TiffDump(path);
  // TiffDump returns an empty list when the tool fails, so this must stop the test before dirs[0]
  // is read.
  ASSERT_EQ(dirs.size(), 1u);
  const TiffDirectory& d = dirs[0];
  EXPECT_EQ(TagOf(d, kTagCompression), c.compression);
  EXPECT_EQ(TagOf(d, kTagWidth), "1728");
  EXPECT_EQ(TagOf(d, kTagLength), "300");
  EXPECT_EQ(TagOf(d, kTagSamples), "1");
  EXPECT_EQ(TagOf(d, kTagBits), "1");
  // Photometric 0 means a 0 bit is white, which matches the bitmap, where a set bit is black.
  EXPECT_EQ(TagOf(d, kTagPhotometric), "0");
  EXPECT_EQ(TagOf(d, kTagThreshholding), "1");
  // Fill order 1 puts the leftmost pixel in the high bit of a byte, while the bitmap keeps it in
  // the low bit. Pixel 0 is 0x01 in memory and 0x80 in an uncompressed file, so the bits must be
  // turned round on the way out.
  EXPECT_EQ(TagOf(d, kTagFillOrder), "1");
  EXPECT_EQ(TagOf(d, kTagOrientation), "1");
  // Unit 2 is the inch; the two densities differ, as fax pixels aren't square.
  EXPECT_EQ(TagOf(d, kTagResolutionUnit), "2");
  EXPECT_EQ(TagOf(d, kTagXResolution), "203.3");
  EXPECT_EQ(TagOf(d, kTagYResolution), "195.5");
  EXPECT_EQ(TagOf(d, kTagPlanar), "1");
  EXPECT_EQ(TagOf(d, kTagCleanFaxData), c.cleanFaxData ? "0" : "(absent)");
  EXPECT_EQ(TagOf(d, kTagSoftware), "Zentra");
  // An exact time can match only when the clock the writer reads is held fixed for the test.
  EXPECT_EQ(TagOf(d, kTagDateTime), "2026:12:31 23:59:58");
  EXPECT_EQ(TagOf(d, kTagRowsPerStrip), c.rowsPerStrip);
  EXPECT_EQ(TagOf(d, kTagSubfileType), "(absent)");
  EXPECT_EQ(TagOf(d, kTagPageNumber), "(absent)");
  EXPECT_EQ(TagOf(d, kTagDocumentName), "(absent)");

  EXPECT_EQ(Decode(path), PixelsOf(page.get()));
}

// A row of 1728 pixels takes 216 bytes, so the 37 rows expected for Group3 and Lzw come to 7992
// bytes, the most whole rows that fit in 8192. CcittRle and PackBits get one row per strip, and
// Group4 puts all 300 rows in a single strip. The last case sets two compression flags at once and
// expects exactly the Group4 results. Names become part of the test names, so they must be unique
// and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TiffCompression,
    testing::Values(CompressionCase{"None", 0, "1", "(absent)", false},
                    CompressionCase{"CcittRle", kTiffCompressRle, "2", "1", false},
                    CompressionCase{"PackBits", kTiffCompressPackBits, "32773", "1", false},
                    CompressionCase{"Group3", kTiffCompressG3, "3", "37", true},
                    CompressionCase{"Group4", kTiffCompressG4, "4", "300", true},
                    CompressionCase{"Lzw", kTiffCompressLzw, "5", "37", false},
                    CompressionCase{"LastFlagWins", kTiffCompressRle | kTiffCompressG4, "4",
                                    "300", true}),
    [](const testing::TestParamInfo<CompressionCase>& info) { return info.param.name; });

class TiffWriter : public ExportTest {};

// The strings are passed on each call, yet only the first directory may carry them, and the empty
// host string must leave its tag out even there.
TEST_F(TiffWriter, AppendsNumberedPagesWithStringsOnTheFirstOnly) {
  std::string path = PathOf("document.tif");
  BitmapHolder pages[] = {BitmapHolder(MakeTextPage(1728, 200)),
                          BitmapHolder(MakeTextPage(1728, 150)),
                          BitmapHolder(MakeTextPage(1728, 100))};
  for (int32_t counter = 1; counter <= 3; ++counter) {
    // The writer may change the counter through the pointer, so it gets a copy and the loop
    // variable stays intact. An unsplit page must leave the value as it was.
    int32_t current = counter;
    ASSERT_EQ(WriteTiff(pages[counter - 1].get(), path.c_str(), kTiffCompressG4, &current, 3,
                        "Document", "Artist", "", "Description", 0, 0),
              0);
    EXPECT_EQ(current, counter);
  }
  std::vector<TiffDirectory> dirs = TiffDump(path);
  ASSERT_EQ(dirs.size(), 3u);
  // Page numbers in the file count from zero and are followed by the total: counter 1 of 3 gives
  // "0 3".
  const char* numbers[] = {"0 3", "1 3", "2 3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TagOf(dirs[i], kTagSubfileType), "2");
    EXPECT_EQ(TagOf(dirs[i], kTagPageNumber), numbers[i]);
    EXPECT_EQ(TagOf(dirs[i], kTagLength), std::to_string(pages[i].get()->height));
    // The index in brackets picks one page of the file for decoding, counted from zero like the
    // directories.
    EXPECT_EQ(Decode(path + "[" + std::to_string(i) + "]"), PixelsOf(pages[i].get()));
  }
  EXPECT_EQ(TagOf(dirs[0], kTagDocumentName), "Document");
  EXPECT_EQ(TagOf(dirs[0], kTagArtist), "Artist");
  EXPECT_EQ(TagOf(dirs[0], kTagDescription), "Description");
  EXPECT_EQ(TagOf(dirs[0], kTagHostComputer), "(absent)");
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(TagOf(dirs[i], kTagDocumentName), "(absent)");
    EXPECT_EQ(TagOf(dirs[i], kTagArtist), "(absent)");
    EXPECT_EQ(TagOf(dirs[i], kTagDescription), "(absent)");
  }
}

struct SplitCase {
  const char* name;
  int height;
  int32_t split;
  int32_t counter;  // before the call
  // In each case this is counter + pages - 1, the count of the last part written: 1 + 3 - 1 = 3.
  int32_t counterAfter;
  int pages;
  // Length of each page in the file, filled rows included.
  int pageRows;
};

class TiffSplit : public ExportTest, public testing::WithParamInterface<SplitCase> {};

// Part i must hold the bitmap rows from i * split on. With 2500 rows cut at 1000, part 2 starts at
// row 2000, takes the 500 rows left and is filled with 500 white ones.
TEST_P(TiffSplit, CutsThePageAtTheSplitHeight) {
  const SplitCase& c = GetParam();
  BitmapHolder page(MakeTextPage(1728, c.height));
  std::string path = PathOf("split.tif");
  int32_t counter = c.counter;
  ASSERT_EQ(WriteTiff(page.get(), path.c_str(), kTiffCompressG4, &counter, 7, "Doc", "", "", "",
                      0, c.split),
            0);
  EXPECT_EQ(counter, c.counterAfter);
  std::vector<TiffDirectory> dirs = TiffDump(path);
  ASSERT_EQ(dirs.size(), static_cast<std::size_t>(c.pages));
  const PagePixels whole = PixelsOf(page.get());
  for (int i = 0; i < c.pages; ++i) {
    EXPECT_EQ(TagOf(dirs[i], kTagLength), std::to_string(c.pageRows)) << "page " << i;
    // Each part is stored as a single strip of the split height.
    EXPECT_EQ(TagOf(dirs[i], kTagRowsPerStrip), std::to_string(c.split)) << "page " << i;
    if (c.counter >= 1) {
      // A counter of 4 gives "3 0" and then "4 0": the total comes out as 0 here although the call
      // passes 7.
      EXPECT_EQ(TagOf(dirs[i], kTagPageNumber), std::to_string(c.counter - 1 + i) + " 0");
    }
    // Rows past the bitmap's end come out white.
    EXPECT_EQ(Decode(path + "[" + std::to_string(i) + "]"),
              RowsOf(whole, i * c.split, c.pageRows))
        << "page " << i;
  }
}

// A counter of -1 asks for a single page, so the rows after the first 1000 are dropped and the
// counter stays -1. The case starting at 4 writes to a path with no file yet and must still
// produce just its own two pages. The 2000-row case guards against an extra blank page when the
// height divides evenly.
INSTANTIATE_TEST_SUITE_P(
    Heights, TiffSplit,
    testing::Values(SplitCase{"MultiPageFillsTheLastPage", 2500, 1000, 1, 3, 3, 1000},
                    SplitCase{"AppendingContinuesTheCount", 1500, 1000, 4, 5, 2, 1000},
                    SplitCase{"SinglePageKeepsTheFirstPart", 2500, 1000, -1, -1, 1, 1000},
                    SplitCase{"ShortPageIsFilledToTheSplit", 300, 1000, 1, 1, 1, 1000},
                    SplitCase{"ExactMultipleNeedsNoFill", 2000, 1000, 1, 2, 2, 1000}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// With fill order 2 the leftmost pixel sits in the low bit, as it does in the bitmap. Decoding
// must still give the same pixels, which fails if the tag and the stored bits disagree. The flags
// go into the file name so each round has a file of its own.
TEST_F(TiffWriter, FillOrderFlagTagsReversedBitsAndKeepsThePixels) {
  BitmapHolder page(MakeTextPage(1728, 120));
  for (int flags : {0, kTiffCompressG3, kTiffCompressG4}) {
    std::string path = PathOf("fill" + std::to_string(flags) + ".tif");
    int32_t counter = -1;
    ASSERT_EQ(WriteTiff(page.get(), path.c_str(), flags, &counter, 0, "", "", "", "", 1, 0), 0);
    std::vector<TiffDirectory> dirs = TiffDump(path);
    ASSERT_EQ(dirs.size(), 1u);
    EXPECT_EQ(TagOf(dirs[0], kTagFillOrder), "2") << flags;
    EXPECT_EQ(Decode(path), PixelsOf(page.get())) << flags;
  }
}

// The folder "missing" is never created, so opening the file fails with ENOENT.
TEST_F(TiffWriter, ReportsAFileItCannotCreate) {
  BitmapHolder page(MakeTextPage(64, 10));
  testing::internal::CaptureStderr();
  // A check that doesn't end the test is needed here, because the capture of stderr started above
  // must be ended by the next line in either case.
  EXPECT_EQ(WriteTiffSimple(page.get(), PathOf("missing/page.tif").c_str(), 0), -1);
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bm_errno, ENOENT);
  EXPECT_NE(messages.find("TIFFOpen : No such file or directory"), std::string::npos) << messages;
}

// A 0 x 0 bitmap can be created, so the refusal has to come from the writer; the assertion keeps
// this case apart from the null one below.
TEST_F(TiffWriter, RefusesABitmapWithoutPixels) {
  BitmapHolder empty(bm_CreateBitmap(0, 0));
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(WriteTiffSimple(empty.get(), PathOf("empty.tif").c_str(), kTiffCompressG4), -1);
  EXPECT_EQ(bm_errno, EINVAL);
  EXPECT_EQ(WriteTiffSimple(nullptr, PathOf("null.tif").c_str(), 0), -1);
}

TEST_F(TiffWriter, ExclusiveCreationLeavesAnExistingFileAlone) {
  BitmapHolder page(MakeTextPage(64, 10));
  std::string path = PathOf("taken.tif");
  // The temporary stream is destroyed at the end of this statement, so the text is on disk before
  // the writer tries the path.
  std::ofstream(path) << "someone else's";
  int32_t counter = 1;
  // Counter 1 would otherwise start a new file at this path; exclusive creation must fail with
  // EEXIST and leave the old content untouched.
  EXPECT_EQ(WriteTiffFile(page.get(), path.c_str(), kTiffCompressG4, &counter, 1, "", "", "", "",
                          0, 0, TiffCreate::kExclusive),
            -1);
  EXPECT_EQ(bm_errno, EEXIST);
  EXPECT_EQ(ReadFileBytes(path), "someone else's");
}

}  // namespace

// A document's pages written through one open file against the same pages
// written call by call, each reopening the file: after every call the two
// files hold the same bytes, and the TIFF tools read them alike.
struct DocumentStep {
  int height;
  int32_t counter;  // before the call
  // Zero writes the page whole.
  int32_t split;
  int flags;
};

struct DocumentCase {
  const char* name;
  std::vector<DocumentStep> steps;
};

// GoogleTest finds this through the namespace of DocumentCase, so it must stay beside the type.
// Without it, failure output would show the raw bytes of the struct instead of its name.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class TiffDocumentPages : public ExportTest, public testing::WithParamInterface<DocumentCase> {};

// The file is read after each step while the document still has it open, so WritePage must have
// put a complete, valid TIFF on disk by the time it returns.
TEST_P(TiffDocumentPages, LeaveTheBytesOfPagesWrittenOneByOne) {
  const std::string byCall = PathOf("by_call.tif"), kept = PathOf("kept_open.tif");
  // Lives outside the loop so that one object carries its open file from step to step.
  TiffDocument document;
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const DocumentStep& step = GetParam().steps[i];
    BitmapHolder page(MakeTextPage(1728, step.height));
    // Both start from the count given in the step, not from the previous result, so a table row
    // can repeat or restart a count. Separate copies let the two results be compared.
    int32_t counterByCall = step.counter, counterKept = step.counter;
    ASSERT_EQ(WriteTiff(page.get(), byCall.c_str(), step.flags, &counterByCall, 9, "Doc", "Me", "", "", 0, step.split),
              0);
    ASSERT_EQ(document.WritePage(page.get(), kept.c_str(), step.flags, &counterKept, 9, "Doc", "Me", "", "", 0,
                                 step.split),
              0);
    EXPECT_EQ(counterKept, counterByCall) << "step " << i;
    ASSERT_EQ(ReadFileBytes(kept), ReadFileBytes(byCall)) << "after step " << i;
  }
  // Run before Close on purpose: the TIFF tools must accept the file while it is still held open.
  EXPECT_EQ(RunTool({"tiffcmp", byCall, kept}).status, 0);
  ToolResult info = RunTool({"tiffinfo", kept});
  EXPECT_EQ(info.status, 0) << info.output;
  document.Close();
  // Closing must add or change nothing.
  EXPECT_EQ(ReadFileBytes(kept), ReadFileBytes(byCall));
}

// In the split case, 2500 rows at 1000 make three parts and move the count from 1 to 3, which is
// why the next step gives 4.
INSTANTIATE_TEST_SUITE_P(
    Documents, TiffDocumentPages,
    testing::Values(
        DocumentCase{"FourPages", {{300, 1, 0, kTiffCompressG4}, {200, 2, 0, kTiffCompressG4},
                                   {250, 3, 0, kTiffCompressG4}, {100, 4, 0, kTiffCompressG4}}},
        DocumentCase{"OtherCompressions", {{120, 1, 0, kTiffCompressG3}, {90, 2, 0, kTiffCompressPackBits},
                                           {60, 3, 0, 0}, {80, 4, 0, kTiffCompressLzw}}},
        // A split page leaves the count at its last part; the next page follows it.
        DocumentCase{"SplitPagesContinueTheCount", {{2500, 1, 1000, kTiffCompressG4}, {300, 4, 0, kTiffCompressG4}}},
        // Counts that do not follow on reopen the file as a lone call would.
        DocumentCase{"ARepeatedPageAppendsAgain", {{200, 1, 0, kTiffCompressG4}, {150, 2, 0, kTiffCompressG4},
                                                   {150, 2, 0, kTiffCompressG4}}},
        DocumentCase{"ANewFirstPageStartsANewFile", {{200, 1, 0, kTiffCompressG4}, {150, 2, 0, kTiffCompressG4},
                                                     {180, 1, 0, kTiffCompressG4}, {90, 2, 0, kTiffCompressG4}}},
        DocumentCase{"ASinglePageReplacesTheDocument", {{200, 1, 0, kTiffCompressG4}, {150, -1, 0, kTiffCompressG4},
                                                        {120, 2, 0, kTiffCompressG4}}}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

// The null page is refused between two good ones. Two directories at the end show that the refusal
// left none behind and that the first page survived.
TEST_F(TiffWriter, ADocumentGoesOnAfterAPageItRefused) {
  const std::string path = PathOf("document.tif");
  TiffDocument document;
  BitmapHolder page(MakeTextPage(1728, 100));
  int32_t counter = 1;
  ASSERT_EQ(document.WritePage(page.get(), path.c_str(), kTiffCompressG4, &counter, 0, "", "", "", "", 0, 0), 0);
  counter = 2;
  EXPECT_EQ(document.WritePage(nullptr, path.c_str(), kTiffCompressG4, &counter, 0, "", "", "", "", 0, 0), -1);
  EXPECT_EQ(bm_errno, EINVAL);
  // The counter is passed on as the refused call left it, without being set again.
  ASSERT_EQ(document.WritePage(page.get(), path.c_str(), kTiffCompressG4, &counter, 0, "", "", "", "", 0, 0), 0);
  EXPECT_EQ(TiffDump(path).size(), 2u);
}
